// The toolkit's concrete 3D curves: lines, ellipses, B-splines and intersection curves.
#include "gk/zilkcurves3d.h"

#include <cmath>

#include "detail/gk_conics.h"
#include "detail/zilkcurves_impl.h"
#include "gk/zilkcurvecallback.h"

// ---- line ----

ZILKPoint3D ZILKLine3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return def_.eval(t, ders);
}

double ZILKLine3D::invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders) const {
  const double t = def_.invert(p);
  // Runs after t is known, so the derivatives belong to the foot of p on the line and not to p
  // itself.
  if (ders) eval(t, ders);
  return t;
}

double ZILKLine3D::length(const Gk_Domain& domain) const {
  // The absolute value keeps the length positive for a domain that runs backwards.
  return std::fabs(domain.length()) * def_.direction().Length();
}

ZILPResult ZILKLine3D::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  // Reset comes before the domain check, so a refused domain does not leave the caller's earlier
  // box standing.
  box.Reset();
  if (!domain.isFinite()) return zilk_result::kInvalidValue;
  // A straight segment lies within the box of its two ends, so no inner points are needed.
  box.ExtendTo(eval(domain.low()));
  box.ExtendTo(eval(domain.high()));
  return zilk_result::kSuccess;
}

ZILKBSplineDef3D ZILKLine3D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  return gk_detail::LineBSpline<ZILKBSplineDef3D, ZILKPolygonWeight3D, ZILKWeightPoint3D>(
      *this, domain, err);
}

void ZILKLine3D::traverse(ZILKCurveCallback3D* callback) const {
  if (callback) callback->doCallback(def_);
}

// ---- ellipse ----

ZILKEllipse3D::ZILKEllipse3D(const ZILKEllipseDef3D& def)
    : def_(def), domain_(0.0, 2.0 * M_PI, Gk_Def::FuzzKnot) {}

ZILKPoint3D ZILKEllipse3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return def_.eval(t, ders);
}

double ZILKEllipse3D::invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders) const {
  // The angle from the definition may lie outside domain_, for instance -pi/2 when the domain is
  // [0, 2 pi]; the helper settles this and has the general search of the base class as its
  // fallback.
  const double t = gk_detail::EllipseParamInDomain(def_.invert(p), domain_,
                                                   [&] { return ZILKBaseCurve3D::invert(p); });
  if (ders) eval(t, ders);
  return t;
}

ZILPResult ZILKEllipse3D::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  box.Reset();
  if (!domain.isFinite()) return zilk_result::kInvalidValue;
  // The ends alone are not enough: a circle of radius 2 in the xy plane over [0, pi] has y = 0 at
  // both ends but y = 2 at pi/2. Each coordinate has the form a cos t + b sin t about the centre,
  // so its turning points follow from the axes.
  for (double t : gk_detail::EllipseExtremes(def_.majorAxis(), def_.minorAxis(), 3, domain))
    box.ExtendTo(eval(t));
  return zilk_result::kSuccess;
}

ZILKBSplineDef3D ZILKEllipse3D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  return gk_detail::EllipseBSpline<ZILKBSplineDef3D, ZILKPolygonWeight3D, ZILKWeightPoint3D>(
      def_.center(), def_.majorAxis(), def_.minorAxis(), def_.isDefined(), domain, err);
}

void ZILKEllipse3D::traverse(ZILKCurveCallback3D* callback) const {
  if (callback) callback->doCallback(def_);
}

// ---- B-spline ----

ZILKPoint3D ZILKBSCurve3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return def_.getData().eval(t, ders);
}

ZILKBSplineDef3D ZILKBSCurve3D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  return gk_detail::BSplineOverDomain(def_.getData(), domain, err);
}

void ZILKBSCurve3D::traverse(ZILKCurveCallback3D* callback) const {
  if (callback) callback->doCallback(def_);
}

// ---- intersection curve ----

ZILKPoint3D ZILKICurve3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return def_.eval(t, ders);
}

// Rebuilds the definition from transformed samples and limits, then swaps it in at the end, so the
// loops read unmoved data throughout.
void ZILKICurve3D::apply(const ZILKMorph3D& morph) {
  ZILKICurveDef3D moved;
  // Position moves as a point and tangent as a vector, so a translation leaves tangents alone. The
  // curve parameter and both surface parameters are kept, which means a given t still finds the
  // same place on the moved curve.
  auto move = [&](const ZILKHeptaVector& v) {
    return ZILKHeptaVector(v.parameter(), morph.applyToPoint(v.point()),
                           morph.applyToVector(v.tangent()), v.firstSurfaceParam(),
                           v.secondSurfaceParam());
  };
  for (const ZILKHeptaVector& v : def_.samples()) moved.append(move(v));
  const ZILKICurveLimit& s = def_.startLimit();
  const ZILKICurveLimit& e = def_.endLimit();
  // Each limit keeps its kind, while both of its points are moved just like the samples.
  moved.setStartLimit(ZILKICurveLimit(s.kind(), move(s.first()), move(s.second())));
  moved.setEndLimit(ZILKICurveLimit(e.kind(), move(e.first()), move(e.second())));
  def_ = moved;
}

ZILKBSplineDef3D ZILKICurve3D::bspline(const Gk_Domain& domain, double, ZILPResult* err) const {
  // The definition builds the spline through all samples first; only then is it brought to the
  // requested domain.
  return gk_detail::BSplineOverDomain(def_.bspline(), domain, err);
}

void ZILKICurve3D::traverse(ZILKCurveCallback3D* callback) const {
  if (callback) callback->doCallback(def_);
}
