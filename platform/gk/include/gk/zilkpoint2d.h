// ZILKPoint2D: the toolkit's 2D point and vector value (also a (u, v) parameter pair).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkpoint.h"

class ZILKMorph2D;
class ZILKAffine2D;

class GK_API ZILKPoint2D : public ZILKPoint {
 public:
  ZILKPoint2D() = default;
  ZILKPoint2D(double x, double y) : c_{x, y} {}
  ZILKPoint2D(const ZILKPoint2D& other) : ZILKPoint(other), c_{other.c_[0], other.c_[1]} {}
  ZILKPoint2D& operator=(const ZILKPoint2D& other);
  ~ZILKPoint2D() override = default;

  const char* GetName() const override { return "ZILKPoint2D"; }
  int GetDimension() const override { return 2; }
  double& operator[](int i) override;
  double operator[](int i) const override;

  double x() const { return c_[0]; }
  double y() const { return c_[1]; }
  void Set(double x, double y);

  // As ZILKPoint3D::Transform, in the plane.
  virtual void Transform(const ZILKMorph2D& morph, bool asVector = false);
  virtual void Transform(const ZILKAffine2D& affine);

  // Scales to unit length and returns the former length; a zero vector reports an assertion.
  double Normalize();
  // The z component of the 3D cross product of (this, 0) and (other, 0).
  double VectorProduct(const ZILKPoint2D& other) const;
  double ScalarProduct(const ZILKPoint2D& other) const;

  ZILKPoint2D operator+(const ZILKPoint2D& o) const;
  ZILKPoint2D operator-(const ZILKPoint2D& o) const;
  ZILKPoint2D operator-() const { return ZILKPoint2D(-c_[0], -c_[1]); }
  ZILKPoint2D operator*(double s) const { return ZILKPoint2D(c_[0] * s, c_[1] * s); }
  double operator*(const ZILKPoint2D& o) const { return ScalarProduct(o); }
  bool operator==(const ZILKPoint2D& o) const;
  bool operator!=(const ZILKPoint2D& o) const { return !(*this == o); }

 private:
  double c_[2] = {0.0, 0.0};
};

inline ZILKPoint2D operator*(double s, const ZILKPoint2D& p) {
  return p * s;
}
