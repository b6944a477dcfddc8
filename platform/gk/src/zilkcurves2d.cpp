// The toolkit's concrete 2D curves: lines, ellipses and B-splines.
#include "gk/zilkcurves2d.h"

#include <cmath>

#include "detail/gk_conics.h"
#include "detail/zilkcurves_impl.h"
#include "gk/zilkcurvecallback.h"

// ---- line ----

ZILKPoint2D ZILKLine2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return def_.eval(t, ders);
}

double ZILKLine2D::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  const double t = def_.invert(p);
  // Only t matters here; the evaluation is run for the derivatives it fills in.
  if (ders) eval(t, ders);
  return t;
}

double ZILKLine2D::length(const Gk_Domain& domain) const {
  // The speed is constant, so length is parameter span times direction length: direction (3, 4)
  // over [0, 2] gives 10. A direction need not be a unit vector.
  return std::fabs(domain.length()) * def_.direction().Length();
}

ZILKBSplineDef2D ZILKLine2D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  return gk_detail::LineBSpline<ZILKBSplineDef2D, ZILKPolygonWeight2D, ZILKWeightPoint2D>(
      *this, domain, err);
}

void ZILKLine2D::traverse(ZILKCurveCallback2D* callback) const {
  if (callback) callback->doCallback(def_);
}

// ---- ellipse ----

ZILKEllipse2D::ZILKEllipse2D(const ZILKEllipseDef2D& def)
    : def_(def), domain_(0.0, 2.0 * M_PI, Gk_Def::FuzzKnot) {}

ZILKPoint2D ZILKEllipse2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return def_.eval(t, ders);
}

double ZILKEllipse2D::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  // The definition yields an angle in [-pi, pi], while the domain starts out as [0, 2 pi]: -pi/2
  // and 3 pi/2 name the same point. The general inversion of the base class is handed over as a
  // callable, so it costs nothing unless the helper calls it.
  const double t = gk_detail::EllipseParamInDomain(def_.invert(p), domain_,
                                                   [&] { return ZILKBaseCurve2D::invert(p); });
  if (ders) eval(t, ders);
  return t;
}

ZILKBSplineDef2D ZILKEllipse2D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  // Centre and axes go in separately, along with whether they span a proper ellipse, so the helper
  // need not know the definition type.
  return gk_detail::EllipseBSpline<ZILKBSplineDef2D, ZILKPolygonWeight2D, ZILKWeightPoint2D>(
      def_.center(), def_.majorAxis(), def_.minorAxis(), def_.isDefined(), domain, err);
}

void ZILKEllipse2D::traverse(ZILKCurveCallback2D* callback) const {
  if (callback) callback->doCallback(def_);
}

// ---- B-spline ----

ZILKPoint2D ZILKBSCurve2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return def_.getData().eval(t, ders);
}

ZILKBSplineDef2D ZILKBSCurve2D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  // The data is a B-spline already, so no tolerance is needed to fit it to the domain.
  return gk_detail::BSplineOverDomain(def_.getData(), domain, err);
}

void ZILKBSCurve2D::traverse(ZILKCurveCallback2D* callback) const {
  if (callback) callback->doCallback(def_);
}
