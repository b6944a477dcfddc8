// Default operations of toolkit 3D curves (the work is in zilkbasecurve_impl.h).
#include "gk/zilkbasecurve3d.h"

#include "detail/gk_curvealgo.h"
#include "detail/zilkbasecurve_impl.h"
#include "gk/zilkcurves3d.h"

// The 3D counterpart of the 2D curve defaults: each numeric operation passes the curve to a shared
// helper and returns its result. Searches for a parameter cover the whole domain, whereas length
// and bounding box are limited to the domain given.
ZILKBaseCurve3DHandle ZILKBaseCurve3D::clone() const {
  return gk_detail::CloneAsBSpline<ZILKBSCurve3D, ZILKBaseCurve3DHandle>(*this);
}

// This and the next two queries return false without writing their argument, so its value means
// nothing afterwards.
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
  // The search yields just the parameter; a caller who wants derivatives gets them from this extra
  // evaluation there.
  if (ders) eval(t, ders);
  return t;
}

double ZILKBaseCurve3D::invertNewton(const ZILKPoint3D& p, double guess, int maxIterations) const {
  return gk_detail::InvertNewton(*this, p, guess, getDomain(), maxIterations);
}

bool ZILKBaseCurve3D::snapToPoint(ZILKPoint3D& p, double tol) const {
  return gk_detail::SnapToCurve(*this, p, tol);
}

double ZILKBaseCurve3D::length(const Gk_Domain& domain) const {
  return gk_detail::ArcLength(*this, domain);
}

ZILPResult ZILKBaseCurve3D::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  return gk_detail::BSplineBoundingBox(*this, domain, box);
}

ZILKBSplineDef3D ZILKBaseCurve3D::bspline() const {
  return bspline(getDomain(), Gk_Def::FuzzPos, nullptr);
}
