// ZILKAffine3D: a 3x3 linear map (the linear part of a ZILKMorph3D).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkaffine.h"
#include "gk/zilkpoint3d.h"

class GK_API ZILKAffine3D : public ZILKAffine {
 public:
  ZILKAffine3D();  // identity
  // Row by row: m[row * 3 + column].
  explicit ZILKAffine3D(const double m[9]);

  int GetDimension() const override { return 3; }
  double GetElement(int row, int column) const override;
  void SetElement(int row, int column, double value) override;
  double Determinant() const override;

  ZILKPoint3D apply(const ZILKPoint3D& v) const;
  // this * other: applying the product applies other first, then this.
  ZILKAffine3D operator*(const ZILKAffine3D& other) const;
  ZILKAffine3D Transposed() const;
  // Writes the inverse to out and answers true; a singular map (|determinant| <= tol) answers
  // false and leaves out unchanged.
  [[nodiscard]] bool GetInverse(ZILKAffine3D& out, double tol = 1.0e-14) const;

 private:
  double m_[3][3];
};
