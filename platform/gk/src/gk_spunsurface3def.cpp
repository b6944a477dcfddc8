// Gk_SpunSurface3Def: evaluation and transformation of a surface of revolution.
#include "gk/gk_spunsurface3def.h"

#include <algorithm>

#include "detail/gk_derfill.h"
#include "detail/gk_trig.h"

// Turns a profile curve about an axis, with u running along the profile and v the angle in
// radians. The axis direction is made unit on construction and again in apply, because the
// rotation in eval relies on it. The profile is held through a handle, so Copy and apply clone the
// curve before it can diverge.
Gk_SpunSurface3Def::Gk_SpunSurface3Def(const ZILKCurve3DHandle& profile,
                                       const ZILKPoint3D& axisPoint,
                                       const ZILKPoint3D& axisDirection, const Gk_Domain& domain)
    : profile_(profile), point_(axisPoint), dir_(gk_detail::Unit(axisDirection)), domain_(domain) {}

Gk_SpunSurface3Def::Gk_SpunSurface3Def(const ZILKBaseCurve3DHandle& profile,
                                       const ZILKPoint3D& axisPoint,
                                       const ZILKPoint3D& axisDirection, const Gk_Domain& domain)
    : Gk_SpunSurface3Def(ZILKCurve3D::Create(profile), axisPoint, axisDirection, domain) {}

bool Gk_SpunSurface3Def::isDefined() const {
  return profile_.IsValid() && dir_.Length() > 0.0;
}

Gk_Span Gk_SpunSurface3Def::span() const {
  Gk_Domain u = domain_;
  // An empty domain stands for the whole profile.
  if (u.isDegenerate() && profile_.IsValid()) u = profile_->getDomain();
  return Gk_Span(u, Gk_Domain(0.0, 2.0 * Gk_Def::ZILKPI, Gk_Def::FuzzReal));
}

ZILKPoint3D Gk_SpunSurface3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  if (!isDefined()) {
    gk_detail::Fill(ders, [](int, int) { return ZILKPoint3D(); });
    return ZILKPoint3D();
  }
  using gk_detail::CosDer;
  using gk_detail::SinDer;
  const double u = uv.x(), v = uv.y();
  // At least 1, because the position itself is read from the curve's results.
  const int nu = ders == nullptr ? 1 : std::max(1, ders->uSize());
  ZILKCurveDerivatives3D c(nu);
  profile_->eval(u, &c);
  const ZILKPoint3D& a = dir_;
  auto d = [&](int i, int j) {
    // The axis point is a constant, so it is subtracted only from the position and vanishes from
    // the u derivatives.
    const ZILKPoint3D q = i == 0 ? c.getDerivative(0) - point_ : c.getDerivative(i);
    const ZILKPoint3D along = a * (q * a);
    // Only the part of q across the axis turns. For the z axis through the origin, q = (2,0,5) and
    // v = pi/2 leave (2,0,0) * 0 + (0,2,0) * 1, and adding along gives (0,2,5).
    ZILKPoint3D r = (q - along) * CosDer(v, j) + a.VectorProduct(q) * SinDer(v, j);
    // The part along the axis does not depend on v, so it is absent from v derivatives.
    if (j == 0) r = r + along;
    if (i == 0 && j == 0) r = r + point_;
    return r;
  };
  gk_detail::Fill(ders, d);
  return d(0, 0);
}

void Gk_SpunSurface3Def::apply(const ZILKMorph3D& morph) {
  if (profile_.IsValid()) {
    // The morph changes the curve in place; without the clone, other holders of this profile would
    // move too.
    profile_ = profile_->Copy();
    if (profile_.IsValid()) profile_->getBase()->apply(morph);
  }
  point_ = morph.applyToPoint(point_);
  dir_ = gk_detail::Unit(morph.applyToVector(dir_));
}

Gk_SpunSurface3Def Gk_SpunSurface3Def::Copy() const {
  Gk_SpunSurface3Def c = *this;
  if (profile_.IsValid()) c.profile_ = profile_->Copy();
  return c;
}
