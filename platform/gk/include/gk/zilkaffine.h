// ZILKAffine: the toolkit's base of square linear maps addressed by (row, column);
// ZILKAffine3D and ZILKAffine2D derive.
#pragma once

#include "gk/gk_export.h"

class GK_API ZILKAffine {
 public:
  virtual ~ZILKAffine() = default;
  virtual int GetDimension() const = 0;
  // Element (row, column), both 0-based. Indices out of range report an assertion; GetElement
  // then answers 0 and SetElement changes nothing.
  virtual double GetElement(int row, int column) const = 0;
  virtual void SetElement(int row, int column, double value) = 0;
  virtual double Determinant() const = 0;
  // True when every element is within tol of the identity's.
  bool isIdentity(double tol) const;
};
