// The work of the mapped curves (ZILKCurve3D, ZILKCurve2D), written once for both dimensions: a
// base curve seen through a linear map t = scale * s + shift of its parameter s.
#pragma once

#include <cmath>

#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_linmap.h"
#include "zilkbase/zilp_result.h"

namespace gk_detail {

// A map whose apply flag is off counts as the identity.
inline Gk_LinMap EffectiveMap(const Gk_LinMap& map) {
  return map.applyFlag() ? map : Gk_LinMap();
}

// Whether a curve may stand on the base through the map: a base is there and the map can be
// inverted with finite numbers.
template <class BaseHandle>
bool CanMapCurve(const BaseHandle& base, const Gk_LinMap& map) {
  const Gk_LinMap m = EffectiveMap(map);
  return base.IsValid() && m.scale() != 0.0 && std::isfinite(m.scale()) && std::isfinite(m.shift());
}

// A domain in the curve's parameter, taken into the base curve's parameter.
inline Gk_Domain DomainToBase(const Gk_Domain& domain, const Gk_LinMap& map) {
  Gk_Domain d = domain;
  d.apply(EffectiveMap(map).inverse());
  return d;
}

// A domain in the base curve's parameter, taken into the curve's parameter.
inline Gk_Domain DomainFromBase(const Gk_Domain& domain, const Gk_LinMap& map) {
  Gk_Domain d = domain;
  d.apply(EffectiveMap(map));
  return d;
}

// The base evaluated at the base parameter of t; derivative k is scaled by 1 / scale^k.
template <class Base, class Ders>
auto EvalMappedCurve(const Base& base, const Gk_LinMap& map, double t, Ders* ders) {
  const Gk_LinMap m = EffectiveMap(map);
  const auto p = base.eval((t - m.shift()) / m.scale(), ders);
  if (ders) {
    double f = 1.0;
    for (int i = 1; i < ders->size(); ++i) {
      f /= m.scale();
      ders->setDerivative(i, (*ders)[i] * f);
    }
  }
  return p;
}

// The base's B-spline form over the domain, reparametrised into the curve's parameter; an empty
// form (and kFailure in err) when the map cannot be applied to it.
template <class Base>
auto MappedCurveBSpline(const Base& base, const Gk_LinMap& map, const Gk_Domain& domain, double tol,
                        ZILPResult* err) {
  auto def = base.bspline(DomainToBase(domain, map), tol, err);
  using Def = decltype(def);
  if (def.isValid() && !def.apply(EffectiveMap(map))) {
    if (err) *err = zilk_result::kFailure;
    return Def();
  }
  return def;
}

// The traverse protocol of gk/zilkcurvecallback.h: the callback receives the curve's map, then
// the base calls the overload of its definition.
template <class Base, class Callback>
void TraverseMappedCurve(const Base& base, const Gk_LinMap& map, Callback* callback) {
  if (!callback) return;
  callback->setMap(map);
  base.traverse(callback);
}

}  // namespace gk_detail
