// ZILKAffine2D: a 2x2 linear map (the linear part of a ZILKMorph2D).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkaffine.h"
#include "gk/zilkpoint2d.h"

// Holds a 2x2 linear map as four doubles, without translation, and gives it the row and column
// access that ZILKAffine declares for maps of any dimension.
class GK_API ZILKAffine2D : public ZILKAffine {
 public:
  ZILKAffine2D();  // identity
  ZILKAffine2D(double m00, double m01, double m10, double m11);

  int GetDimension() const override { return 2; }
  double GetElement(int row, int column) const override;
  void SetElement(int row, int column, double value) override;
  double Determinant() const override;

  ZILKPoint2D apply(const ZILKPoint2D& v) const;
  ZILKAffine2D operator*(const ZILKAffine2D& other) const;
  // A map such as (1, 2, 2, 4) has determinant 1*4 - 2*2 = 0 and no inverse, so test the result
  // before using out.
  [[nodiscard]] bool GetInverse(ZILKAffine2D& out, double tol = 1.0e-14) const;

 private:
  double m_[2][2];
};
