// Planar B-spline images of 2D curves and 2D curves of planar B-splines.
#include "occt/convert/planar_curve.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BoundedCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/same_parameter_bspline.h"

namespace zilkmil {
namespace occt {
namespace {

// Moves 2D curves between a surface's parameter plane and 3D space at z = 0, and cuts them to
// finite ranges. Going out, a curve is given finite ends, made a B-spline by SameParameterBSpline,
// then lifted pole by pole; coming back, the z of each pole is dropped. Both directions copy
// knots, multiplicities, weights, degree and periodicity unchanged, which is what keeps a point at
// the same parameter. Results are assigned only on success, so a returned error status leaves the
// output argument as it was.
Handle(Geom_BSplineCurve) Lift(const Handle(Geom2d_BSplineCurve) & c) {
  TColgp_Array1OfPnt poles(1, c->NbPoles());
  for (int i = 1; i <= c->NbPoles(); ++i) poles(i) = gp_Pnt(c->Pole(i).X(), c->Pole(i).Y(), 0.0);
  TColStd_Array1OfReal knots(1, c->NbKnots());
  TColStd_Array1OfInteger mults(1, c->NbKnots());
  c->Knots(knots);
  c->Multiplicities(mults);
  if (c->IsRational()) {
    TColStd_Array1OfReal weights(1, c->NbPoles());
    c->Weights(weights);
    return new Geom_BSplineCurve(poles, weights, knots, mults, c->Degree(), c->IsPeriodic());
  }
  return new Geom_BSplineCurve(poles, knots, mults, c->Degree(), c->IsPeriodic());
}

}  // namespace

// One infinite end is enough to make it unbounded, and a null curve counts as unbounded too.
bool PCurveIsBounded(const PCurveGeom& pcurve) {
  const Handle(Geom2d_Curve)& c = pcurve.Curve();
  return !c.IsNull() && !Precision::IsInfinite(c->FirstParameter()) &&
         !Precision::IsInfinite(c->LastParameter());
}

Status BoundedPCurve(const PCurveRef& pcurve, double low, double high, PCurveRef& bounded) {
  if (!pcurve || pcurve->Curve().IsNull()) return Status::kBadArgument;
  if (PCurveIsBounded(*pcurve)) {
    bounded = pcurve;
    return Status::kOk;
  }
  // Checked only once the curve is known to be unbounded: a bounded one is handed back whatever
  // the limits are.
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return Status::kBadArgument;
  return Guarded([&]() {
    bounded = PCurveGeom::Make(new Geom2d_TrimmedCurve(pcurve->Curve(), low, high));
    return Status::kOk;
  });
}

Status PCurveOverInterval(const PCurveRef& pcurve, double low, double high, PCurveRef& restricted) {
  if (!pcurve || pcurve->Curve().IsNull()) return Status::kBadArgument;
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return Status::kBadArgument;
  return Guarded([&]() {
    const Handle(Geom2d_Curve)& c = pcurve->Curve();
    double first = low, last = high;
    // A periodic curve can be evaluated at any parameter, so only a non-periodic one is clamped: a
    // curve over [0, 10] asked for [2, 12] gives [2, 10].
    if (!c->IsPeriodic()) {
      first = std::max(low, c->FirstParameter());
      last = std::min(high, c->LastParameter());
    }
    // The slack grows with the size of the parameters, since rounding does too: for [0, 1000] it
    // is 1000 times PConfusion.
    const double tol = Precision::PConfusion() * std::max({1.0, std::abs(low), std::abs(high)});
    // An interval that misses the curve also ends here: [0, 1] asked for [2, 3] gives first = 2,
    // last = 1, and the whole curve comes back with kOk.
    if (!(last > first) || (std::abs(c->FirstParameter() - first) <= tol &&
                            std::abs(c->LastParameter() - last) <= tol)) {
      restricted = pcurve;
      return Status::kOk;
    }
    restricted = PCurveGeom::Make(new Geom2d_TrimmedCurve(c, first, last));
    return Status::kOk;
  });
}

Status PlanarCurveOfPCurve(const PCurveGeom& pcurve, double low, double high, double tolerance,
                           CurveRef& planar) {
  if (pcurve.Curve().IsNull() || !(tolerance > 0.0)) return Status::kBadArgument;
  return Guarded([&]() {
    Handle(Geom2d_Curve) c = pcurve.Curve();
    double first = c->FirstParameter(), last = c->LastParameter();
    // One infinite end replaces both ends by low and high, not just the infinite one.
    if (Precision::IsInfinite(first) || Precision::IsInfinite(last)) {
      if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return Status::kBadArgument;
      first = low;
      last = high;
    }
    // A full circle has finite ends but is no Geom2d_BoundedCurve, so it is trimmed to its own
    // range; a B-spline passes through untouched.
    if (!c->IsKind(STANDARD_TYPE(Geom2d_BoundedCurve)) || c->FirstParameter() != first ||
        c->LastParameter() != last)
      c = new Geom2d_TrimmedCurve(c, first, last);
    Handle(Geom2d_BSplineCurve) spline;
    if (Status st = SameParameterBSpline(c, tolerance, spline); st != Status::kOk) return st;
    planar = CurveGeom::Make(Lift(spline));
    return Status::kOk;
  });
}

Status PCurveOfPlanarCurve(const CurveGeom& curve, double tolerance, PCurveRef& pcurve) {
  const Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve.Curve());
  // Only a B-spline itself is accepted; a trimmed curve fails the cast even when its basis is one.
  if (c.IsNull()) return Status::kUnsupported;
  return Guarded([&]() {
    TColgp_Array1OfPnt2d poles(1, c->NbPoles());
    for (int i = 1; i <= c->NbPoles(); ++i) {
      const gp_Pnt p = c->Pole(i);
      // Written as a negated comparison so that a NaN height is refused as well.
      if (!(std::fabs(p.Z()) <= tolerance)) return Status::kUnsupported;
      poles(i) = gp_Pnt2d(p.X(), p.Y());
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    TColStd_Array1OfInteger mults(1, c->NbKnots());
    c->Knots(knots);
    c->Multiplicities(mults);
    Handle(Geom2d_BSplineCurve) made;
    // The weights must go along: the same poles without them would describe a different curve.
    if (c->IsRational()) {
      TColStd_Array1OfReal weights(1, c->NbPoles());
      c->Weights(weights);
      made = new Geom2d_BSplineCurve(poles, weights, knots, mults, c->Degree(), c->IsPeriodic());
    } else {
      made = new Geom2d_BSplineCurve(poles, knots, mults, c->Degree(), c->IsPeriodic());
    }
    pcurve = PCurveGeom::Make(made);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
