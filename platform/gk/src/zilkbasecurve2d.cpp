// Default operations of toolkit 2D curves: clone, inversion, length, boxes, B-spline form.
#include "gk/zilkbasecurve2d.h"

#include <vector>

#include "gk/zilkcurves2d.h"
#include "gk_curvealgo.h"

ZILKBaseCurve2DHandle ZILKBaseCurve2D::clone() const {
  const ZILKBSplineDef2D def = bspline();
  if (!def.isValid()) return ZILKBaseCurve2DHandle();
  return new ZILKBSCurve2D(def);
}

bool ZILKBaseCurve2D::GetParamScale(double&) const {
  return false;
}
bool ZILKBaseCurve2D::GetParamShift(double&) const {
  return false;
}
bool ZILKBaseCurve2D::GetParamMap(Gk_LinMap&) const {
  return false;
}

double ZILKBaseCurve2D::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  const double t = gk_detail::InvertBySampling(*this, p, getDomain());
  if (ders) eval(t, ders);
  return t;
}

double ZILKBaseCurve2D::invertNewton(const ZILKPoint2D& p, double guess, int maxIterations) const {
  return gk_detail::InvertNewton(*this, p, guess, getDomain(), maxIterations);
}

bool ZILKBaseCurve2D::snapToPoint(ZILKPoint2D& p, double tol) const {
  const ZILKPoint2D q = eval(invert(p));
  if (q.Distance(p) > tol) return false;
  p = q;
  return true;
}

double ZILKBaseCurve2D::length(const Gk_Domain& domain) const {
  return gk_detail::ArcLength(*this, domain);
}

ZILPResult ZILKBaseCurve2D::GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const {
  box.Reset();
  if (!domain.isFinite()) return zilk_result::kInvalidValue;
  ZILKBSplineDef2D def = bspline(domain, Gk_Def::FuzzPos, nullptr);
  if (!def.isValid()) return zilk_result::kInvalidValue;
  // The control polygon holds the curve (convex hull property, positive weights); split into
  // Bezier pieces first, whose polygons hug the curve more closely.
  std::vector<double> inner;
  for (int i = 1; i + 1 < def.knots().numKnots(); ++i) inner.push_back(def.knots().knot(i));
  for (double u : inner) (void)def.insertKnot(u, def.degree());
  box = def.polygonBox();
  return zilk_result::kSuccess;
}

ZILKBSplineDef2D ZILKBaseCurve2D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos, nullptr);
}
