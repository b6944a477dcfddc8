// Gk_SweptSurface3Def: evaluation and transformation of a swept surface.
#include "gk/gk_sweptsurface3def.h"

#include <algorithm>

#include "detail/gk_derfill.h"

// Slides a profile curve along a direction, so a point is C(u) + v D with v unbounded. The profile
// is held by handle and cloned by Copy, and by apply before morphing.
Gk_SweptSurface3Def::Gk_SweptSurface3Def(const ZILKBaseCurve3DHandle& profile,
                                         const ZILKPoint3D& direction)
    : Gk_SweptSurface3Def(ZILKCurve3D::Create(profile), direction) {}

bool Gk_SweptSurface3Def::isDefined() const {
  return profile_.IsValid() && dir_.Length() > 0.0;
}

Gk_Span Gk_SweptSurface3Def::span() const {
  const Gk_Domain u = profile_.IsValid() ? profile_->getDomain() : Gk_Domain();
  return Gk_Span(u, Gk_Domain(-Gk_Def::Infinity, Gk_Def::Infinity));
}

ZILKPoint3D Gk_SweptSurface3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  // Only the profile is needed here: with a zero direction, which isDefined rejects, the surface
  // collapses onto its profile.
  if (!profile_.IsValid()) {
    gk_detail::Fill(ders, [](int, int) { return ZILKPoint3D(); });
    return ZILKPoint3D();
  }
  const int nu = ders == nullptr ? 1 : std::max(1, ders->uSize());
  ZILKCurveDerivatives3D c(nu);
  profile_->eval(uv.x(), &c);
  const ZILKPoint3D p = c.getDerivative(0) + dir_ * uv.y();
  gk_detail::Fill(ders, [&](int i, int j) {
    // The direction is constant, so u derivatives are the profile's own at any v, while mixed and
    // higher v derivatives are zero.
    if (j == 0) return i == 0 ? p : c.getDerivative(i);
    if (i == 0 && j == 1) return dir_;
    return ZILKPoint3D();
  });
  return p;
}

void Gk_SweptSurface3Def::apply(const ZILKMorph3D& morph) {
  if (profile_.IsValid()) {
    profile_ = profile_->Copy();
    if (profile_.IsValid()) profile_->getBase()->apply(morph);
  }
  // The length is kept, so a morph that doubles D also doubles the distance covered by a unit step
  // in v.
  dir_ = morph.applyToVector(dir_);
}

Gk_SweptSurface3Def Gk_SweptSurface3Def::Copy() const {
  Gk_SweptSurface3Def c = *this;
  if (profile_.IsValid()) c.profile_ = profile_->Copy();
  return c;
}
