// How far a projected pcurve strays from its curve, and pcurves made by point inversion.
#include "occt/geometry/pcurve_projection.h"

#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "occt/convert/point3.h"
#include "occt/geometry/blend_surface.h"
#include "occt/geometry/kept_surface_projector.h"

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

// Whether the point of the surface at (u, v) sits at a pole in one parameter (u when along_u):
// the iso through it along that parameter keeps within `tolerance` of it over the surface's whole
// range (a finite one), so that the parameter says nothing of where the point is and an inversion
// answers any value of it.
bool AtPole(const Handle(Geom_Surface) & s, double u, double v, bool along_u, double low,
            double high, double tolerance) {
  if (Precision::IsInfinite(low) || Precision::IsInfinite(high)) return false;
  gp_Pnt at;
  gp_Vec du, dv;
  s->D1(u, v, at, du, dv);
  // Cheap first: an iso that moves faster than the tolerance across the range is no pole.
  if ((along_u ? du : dv).Magnitude() * (high - low) > tolerance) return false;
  constexpr int kIsoSamples = 8;
  for (int i = 0; i <= kIsoSamples; ++i) {
    const double w = low + (high - low) * i / kIsoSamples;
    if (at.Distance(along_u ? s->Value(w, v) : s->Value(u, w)) > tolerance) return false;
  }
  return true;
}

// Makes one parameter of the inverted points (`coordinate`, 0 for u) run on along the curve. On a
// periodic or closed surface (`period` above 0) each point off a pole is carried by whole periods
// to the value nearest the previous one's, so that the pcurve crosses the seam without a jump. The
// points at a pole, where the parameter says nothing, take it from their neighbours: interpolated
// between the nearest points off the pole on either side, extrapolated from the two nearest on one
// side at an end of the curve, so that the pcurve runs into the pole the way it runs near it.
void ContinuousParameter(std::vector<gp_Pnt2d>& uv, const std::vector<double>& t,
                         const std::vector<bool>& pole, int coordinate, double period) {
  const int n = static_cast<int>(uv.size());
  auto value = [&](int i) { return uv[i].Coord(coordinate + 1); };
  std::vector<int> off;
  for (int i = 0; i < n; ++i) {
    if (pole[i]) continue;
    if (period > 0.0 && !off.empty())
      uv[i].SetCoord(coordinate + 1, Unwrapped(value(i), value(off.back()), period));
    off.push_back(i);
  }
  if (off.empty() || static_cast<int>(off.size()) == n) return;
  // The straight line through two points off the pole, at t[i].
  auto along = [&](int a, int b, int i) {
    return value(a) + (value(b) - value(a)) * (t[i] - t[a]) / (t[b] - t[a]);
  };
  size_t next = 0;  // the first point off the pole after i
  for (int i = 0; i < n; ++i) {
    while (next < off.size() && off[next] <= i) ++next;
    if (!pole[i]) continue;
    double filled;
    if (next > 0 && next < off.size())
      filled = along(off[next - 1], off[next], i);
    else if (next == 0)
      filled = off.size() > 1 ? along(off[0], off[1], i) : value(off[0]);
    else
      filled = off.size() > 1 ? along(off[off.size() - 2], off.back(), i) : value(off.back());
    uv[i].SetCoord(coordinate + 1, filled);
  }
}

// The span of one parameter (u when along_u) that brings a point of the surface back onto
// itself: the period of a periodic surface, the whole range of one closed without being periodic
// (a B-spline whose first and last rows of poles coincide); 0 when it is neither.
double ClosingPeriod(const Handle(Geom_Surface) & s, bool along_u) {
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  if (along_u) return s->IsUPeriodic() ? s->UPeriod() : s->IsUClosed() ? u1 - u0 : 0.0;
  return s->IsVPeriodic() ? s->VPeriod() : s->IsVClosed() ? v1 - v0 : 0.0;
}

