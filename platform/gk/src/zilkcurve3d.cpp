// ZILKCurve3D: a base curve seen through a linear parameter map.
#include "gk/zilkcurve3d.h"

#include <cmath>

#include "gk/gk_geometryregistry.h"
#include "gk/zilkcurvecallback.h"

namespace {
Gk_LinMap Effective(const Gk_LinMap& map) {
  return map.applyFlag() ? map : Gk_LinMap();
}
}  // namespace

ZILKCurve3DHandle ZILKCurve3D::Create(const ZILKBaseCurve3DHandle& base, const Gk_LinMap& map) {
  const Gk_LinMap m = Effective(map);
  if (!base.IsValid() || m.scale() == 0.0 || !std::isfinite(m.scale()) || !std::isfinite(m.shift()))
    return ZILKCurve3DHandle();
  return new ZILKCurve3D(base, map);
}

ZILKCurve3D::ZILKCurve3D(const ZILKBaseCurve3DHandle& base, const Gk_LinMap& map)
    : base_(base), map_(map), id_(Gk_NextPersistentIdentifier()) {
  gk_registry::Enter(id_, this);
}

ZILKCurve3D::~ZILKCurve3D() {
  gk_registry::Leave(id_, this);
}

ZILKCurve3DHandle ZILKCurve3D::Copy() const {
  return Create(base_->clone(), map_);
}

Gk_Domain ZILKCurve3D::toBase(const Gk_Domain& domain) const {
  Gk_Domain d = domain;
  d.apply(Effective(map_).inverse());
  return d;
}

ZILKPoint3D ZILKCurve3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  const Gk_LinMap m = Effective(map_);
  const ZILKPoint3D p = base_->eval((t - m.shift()) / m.scale(), ders);
  if (ders) {
    double f = 1.0;
    for (int i = 1; i < ders->size(); ++i) {
      f /= m.scale();
      ders->setDerivative(i, (*ders)[i] * f);
    }
  }
  return p;
}

double ZILKCurve3D::invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders) const {
  const double t = Effective(map_).apply(base_->invert(p));
  if (ders) eval(t, ders);
  return t;
}

double ZILKCurve3D::length(const Gk_Domain& domain) const {
  return base_->length(toBase(domain));
}

Gk_Domain ZILKCurve3D::getDomain() const {
  Gk_Domain d = base_->getDomain();
  d.apply(Effective(map_));
  return d;
}

ZILPResult ZILKCurve3D::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  return base_->GetBoundingBox(toBase(domain), box);
}

ZILKBSplineDef3D ZILKCurve3D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos);
}

ZILKBSplineDef3D ZILKCurve3D::bspline(const Gk_Domain& domain, double tol, ZILPResult* err) const {
  ZILKBSplineDef3D def = base_->bspline(toBase(domain), tol, err);
  if (def.isValid() && !def.apply(Effective(map_))) {
    if (err) *err = zilk_result::kFailure;
    return ZILKBSplineDef3D();
  }
  return def;
}

void ZILKCurve3D::traverse(ZILKCurveCallback3D* callback) const {
  if (!callback) return;
  callback->setMap(map_);
  base_->traverse(callback);
}
