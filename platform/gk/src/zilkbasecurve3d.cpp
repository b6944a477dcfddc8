// Default operations of toolkit 3D curves: clone, inversion, length, boxes, B-spline form.
#include "gk/zilkbasecurve3d.h"

#include <vector>

#include "gk/zilkcurves3d.h"
#include "gk_curvealgo.h"

ZILKBaseCurve3DHandle ZILKBaseCurve3D::clone() const {
  const ZILKBSplineDef3D def = bspline();
  if (!def.isValid()) return ZILKBaseCurve3DHandle();
  return new ZILKBSCurve3D(def);
}

bool ZILKBaseCurve3D::GetParamScale(double&) const {
  return false;
}
bool ZILKBaseCurve3D::GetParamShift(double&) const {
  return false;
}
bool ZILKBaseCurve3D::GetParamMap(Gk_LinMap&) const {
  return false;
}

double ZILKBaseCurve3D::invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders) const {
  const double t = gk_detail::InvertBySampling(*this, p, getDomain());
  if (ders) eval(t, ders);
  return t;
}

double ZILKBaseCurve3D::invertNewton(const ZILKPoint3D& p, double guess, int maxIterations) const {
  return gk_detail::InvertNewton(*this, p, guess, getDomain(), maxIterations);
}

bool ZILKBaseCurve3D::snapToPoint(ZILKPoint3D& p, double tol) const {
  const ZILKPoint3D q = eval(invert(p));
  if (q.Distance(p) > tol) return false;
  p = q;
  return true;
}

double ZILKBaseCurve3D::length(const Gk_Domain& domain) const {
  return gk_detail::ArcLength(*this, domain);
}

ZILPResult ZILKBaseCurve3D::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  box.Reset();
  if (!domain.isFinite()) return zilk_result::kInvalidValue;
  ZILKBSplineDef3D def = bspline(domain, Gk_Def::FuzzPos, nullptr);
  if (!def.isValid()) return zilk_result::kInvalidValue;
  // The control polygon holds the curve (convex hull property, positive weights); split into
  // Bezier pieces first, whose polygons hug the curve more closely.
  std::vector<double> inner;
  for (int i = 1; i + 1 < def.knots().numKnots(); ++i) inner.push_back(def.knots().knot(i));
  for (double u : inner) (void)def.insertKnot(u, def.degree());
  box = def.polygonBox();
  return zilk_result::kSuccess;
}

ZILKBSplineDef3D ZILKBaseCurve3D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos, nullptr);
}
