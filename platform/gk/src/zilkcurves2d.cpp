// The toolkit's concrete 2D curves: lines, ellipses and B-splines.
#include "gk/zilkcurves2d.h"

#include <cmath>

#include "gk/zilkcurvecallback.h"
#include "gk_conics.h"

// ---- line ----

ZILKPoint2D ZILKLine2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return def_.eval(t, ders);
}

double ZILKLine2D::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  const double t = def_.invert(p);
  if (ders) eval(t, ders);
  return t;
}

double ZILKLine2D::length(const Gk_Domain& domain) const {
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
  // The definition answers in (-pi, pi]; bring it into the domain where a whole turn allows.
  double t = def_.invert(p);
  const double turn = 2.0 * M_PI;
  if (domain_.isFinite() && t < domain_.low() - Gk_Def::FuzzKnot)
    t += turn * std::ceil((domain_.low() - Gk_Def::FuzzKnot - t) / turn);
  if (!domain_.isContained(t, Gk_Def::FuzzKnot)) t = ZILKBaseCurve2D::invert(p);
  if (ders) eval(t, ders);
  return t;
}

ZILKBSplineDef2D ZILKEllipse2D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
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
  ZILKBSplineDef2D def = def_.getData();
  if (err) *err = zilk_result::kSuccess;
  if (!def.isValid()) {
    if (err) *err = zilk_result::kInvalidValue;
    return def;
  }
  if (domain.isSame(def.domain(), Gk_Def::FuzzKnot)) return def;
  if (!def.subset(domain)) {
    if (err) *err = zilk_result::kInvalidValue;
    return ZILKBSplineDef2D();
  }
  return def;
}

void ZILKBSCurve2D::traverse(ZILKCurveCallback2D* callback) const {
  if (callback) callback->doCallback(def_);
}
