// Default operations of the toolkit's base curves (ZILKBaseCurve3D, ZILKBaseCurve2D), written
// once for both dimensions over the curve's own eval, invert and B-spline form.
#pragma once

#include <vector>

#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "zilkbase/zilp_result.h"

namespace gk_detail {

// A deep copy as the curve's B-spline form over its domain; an empty handle when there is none.
template <class BSCurve, class Handle, class Curve>
Handle CloneAsBSpline(const Curve& c) {
  const auto def = c.bspline();
  if (!def.isValid()) return Handle();
  return new BSCurve(def);
}

// Moves p onto the curve when the nearest curve point lies within tol of it.
template <class Curve, class Pt>
bool SnapToCurve(const Curve& c, Pt& p, double tol) {
  const Pt q = c.eval(c.invert(p));
  if (q.Distance(p) > tol) return false;
  p = q;
  return true;
}

// A box holding the curve over the domain, from the control polygons of its Bezier pieces.
template <class Curve, class Box>
ZILPResult BSplineBoundingBox(const Curve& c, const Gk_Domain& domain, Box& box) {
  box.Reset();
  if (!domain.isFinite()) return zilk_result::kInvalidValue;
  auto def = c.bspline(domain, Gk_Def::FuzzPos, nullptr);
  if (!def.isValid()) return zilk_result::kInvalidValue;
  // The control polygon holds the curve (convex hull property, positive weights); split into
  // Bezier pieces first, whose polygons hug the curve more closely.
  std::vector<double> inner;
  for (int i = 1; i + 1 < def.knots().numKnots(); ++i) inner.push_back(def.knots().knot(i));
  for (double u : inner) (void)def.insertKnot(u, def.degree());
  box = def.polygonBox();
  return zilk_result::kSuccess;
}

}  // namespace gk_detail