// On a surface closed without being periodic the points made continuous across its seam may run
// past an end of its range by a period: the whole run is moved back by a period when that brings
// it inside. A run that crosses the seam fits neither way and is left as it is.
void IntoClosedRange(std::vector<gp_Pnt2d>& uv, int coordinate, double low, double high,
                     double period) {
  if (!(period > 0.0) || uv.empty()) return;
  double least = uv[0].Coord(coordinate + 1), most = least;
  for (const gp_Pnt2d& p : uv) {
    least = std::min(least, p.Coord(coordinate + 1));
    most = std::max(most, p.Coord(coordinate + 1));
  }
  const double margin = Precision::PConfusion() * std::max(1.0, period);
  double shift = 0.0;
  if (most > high + margin && least - period >= low - margin) shift = -period;
  if (least < low - margin && most + period <= high + margin) shift = period;
  if (shift == 0.0) return;
  for (gp_Pnt2d& p : uv) p.SetCoord(coordinate + 1, p.Coord(coordinate + 1) + shift);
}

// What the projector answered for one point of a curve.
struct InvertedPoint {
  bool asked = false;
  bool found = false;
  double u = 0.0;
  double v = 0.0;
  double distance = 0.0;
};

// The projector's answers for the points of one curve's range on one surface, on the finest
// spacing the inversion takes (a coarser spacing's points are among them, at the same parameters
// to the bit: the spacings are powers of two apart). A pcurve asked again at another tolerance,
// and every doubling of the intervals, inverts the same points; the first answer for a point is
// kept (a foot on the point, or the projector's nearest). The curve and the surface are held, so
// that their addresses name them.
struct InvertedCurve {
  Handle(Geom_Curve) curve;
  Handle(Geom_Surface) surface;
  double low = 0.0;
  double high = 0.0;
  std::vector<InvertedPoint> points;
};

// The last curves inverted, the most recent last: a face's edges are projected one after the other,
// each over the sweep of tolerances.
constexpr std::size_t kKeptInvertedCurves = 4;
thread_local std::vector<InvertedCurve> inverted_curves;

std::vector<InvertedPoint>& InvertedPointsOf(const Handle(Geom_Curve) & c,
                                             const Handle(Geom_Surface) & s, double low,
                                             double high) {
  for (std::size_t i = 0; i < inverted_curves.size(); ++i) {
    InvertedCurve& kept = inverted_curves[i];
    if (kept.curve != c || kept.surface != s || kept.low != low || kept.high != high) continue;
    if (i + 1 != inverted_curves.size()) {
      InvertedCurve found = std::move(kept);
      inverted_curves.erase(inverted_curves.begin() + static_cast<std::ptrdiff_t>(i));
      inverted_curves.push_back(std::move(found));
    }
    return inverted_curves.back().points;
  }
  if (inverted_curves.size() >= kKeptInvertedCurves) inverted_curves.erase(inverted_curves.begin());
  inverted_curves.push_back(
      {c, s, low, high, std::vector<InvertedPoint>(kMostInversionIntervals + 1)});
  return inverted_curves.back().points;
}

// The distance from `p` to the surface within its range (a finite one), given what the projector
// said of `p` (`answer`, the nearest of the feet it found inside the range): the nearest of that
// foot and of the nearest points of the range's four boundary isos, where the nearest point of
// the surface within the range lies when it is no foot inside.
double DistanceWithinRange(const Handle(Geom_Surface) & s, const gp_Pnt& p,
                           const InvertedPoint& answer) {
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  double nearest = answer.found ? answer.distance : Precision::Infinite();
  auto boundary = [&](const Handle(Geom_Curve) & iso, double low, double high) {
    nearest = std::min({nearest, p.Distance(iso->Value(low)), p.Distance(iso->Value(high))});
    GeomAPI_ProjectPointOnCurve onto(p, iso, low, high);
    if (onto.NbPoints() > 0) nearest = std::min(nearest, onto.LowerDistance());
  };
  boundary(s->UIso(u0), v0, v1);
  boundary(s->UIso(u1), v0, v1);
  boundary(s->VIso(v0), u0, u1);
  boundary(s->VIso(v1), u0, u1);
  return nearest;
}

}  // namespace

