// Gk_Plane3Def: evaluation, projection and transformation of a plane.
#include "gk/gk_plane3def.h"

#include "detail/gk_derfill.h"

// Treats a plane as origin + u U + v V over unbounded parameters, where U and V need be neither
// unit nor perpendicular. Their cross product gives both the normal and the test for a usable
// plane, and invert undoes eval when they are independent.
ZILKPoint3D Gk_Plane3Def::normal() const {
  return gk_detail::Unit(u_.VectorProduct(v_));
}

bool Gk_Plane3Def::isDefined() const {
  return u_.VectorProduct(v_).Length() > 0.0;
}

Gk_Span Gk_Plane3Def::span() const {
  const Gk_Domain all(-Gk_Def::Infinity, Gk_Def::Infinity);
  return Gk_Span(all, all);
}

ZILKPoint3D Gk_Plane3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  const ZILKPoint3D p = origin_ + u_ * uv.x() + v_ * uv.y();
  gk_detail::Fill(ders, [&](int i, int j) {
    if (i == 0 && j == 0) return p;
    if (i == 1 && j == 0) return u_;
    if (i == 0 && j == 1) return v_;
    return ZILKPoint3D();
  });
  return p;
}

ZILKPoint2D Gk_Plane3Def::invert(const ZILKPoint3D& p) const {
  // Solve the 2x2 normal equations of p - origin = u U + v V in the plane.
  const ZILKPoint3D d = p - origin_;
  const double uu = u_ * u_, uv = u_ * v_, vv = v_ * v_;
  const double det = uu * vv - uv * uv;
  // Parallel or zero axes have no unique solution, so a default point is returned.
  if (det == 0.0) return ZILKPoint2D();
  const double du = d * u_, dv = d * v_;
  // U = (2,0,0), V = (0,3,0), d = (4,3,5) give det 36 and (72/36, 36/36) = (2, 1); the offset
  // along the normal drops out.
  return ZILKPoint2D((du * vv - dv * uv) / det, (dv * uu - du * uv) / det);
}

void Gk_Plane3Def::apply(const ZILKMorph3D& morph) {
  origin_ = morph.applyToPoint(origin_);
  u_ = morph.applyToVector(u_);
  v_ = morph.applyToVector(v_);
}
