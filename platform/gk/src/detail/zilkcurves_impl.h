// Steps shared by the toolkit's concrete 3D and 2D curves (gk/zilkcurves3d.h, gk/zilkcurves2d.h).
#pragma once

#include <cmath>

#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "zilkbase/zilp_result.h"

namespace gk_detail {

// An ellipse definition answers its parameter in (-pi, pi]; bring it into the curve's domain
// where a whole turn allows, else ask the general inversion (fallback) for it.
template <class Fallback>
double EllipseParamInDomain(double t, const Gk_Domain& domain, Fallback fallback) {
  const double turn = 2.0 * M_PI;
  if (domain.isFinite() && t < domain.low() - Gk_Def::FuzzKnot)
    t += turn * std::ceil((domain.low() - Gk_Def::FuzzKnot - t) / turn);
  if (!domain.isContained(t, Gk_Def::FuzzKnot)) t = fallback();
  return t;
}

// A B-spline form restricted to the domain: the form itself when it already spans the domain,
// an empty form (kInvalidValue in err) when it is invalid or cannot be cut to the domain.
template <class Def>
Def BSplineOverDomain(Def def, const Gk_Domain& domain, ZILPResult* err) {
  if (err) *err = def.isValid() ? zilk_result::kSuccess : zilk_result::kInvalidValue;
  if (!def.isValid() || domain.isSame(def.domain(), Gk_Def::FuzzKnot)) return def;
  if (!def.subset(domain)) {
    if (err) *err = zilk_result::kInvalidValue;
    return Def();
  }
  return def;
}

}  // namespace gk_detail
