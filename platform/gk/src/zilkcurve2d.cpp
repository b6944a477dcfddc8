// ZILKCurve2D: a base curve seen through a linear parameter map (the work is in zilkcurve_impl.h).
#include "gk/zilkcurve2d.h"

#include "detail/zilkcurve_impl.h"
#include "gk/gk_geometryregistry.h"
#include "gk/zilkcurvecallback.h"

// Presents a base curve under a linearly changed parameter. Create refuses a base and map that
// cannot be combined and returns an empty handle. Domains passed in go through toBase before the
// base curve sees them, and parameters coming out are mapped the other way. Each object is entered
// in the registry under its own identifier on construction and leaves it on destruction.
ZILKCurve2DHandle ZILKCurve2D::Create(const ZILKBaseCurve2DHandle& base, const Gk_LinMap& map) {
  if (!gk_detail::CanMapCurve(base, map)) return ZILKCurve2DHandle();
  return new ZILKCurve2D(base, map);
}

ZILKCurve2D::ZILKCurve2D(const ZILKBaseCurve2DHandle& base, const Gk_LinMap& map)
    : base_(base), map_(map), id_(Gk_NextPersistentIdentifier()) {
  gk_registry::Enter(id_, this);
}

ZILKCurve2D::~ZILKCurve2D() {
  gk_registry::Leave(id_, this);
}

// The clone has its own base curve and, being constructed anew, its own identifier.
ZILKCurve2DHandle ZILKCurve2D::Copy() const {
  return Create(base_->clone(), map_);
}

Gk_Domain ZILKCurve2D::toBase(const Gk_Domain& domain) const {
  return gk_detail::DomainToBase(domain, map_);
}

ZILKPoint2D ZILKCurve2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return gk_detail::EvalMappedCurve(*base_, map_, t, ders);
}

double ZILKCurve2D::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  // The base answers in its own parameter, so the result is mapped before eval, which expects the
  // mapped one.
  const double t = gk_detail::EffectiveMap(map_).apply(base_->invert(p));
  if (ders) eval(t, ders);
  return t;
}

double ZILKCurve2D::length(const Gk_Domain& domain) const {
  // Reparametrising does not change arc length, so no scale factor is needed.
  return base_->length(toBase(domain));
}

Gk_Domain ZILKCurve2D::getDomain() const {
  return gk_detail::DomainFromBase(base_->getDomain(), map_);
}

ZILPResult ZILKCurve2D::GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const {
  return base_->GetBoundingBox(toBase(domain), box);
}

ZILKBSplineDef2D ZILKCurve2D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos);
}

ZILKBSplineDef2D ZILKCurve2D::bspline(const Gk_Domain& domain, double tol, ZILPResult* err) const {
  return gk_detail::MappedCurveBSpline(*base_, map_, domain, tol, err);
}

void ZILKCurve2D::traverse(ZILKCurveCallback2D* callback) const {
  gk_detail::TraverseMappedCurve(*base_, map_, callback);
}
