// ZILKMorph: the toolkit's base of transformations (a global scale factor over an affine map);
// ZILKMorph3D and ZILKMorph2D derive.
#pragma once

#include "gk/gk_export.h"

class GK_API ZILKMorph {
 public:
  virtual ~ZILKMorph() = default;
  double scaleFactor() const { return scale_; }
  virtual void setScale(double scale) { scale_ = scale; }
  // True when the morph maps every point to itself within tol (linear part times scale is the
  // identity and the translation is zero).
  virtual bool isIdentity(double tol = 1.0e-12) const = 0;

 protected:
  explicit ZILKMorph(double scale) : scale_(scale) {}
  ZILKMorph(const ZILKMorph&) = default;
  ZILKMorph& operator=(const ZILKMorph&) = default;

  double scale_;
};
