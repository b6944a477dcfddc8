// Default operations of toolkit 2D curves (the work is in zilkbasecurve_impl.h).
#include "gk/zilkbasecurve2d.h"

#include "detail/gk_curvealgo.h"
#include "detail/zilkbasecurve_impl.h"
#include "gk/zilkcurves2d.h"

// Implements 2D curve operations by handing the curve itself to shared numeric helpers. Inversion,
// Newton refinement and the short form of bspline work over the curve's whole domain, while length
// and bounding box take the domain from the caller.
ZILKBaseCurve2DHandle ZILKBaseCurve2D::clone() const {
  return gk_detail::CloneAsBSpline<ZILKBSCurve2D, ZILKBaseCurve2DHandle>(*this);
}

// Like the shift and map queries below, answers false and leaves the argument unwritten, so
// callers must test the result before reading it.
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
  // Derivatives cost one more evaluation, at the parameter found, and are skipped for a null
  // pointer.
  if (ders) eval(t, ders);
  return t;
}

double ZILKBaseCurve2D::invertNewton(const ZILKPoint2D& p, double guess, int maxIterations) const {
  return gk_detail::InvertNewton(*this, p, guess, getDomain(), maxIterations);
}

bool ZILKBaseCurve2D::snapToPoint(ZILKPoint2D& p, double tol) const {
  return gk_detail::SnapToCurve(*this, p, tol);
}

double ZILKBaseCurve2D::length(const Gk_Domain& domain) const {
  return gk_detail::ArcLength(*this, domain);
}

ZILPResult ZILKBaseCurve2D::GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const {
  return gk_detail::BSplineBoundingBox(*this, domain, box);
}

ZILKBSplineDef2D ZILKBaseCurve2D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos, nullptr);
}
