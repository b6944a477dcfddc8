// ZILKCurve2D: a base curve seen through a linear parameter map.
#include "gk/zilkcurve2d.h"

#include <cmath>

#include "gk/gk_geometryregistry.h"
#include "gk/zilkcurvecallback.h"

namespace {
Gk_LinMap Effective(const Gk_LinMap& map) {
  return map.applyFlag() ? map : Gk_LinMap();
}
}  // namespace

ZILKCurve2DHandle ZILKCurve2D::Create(const ZILKBaseCurve2DHandle& base, const Gk_LinMap& map) {
  const Gk_LinMap m = Effective(map);
  if (!base.IsValid() || m.scale() == 0.0 || !std::isfinite(m.scale()) || !std::isfinite(m.shift()))
    return ZILKCurve2DHandle();
  return new ZILKCurve2D(base, map);
}

ZILKCurve2D::ZILKCurve2D(const ZILKBaseCurve2DHandle& base, const Gk_LinMap& map)
    : base_(base), map_(map), id_(Gk_NextPersistentIdentifier()) {
  gk_registry::Enter(id_, this);
}

ZILKCurve2D::~ZILKCurve2D() {
  gk_registry::Leave(id_, this);
}

ZILKCurve2DHandle ZILKCurve2D::Copy() const {
  return Create(base_->clone(), map_);
}

Gk_Domain ZILKCurve2D::toBase(const Gk_Domain& domain) const {
  Gk_Domain d = domain;
  d.apply(Effective(map_).inverse());
  return d;
}

ZILKPoint2D ZILKCurve2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  const Gk_LinMap m = Effective(map_);
  const ZILKPoint2D p = base_->eval((t - m.shift()) / m.scale(), ders);
  if (ders) {
    double f = 1.0;
    for (int i = 1; i < ders->size(); ++i) {
      f /= m.scale();
      ders->setDerivative(i, (*ders)[i] * f);
    }
  }
  return p;
}

double ZILKCurve2D::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  const double t = Effective(map_).apply(base_->invert(p));
  if (ders) eval(t, ders);
  return t;
}

double ZILKCurve2D::length(const Gk_Domain& domain) const {
  return base_->length(toBase(domain));
}

Gk_Domain ZILKCurve2D::getDomain() const {
  Gk_Domain d = base_->getDomain();
  d.apply(Effective(map_));
  return d;
}

ZILPResult ZILKCurve2D::GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const {
  return base_->GetBoundingBox(toBase(domain), box);
}

ZILKBSplineDef2D ZILKCurve2D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos);
}

ZILKBSplineDef2D ZILKCurve2D::bspline(const Gk_Domain& domain, double tol, ZILPResult* err) const {
  ZILKBSplineDef2D def = base_->bspline(toBase(domain), tol, err);
  if (def.isValid() && !def.apply(Effective(map_))) {
    if (err) *err = zilk_result::kFailure;
    return ZILKBSplineDef2D();
  }
  return def;
}

void ZILKCurve2D::traverse(ZILKCurveCallback2D* callback) const {
  if (!callback) return;
  callback->setMap(map_);
  base_->traverse(callback);
}
