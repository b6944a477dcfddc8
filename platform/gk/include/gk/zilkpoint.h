// ZILKPoint: the toolkit's base of points and vectors of any dimension (reference count,
// coordinate access, length, arithmetic, tolerance test). ZILKPoint3D and ZILKPoint2D derive.
#pragma once

#include <string>

#include "gk/gk_export.h"

class GK_API ZILKPoint {
 public:
  ZILKPoint() = default;
  // Copies carry coordinates only; the copy starts with no references.
  ZILKPoint(const ZILKPoint&) {}
  ZILKPoint& operator=(const ZILKPoint&) { return *this; }
  virtual ~ZILKPoint() = default;

  // Reference count of a point held by handles. LowerReference deletes the point when the count
  // returns to zero, so only points made with new may be raised.
  virtual void RaiseReference() { ++refs_; }
  virtual void LowerReference();
  int GetReferenceCount() const { return refs_; }

  virtual const char* GetName() const = 0;
  virtual int GetDimension() const = 0;
  // Coordinate i for 0 <= i < GetDimension(). An index out of range reports an assertion and
  // reads (or writes) a scratch value, never memory outside the point.
  virtual double& operator[](int i) = 0;
  virtual double operator[](int i) const = 0;

  virtual double Length() const;
  virtual void Negate();
  virtual void Multiply(double factor);
  // Division by zero reports an assertion and leaves the point unchanged.
  virtual void Divide(double divisor);
  // Coordinate-wise difference and sum with a point of the same dimension (extra coordinates of
  // a larger point are ignored, missing ones read as 0).
  virtual void Substract(const ZILKPoint& other);
  virtual void Add(const ZILKPoint& other);
  // Sets the coordinates from GetDimension() values.
  virtual void CopyIn(const double* values);
  // "(x, y, z)" with full precision.
  virtual std::string Dump() const;

  // Distance to another point of the same dimension.
  double Distance(const ZILKPoint& other) const;
  // True when the distance to other is at most tol.
  bool IsWithinTolerance(const ZILKPoint& other, double tol) const;

 protected:
  static double& Scratch();

 private:
  int refs_ = 0;
};
