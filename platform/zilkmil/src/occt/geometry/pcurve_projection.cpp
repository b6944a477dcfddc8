// How far a projected pcurve strays from its curve, and pcurves made by point inversion.
#include "occt/geometry/pcurve_projection.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

#include "occt/convert/point3.h"
#include "occt/geometry/blend_surface.h"

namespace zilkmil {
namespace occt {
namespace {

// Samples of the gap: a few a span of either curve, within bounds.
constexpr int kLeastGapSamples = 32;
constexpr int kGapSamplesPerKnot = 4;
constexpr int kMostGapSamples = 2048;
// Intervals of the inversion: the first count, doubled while the pcurve misses and the doubling
// still pays (a cubic through twice the points misses by a sixteenth where the curve is smooth;
// one that gains less than a quarter is left to the engine's projection).
constexpr int kFirstInversionIntervals = 16;
constexpr int kMostInversionIntervals = 512;
constexpr double kLeastGainOfDoubling = 0.25;

int KnotCount(const Handle(Geom_Curve) & c) {
  const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(c);
  return spline.IsNull() ? 0 : spline->NbKnots();
}

int KnotCount(const Handle(Geom2d_Curve) & c) {
  const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c);
  return spline.IsNull() ? 0 : spline->NbKnots();
}

// The value nearest `previous` among value + k periods.
double Unwrapped(double value, double previous, double period) {
  return value + period * std::round((previous - value) / period);
}

}  // namespace

Status ProjectionGap(const CurveGeom& curve, const Handle(Geom2d_Curve) & c2d, double low,
                     double high, const SurfaceGeom& surface, double& gap) {
  if (c2d.IsNull() || !(high > low)) return Status::kBadArgument;
  const Handle(Geom_Curve)& c = curve.Curve();
  const Handle(Geom_Surface)& s = surface.Surface();
  const int samples = std::clamp(kGapSamplesPerKnot * (KnotCount(c) + KnotCount(c2d)),
                                 kLeastGapSamples, kMostGapSamples);
  double worst = 0.0;
  for (int i = 0; i <= samples; ++i) {
    const double t = low + (high - low) * i / samples;
    const gp_Pnt2d uv = c2d->Value(t);
    gp_Pnt on = s->Value(uv.X(), uv.Y());
    if (const BlendRecord* blend = surface.Blend()) {
      Point3 exact;
      const double u = std::clamp(uv.X(), blend->u_low, blend->u_high);
      if (EvaluateBlend(*blend, u, std::clamp(uv.Y(), 0.0, 1.0), exact) != Status::kOk)
        return Status::kAlgorithmFailed;
      on = ToGpPnt(exact);
    }
    worst = std::max(worst, c->Value(t).Distance(on));
  }
  gap = worst;
  return Status::kOk;
}

Status PCurveByInversion(const CurveGeom& curve, double low, double high,
                         const SurfaceGeom& surface, double tolerance, Handle(Geom2d_Curve) & c2d,
                         bool& off_surface) {
  off_surface = false;
  if (!(high > low) || !(tolerance > 0.0)) return Status::kBadArgument;
  if (surface.IsBlend()) return Status::kNotImplemented;
  const Handle(Geom_Curve)& c = curve.Curve();
  const Handle(Geom_Surface)& s = surface.Surface();
  // A bounded surface is set up once for all points; an unbounded one (analytic) point by point.
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  const bool bounded = !Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) &&
                       !Precision::IsInfinite(v0) && !Precision::IsInfinite(v1);
  GeomAPI_ProjectPointOnSurf inverter;
  if (bounded) inverter.Init(s, u0, u1, v0, v1, Precision::Confusion());
  double previous_gap = 0.0;
  for (int intervals = kFirstInversionIntervals; intervals <= kMostInversionIntervals;
       intervals *= 2) {
    Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, intervals + 1);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, intervals + 1);
    gp_Pnt2d previous;
    for (int i = 0; i <= intervals; ++i) {
      const double t = low + (high - low) * i / intervals;
      if (bounded)
        inverter.Perform(c->Value(t));
      else
        inverter.Init(c->Value(t), s, Precision::Confusion());
      if (!inverter.IsDone() || inverter.NbPoints() == 0) return Status::kNoSolution;
      if (inverter.LowerDistance() > tolerance) {
        off_surface = true;
        return Status::kToleranceNotMet;
      }
      double u = 0.0, v = 0.0;
      inverter.LowerDistanceParameters(u, v);
      if (i > 0) {
        if (s->IsUPeriodic()) u = Unwrapped(u, previous.X(), s->UPeriod());
        if (s->IsVPeriodic()) v = Unwrapped(v, previous.Y(), s->VPeriod());
      }
      previous.SetCoord(u, v);
      points->SetValue(i + 1, previous);
      params->SetValue(i + 1, t);
    }
    Geom2dAPI_Interpolate interpolate(points, params, false, Precision::PConfusion());
    interpolate.Perform();
    if (!interpolate.IsDone()) return Status::kAlgorithmFailed;
    const Handle(Geom2d_Curve) made = Handle(Geom2d_Curve)(interpolate.Curve());
    double gap = 0.0;
    if (Status st = ProjectionGap(curve, made, low, high, surface, gap); st != Status::kOk)
      return st;
    if (gap <= tolerance) {
      c2d = made;
      return Status::kOk;
    }
    if (intervals > kFirstInversionIntervals && gap > kLeastGainOfDoubling * previous_gap) break;
    previous_gap = gap;
  }
  return Status::kToleranceNotMet;
}

}  // namespace occt
}  // namespace zilkmil