Status ProjectionGap(const CurveGeom& curve, const Handle(Geom2d_Curve) & c2d, double low,
                     double high, const SurfaceGeom& surface, double& gap, double* worst_at) {
  if (c2d.IsNull() || !(high > low)) return Status::kBadArgument;
  const Handle(Geom_Curve)& c = curve.Curve();
  const Handle(Geom_Surface)& s = surface.Surface();
  const int samples = std::clamp(kGapSamplesPerKnot * (KnotCount(c) + KnotCount(c2d)),
                                 kLeastGapSamples, kMostGapSamples);
  double worst = 0.0, worst_t = low;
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
    const double distance = c->Value(t).Distance(on);
    if (distance > worst) worst = distance, worst_t = t;
  }
  gap = worst;
  if (worst_at != nullptr) *worst_at = worst_t;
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
  // A bounded surface takes the projector kept for it (set up once, shared with every curve and
  // point projected onto it); an unbounded one (analytic) is set up point by point.
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  const bool bounded = !Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) &&
                       !Precision::IsInfinite(v0) && !Precision::IsInfinite(v1);
  GeomAPI_ProjectPointOnSurf unbounded;
  const std::shared_ptr<GeomAPI_ProjectPointOnSurf> kept =
      bounded ? KeptSurfaceProjector(s) : nullptr;
  GeomAPI_ProjectPointOnSurf& inverter = bounded ? *kept : unbounded;
  Handle(ShapeAnalysis_Surface) healing;  // made when the projector first misses
  // Along a curve that lies on the surface a neighbouring point's foot is a start near enough for
  // a local search, far cheaper than the projector's search of its whole grid; what the search
  // finds is taken only where it lies on the point (within the confusion tolerance), the foot the
  // projector would find.
  const GeomAdaptor_Surface adapted(s, u0, u1, v0, v1);
  Extrema_GenLocateExtPS local(adapted);
  auto locally = [&](const gp_Pnt& p, const InvertedPoint* near, InvertedPoint& answer) {
    if (near == nullptr || !near->found || !(near->distance <= Precision::Confusion())) return;
    local.Perform(p, near->u, near->v);
    if (!local.IsDone() || !(local.SquareDistance() <= Precision::SquareConfusion())) return;
    local.Point().Parameter(answer.u, answer.v);
    answer.distance = std::sqrt(local.SquareDistance());
    answer.found = answer.asked = true;
  };
  // The foot of the curve's point at t, asked of the projector once (`answer` keeps what it
  // said; `near`, when given, is a neighbour's answer to start a local search from).
  // kToleranceNotMet when the point lies farther than the tolerance from the surface
  // (`off_surface` then), kNoSolution when no foot is found.
  auto foot_of = [&](double t, InvertedPoint& answer, double& u, double& v,
                     const InvertedPoint* near) {
    if (!answer.asked && bounded) locally(c->Value(t), near, answer);
    if (!answer.asked) {
      if (bounded) {
        try {
          inverter.Perform(c->Value(t));
        } catch (...) {
          DropSurfaceProjector(s);  // a projection that threw may leave it half set up
          throw;
        }
      } else {
        inverter.Init(c->Value(t), s, Precision::Confusion());
      }
      answer.found = inverter.IsDone() && inverter.NbPoints() > 0;
      if (answer.found) {
        inverter.LowerDistanceParameters(answer.u, answer.v);
        answer.distance = inverter.LowerDistance();
      }
      answer.asked = true;
    }
    const bool found = answer.found;
    if (found) u = answer.u, v = answer.v;
    if (found && answer.distance <= tolerance) return Status::kOk;
    // The projector looks for extrema inside the surface's range and may miss a foot on its
    // boundary (a seam of a surface closed without being periodic): the healing's inversion,
    // which looks at the boundary too, has the last word.
    if (!bounded) {
      if (!found) return Status::kNoSolution;
      off_surface = true;
      return Status::kToleranceNotMet;
    }
    if (healing.IsNull()) healing = new ShapeAnalysis_Surface(s);
    const gp_Pnt2d foot = healing->ValueOfUV(c->Value(t), tolerance);
    if (!(healing->Gap() <= tolerance)) {
      off_surface = found || healing->Gap() > tolerance;
      return off_surface ? Status::kToleranceNotMet : Status::kNoSolution;
    }
    u = foot.X(), v = foot.Y();
    return Status::kOk;
  };
  std::vector<InvertedPoint>& answers = InvertedPointsOf(c, s, low, high);
  double previous_gap = 0.0;
  for (int intervals = kFirstInversionIntervals; intervals <= kMostInversionIntervals;
       intervals *= 2) {
    Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, intervals + 1);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, intervals + 1);
    std::vector<gp_Pnt2d> feet(intervals + 1);
    std::vector<double> ts(intervals + 1);
    std::vector<bool> u_pole(intervals + 1), v_pole(intervals + 1);
    const int spacing = kMostInversionIntervals / intervals;
    for (int i = 0; i <= intervals; ++i) {
      const double t = low + (high - low) * i / intervals;
      InvertedPoint& answer = answers[static_cast<std::size_t>(i * spacing)];
      double u = 0.0, v = 0.0;
      const InvertedPoint* near =
          i > 0 ? &answers[static_cast<std::size_t>((i - 1) * spacing)] : nullptr;
      if (Status st = foot_of(t, answer, u, v, near); st != Status::kOk) return st;
      feet[i].SetCoord(u, v);
      ts[i] = t;
      // At a pole the inversion's value of the collapsed parameter is arbitrary (often the
      // range's other end): taken as it comes, the pcurve would swing across the surface there.
      u_pole[i] = AtPole(s, u, v, true, u0, u1, tolerance);
      v_pole[i] = AtPole(s, u, v, false, v0, v1, tolerance);
    }
    ContinuousParameter(feet, ts, u_pole, 0, ClosingPeriod(s, true));
    ContinuousParameter(feet, ts, v_pole, 1, ClosingPeriod(s, false));
    if (!s->IsUPeriodic() && bounded) IntoClosedRange(feet, 0, u0, u1, ClosingPeriod(s, true));
    if (!s->IsVPeriodic() && bounded) IntoClosedRange(feet, 1, v0, v1, ClosingPeriod(s, false));
    for (int i = 0; i <= intervals; ++i) {
      double u = feet[i].X(), v = feet[i].Y();
      // A value from the neighbours may run past a bounded range's end; the surface ends there.
      if (!s->IsUPeriodic() && bounded) u = std::clamp(u, u0, u1);
      if (!s->IsVPeriodic() && bounded) v = std::clamp(v, v0, v1);
      points->SetValue(i + 1, gp_Pnt2d(u, v));
      params->SetValue(i + 1, ts[i]);
    }
    Geom2dAPI_Interpolate interpolate(points, params, false, Precision::PConfusion());
    interpolate.Perform();
    if (!interpolate.IsDone()) return Status::kAlgorithmFailed;
    const Handle(Geom2d_Curve) made = Handle(Geom2d_Curve)(interpolate.Curve());
    double gap = 0.0, worst_at = low;
    if (Status st = ProjectionGap(curve, made, low, high, surface, gap, &worst_at);
        st != Status::kOk)
      return st;
    if (gap <= tolerance) {
      c2d = made;
      return Status::kOk;
    }
    // Where the pcurve strays most the curve itself may lie off the surface (between the points
    // inverted, which all lie on it): then no pcurve keeps within the tolerance, and more points
    // or the engine's projection would only spend time finding that out.
    // The healing's foot there may lie just past an end of the range, on the surface's extension:
    // the pcurve stops at the end, and when the surface within its range comes no nearer than the
    // tolerance no pcurve keeps within it either.
    InvertedPoint worst;
    double u = 0.0, v = 0.0;
    const Status at_worst = foot_of(worst_at, worst, u, v, nullptr);
    if (at_worst == Status::kToleranceNotMet) return at_worst;
    if (at_worst == Status::kOk && bounded && !(worst.found && worst.distance <= tolerance) &&
        DistanceWithinRange(s, c->Value(worst_at), worst) > tolerance) {
      off_surface = true;
      return Status::kToleranceNotMet;
    }
    if (intervals > kFirstInversionIntervals && gap > kLeastGainOfDoubling * previous_gap) break;
    previous_gap = gap;
  }
  return Status::kToleranceNotMet;
}

}  // namespace occt
}  // namespace zilkmil
