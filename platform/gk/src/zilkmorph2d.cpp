// 2D transformations: application, composition and inversion.
#include "gk/zilkmorph2d.h"

#include <cmath>

// Holds a transformation as p' = s (A p + t), so the scale acts on the translation as well as on
// the linear part. Composition and inversion keep this form, and both refuse a zero scale because
// they divide by it.
ZILKMorph2D::ZILKMorph2D() : ZILKMorph(1.0) {}

ZILKMorph2D::ZILKMorph2D(double factor) : ZILKMorph(factor) {}

ZILKMorph2D::ZILKMorph2D(const ZILKAffine2D& linear, const ZILKPoint2D& translation, double scale)
    : ZILKMorph(scale), affine_(linear), translation_(translation) {}

ZILKPoint2D ZILKMorph2D::applyToPoint(const ZILKPoint2D& p) const {
  return (affine_.apply(p) + translation_) * scale_;
}

ZILKPoint2D ZILKMorph2D::applyToVector(const ZILKPoint2D& v) const {
  // The translation is left out: with A the identity, t = (1, 0) and s = 2, the point (3, 0) goes
  // to (8, 0) but the vector (3, 0) to (6, 0).
  return affine_.apply(v) * scale_;
}

bool ZILKMorph2D::GetInverse(ZILKMorph2D& out) const {
  ZILKAffine2D inv;
  if (scale_ == 0.0 || !affine_.GetInverse(inv)) return false;
  // The result is built completely before it is assigned, which lets Inverse pass the object
  // itself as out.
  out = ZILKMorph2D(inv, inv.apply(translation_) * -scale_, 1.0 / scale_);
  return true;
}

bool ZILKMorph2D::Inverse() {
  return GetInverse(*this);
}

bool ZILKMorph2D::Multiply(const ZILKMorph2D& other) {
  if (scale_ == 0.0) return false;
  ZILKPoint2D t = other.affine_.apply(translation_) + other.translation_ * (1.0 / scale_);
  affine_ = other.affine_ * affine_;
  translation_ = t;
  scale_ *= other.scale_;
  return true;
}

bool ZILKMorph2D::isEqual(const ZILKMorph2D& o, double tol) const {
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j)
      if (std::fabs(scale_ * affine_.GetElement(i, j) - o.scale_ * o.affine_.GetElement(i, j)) >
          tol)
        return false;
    if (std::fabs(scale_ * translation_[i] - o.scale_ * o.translation_[i]) > tol) return false;
  }
  return true;
}

bool ZILKMorph2D::isIdentity(double tol) const {
  return isEqual(ZILKMorph2D(), tol);
}
