// ZILKCurve3D: a base curve seen through a linear parameter map (the work is in zilkcurve_impl.h).
#include "gk/zilkcurve3d.h"

#include "detail/zilkcurve_impl.h"
#include "gk/gk_geometryregistry.h"
#include "gk/zilkcurvecallback.h"

// Maps parameters between a curve and its base: domains go to the base before a length or box is
// asked of it, and the base's own domain and inverted parameters come back through the map. Create
// is the gate that can refuse a base and map with a null handle, and Copy passes through it too,
// with a cloned base.
ZILKCurve3DHandle ZILKCurve3D::Create(const ZILKBaseCurve3DHandle& base, const Gk_LinMap& map) {
  if (!gk_detail::CanMapCurve(base, map)) return ZILKCurve3DHandle();
  return new ZILKCurve3D(base, map);
}

ZILKCurve3D::ZILKCurve3D(const ZILKBaseCurve3DHandle& base, const Gk_LinMap& map)
    : base_(base), map_(map), id_(Gk_NextPersistentIdentifier()) {
  // The registry gets a plain pointer, so the destructor must take it out under the same id.
  gk_registry::Enter(id_, this);
}

ZILKCurve3D::~ZILKCurve3D() {
  gk_registry::Leave(id_, this);
}

ZILKCurve3DHandle ZILKCurve3D::Copy() const {
  return Create(base_->clone(), map_);
}

Gk_Domain ZILKCurve3D::toBase(const Gk_Domain& domain) const {
  return gk_detail::DomainToBase(domain, map_);
}

ZILKPoint3D ZILKCurve3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return gk_detail::EvalMappedCurve(*base_, map_, t, ders);
}

double ZILKCurve3D::invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders) const {
  const double t = gk_detail::EffectiveMap(map_).apply(base_->invert(p));
  // Derivatives are evaluated again at the mapped t, since those of the base would be with respect
  // to the base parameter.
  if (ders) eval(t, ders);
  return t;
}

double ZILKCurve3D::length(const Gk_Domain& domain) const {
  return base_->length(toBase(domain));
}

Gk_Domain ZILKCurve3D::getDomain() const {
  return gk_detail::DomainFromBase(base_->getDomain(), map_);
}

ZILPResult ZILKCurve3D::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  return base_->GetBoundingBox(toBase(domain), box);
}

ZILKBSplineDef3D ZILKCurve3D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos);
}

ZILKBSplineDef3D ZILKCurve3D::bspline(const Gk_Domain& domain, double tol, ZILPResult* err) const {
  return gk_detail::MappedCurveBSpline(*base_, map_, domain, tol, err);
}

void ZILKCurve3D::traverse(ZILKCurveCallback3D* callback) const {
  gk_detail::TraverseMappedCurve(*base_, map_, callback);
}
