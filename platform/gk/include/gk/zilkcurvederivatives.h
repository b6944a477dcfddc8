// ZILKCurveDerivatives3D and ZILKCurveDerivatives2D: a curve's position and derivatives at one
// parameter (entry 0 the position, entry i the i-th derivative).
#pragma once

#include <vector>

#include "gk/gk_export.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"

class GK_API ZILKCurveDerivatives3D {
 public:
  // n entries, all the zero point. An evaluator fills as many as the object holds.
  explicit ZILKCurveDerivatives3D(int n = 1) : d_(n > 0 ? n : 0) {}
  int size() const { return static_cast<int>(d_.size()); }
  // Entry i; an index outside the object reads the zero point.
  ZILKPoint3D getDerivative(int i) const;
  // Sets entry i; an index outside the object is ignored.
  void setDerivative(int i, const ZILKPoint3D& p);
  const ZILKPoint3D& operator[](int i) const;

 private:
  std::vector<ZILKPoint3D> d_;
};

class GK_API ZILKCurveDerivatives2D {
 public:
  explicit ZILKCurveDerivatives2D(int n = 1) : d_(n > 0 ? n : 0) {}
  int size() const { return static_cast<int>(d_.size()); }
  ZILKPoint2D getDerivative(int i) const;
  void setDerivative(int i, const ZILKPoint2D& p);
  const ZILKPoint2D& operator[](int i) const;

 private:
  std::vector<ZILKPoint2D> d_;
};
