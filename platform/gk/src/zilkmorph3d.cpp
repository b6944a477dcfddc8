// 3D transformations: application, composition and inversion.
#include "gk/zilkmorph3d.h"

#include <cmath>

// Keeps scale, linear part and translation apart, with the scale applied last to both of the
// others. Points feel all three, vectors skip the translation. Inverting or composing with a zero
// scale fails and changes nothing.
ZILKMorph3D::ZILKMorph3D() : ZILKMorph(1.0) {}

ZILKMorph3D::ZILKMorph3D(double factor) : ZILKMorph(factor) {}

ZILKMorph3D::ZILKMorph3D(const ZILKAffine3D& linear, const ZILKPoint3D& translation, double scale)
    : ZILKMorph(scale), affine_(linear), translation_(translation) {}

ZILKPoint3D ZILKMorph3D::applyToPoint(const ZILKPoint3D& p) const {
  return (affine_.apply(p) + translation_) * scale_;
}

ZILKPoint3D ZILKMorph3D::applyToVector(const ZILKPoint3D& v) const {
  return affine_.apply(v) * scale_;
}

bool ZILKMorph3D::GetInverse(ZILKMorph3D& out) const {
  // p' = s (A p + t)  =>  p = (1/s) (A^-1 p' + (-s A^-1 t)).
  ZILKAffine3D inv;
  // A singular linear part fails here too, before out is touched.
  if (scale_ == 0.0 || !affine_.GetInverse(inv)) return false;
  out = ZILKMorph3D(inv, inv.apply(translation_) * -scale_, 1.0 / scale_);
  return true;
}

bool ZILKMorph3D::Inverse() {
  return GetInverse(*this);
}

bool ZILKMorph3D::Multiply(const ZILKMorph3D& other) {
  // other(this(p)) = s2 s1 (A2 A1 p + A2 t1 + t2 / s1).
  if (scale_ == 0.0) return false;
  // Dividing by the old scale cancels the common factor applied later: with identity matrices, s1
  // = 2, t1 = 1, s2 = 3, t2 = 4 along one axis, t becomes 1 + 4/2 = 3 and the scale 6, so p goes
  // to 6p + 18. The old translation and scale must still be in place here.
  ZILKPoint3D t = other.affine_.apply(translation_) + other.translation_ * (1.0 / scale_);
  affine_ = other.affine_ * affine_;
  translation_ = t;
  scale_ *= other.scale_;
  return true;
}

bool ZILKMorph3D::isEqual(const ZILKMorph3D& o, double tol) const {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      if (std::fabs(scale_ * affine_.GetElement(i, j) - o.scale_ * o.affine_.GetElement(i, j)) >
          tol)
        return false;
    if (std::fabs(scale_ * translation_[i] - o.scale_ * o.translation_[i]) > tol) return false;
  }
  return true;
}

bool ZILKMorph3D::isIdentity(double tol) const {
  return isEqual(ZILKMorph3D(), tol);
}
