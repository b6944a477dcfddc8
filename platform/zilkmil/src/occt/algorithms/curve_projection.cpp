// Sampled projection of a 3D curve onto a surface: local point projections followed along the
// curve, interpolated, and refined where the interpolation strays between them.
#include "occt/algorithms/curve_projection.h"

#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>

namespace zilkmil {
namespace occt {
namespace {

// Feet of points on a surface: found from a start point; where that finds none, or stops on the
// surface's boundary, searched over the whole surface too and the nearer one taken (moved by
// whole periods to the start's side on a periodic surface).
class Feet {
 public:
  explicit Feet(const Handle(Geom_Surface) & surface) : surface_(surface), adaptor_(surface) {
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    surface->Bounds(u0, u1, v0, v1);
    global_.Init(surface, u0, u1, v0, v1);
    u0_ = u0;
    u1_ = u1;
    v0_ = v0;
    v1_ = v1;
  }

  // The foot of `p` searched from `start`; `start` itself when none was found.
  gp_Pnt2d Of(const gp_Pnt& p, const gp_Pnt2d& start) {
    gp_Pnt2d at = start;
    double best = p.Distance(surface_->Value(start.X(), start.Y()));
    Extrema_GenLocateExtPS locate(adaptor_);
    locate.Perform(p, start.X(), start.Y(), Standard_False);
    if (!locate.IsDone()) locate.Perform(p, start.X(), start.Y(), Standard_True);
    bool inside = false;
    if (locate.IsDone()) {
      double u = 0.0, v = 0.0;
      locate.Point().Parameter(u, v);
      const double d = p.Distance(surface_->Value(u, v));
      if (d < best) {
        best = d;
        at.SetCoord(u, v);
        inside = Inside(u, u0_, u1_, surface_->IsUPeriodic()) &&
                 Inside(v, v0_, v1_, surface_->IsVPeriodic());
      }
    }
    if (inside) return at;
    global_.Perform(p);
    if (global_.IsDone() && global_.NbPoints() > 0 && global_.LowerDistance() < best) {
      double u = 0.0, v = 0.0;
      global_.LowerDistanceParameters(u, v);
      if (surface_->IsUPeriodic()) u = Near(u, start.X(), surface_->UPeriod());
      if (surface_->IsVPeriodic()) v = Near(v, start.Y(), surface_->VPeriod());
      at.SetCoord(u, v);
    }
    return at;
  }

 private:
  static bool Inside(double x, double low, double high, bool periodic) {
    const double margin = 1e-9 * std::max(1.0, high - low);
    return periodic || (x > low + margin && x < high - margin);
  }

  static double Near(double x, double to, double period) {
    return x + period * std::round((to - x) / period);
  }

  Handle(Geom_Surface) surface_;
  GeomAdaptor_Surface adaptor_;
  GeomAPI_ProjectPointOnSurf global_;
  double u0_ = 0.0, u1_ = 0.0, v0_ = 0.0, v1_ = 0.0;
};

// True when the 2D B-spline leaves [u0, u1] (with clamp_u) or [v0, v1] (with clamp_v) somewhere,
// judged at points spread over every knot span: its poles may lie outside while the curve keeps
// inside (a curve bending close to the boundary).
bool LeavesRange(const Handle(Geom2d_BSplineCurve) & spline, bool clamp_u, double u0, double u1,
                 bool clamp_v, double v0, double v1) {
  constexpr int kPerSpan = 16;
  for (int k = spline->FirstUKnotIndex(); k < spline->LastUKnotIndex(); ++k) {
    const double a = spline->Knot(k), b = spline->Knot(k + 1);
    for (int i = 0; i <= kPerSpan; ++i) {
      const gp_Pnt2d p = spline->Value(a + (b - a) * i / kPerSpan);
      if ((clamp_u && (p.X() < u0 || p.X() > u1)) || (clamp_v && (p.Y() < v0 || p.Y() > v1)))
        return true;
    }
  }
  return false;
}

}  // namespace

// A 2D B-spline can overshoot the replacement surface's parameter range by a rounding
// error where its edge runs along the surface's boundary, and the surface is not defined there:
// its poles are brought into the range (the curve lies in their hull, so it follows them in).
// A curve keeping inside the range stays as it is, wherever its poles lie: moving them would
// move the curve.
Handle(Geom2d_Curve)
    CurveWithinBounds(const Handle(Geom2d_Curve) & c2d, const Handle(Geom_Surface) & surface) {
  const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c2d);
  if (spline.IsNull()) return c2d;
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  surface->Bounds(u0, u1, v0, v1);
  const bool clamp_u =
      !surface->IsUPeriodic() && !Precision::IsInfinite(u0) && !Precision::IsInfinite(u1);
  const bool clamp_v =
      !surface->IsVPeriodic() && !Precision::IsInfinite(v0) && !Precision::IsInfinite(v1);
  if (!LeavesRange(spline, clamp_u, u0, u1, clamp_v, v0, v1)) return c2d;
  Handle(Geom2d_BSplineCurve) inside;
  for (int i = 1; i <= spline->NbPoles(); ++i) {
    const gp_Pnt2d p = spline->Pole(i);
    const double u = clamp_u ? std::min(std::max(p.X(), u0), u1) : p.X();
    const double v = clamp_v ? std::min(std::max(p.Y(), v0), v1) : p.Y();
    if (u == p.X() && v == p.Y()) continue;
    if (inside.IsNull()) inside = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
    inside->SetPole(i, gp_Pnt2d(u, v));
  }
  return inside.IsNull() ? c2d : Handle(Geom2d_Curve)(inside);
}

double ProjectionExcess(const Handle(Geom_Curve) & curve, double first, double last,
                        const Handle(Geom_Surface) & surface, const Handle(Geom2d_Curve) & c2d,
                        int samples, double& apart) {
  apart = 0.0;
  if (curve.IsNull() || surface.IsNull() || c2d.IsNull() || samples < 2) return -1.0;
  Feet feet(surface);
  double excess = 0.0;
  try {
    for (int i = 0; i < samples; ++i) {
      const double t = first + (last - first) * i / (samples - 1);
      const gp_Pnt p = curve->Value(t);
      const gp_Pnt2d uv = c2d->Value(t);
      const double gap = p.Distance(surface->Value(uv.X(), uv.Y()));
      const gp_Pnt2d foot = feet.Of(p, uv);
      const double own = p.Distance(surface->Value(foot.X(), foot.Y()));
      apart = std::max(apart, gap);
      excess = std::max(excess, gap - std::min(own, gap));
    }
  } catch (const Standard_Failure&) {
    return -1.0;
  }
  return excess;
}

Handle(Geom2d_Curve) ProjectBySamples(const Handle(Geom_Curve) & curve, double first, double last,
                                      const Handle(Geom_Surface) & surface,
                                      const Handle(Geom2d_Curve) & guess, double tolerance) {
  if (curve.IsNull() || surface.IsNull() || !(last > first)) return Handle(Geom2d_Curve)();
  Feet feet(surface);
  gp_Pnt2d previous;
  if (guess.IsNull()) {
    GeomAPI_ProjectPointOnSurf start(curve->Value(first), surface);
    if (!start.IsDone() || start.NbPoints() == 0) return Handle(Geom2d_Curve)();
    double u = 0.0, v = 0.0;
    start.LowerDistanceParameters(u, v);
    previous.SetCoord(u, v);
  }
  const double wanted = std::max(tolerance, Precision::Confusion());
  Handle(Geom2d_Curve) best;
  double best_excess = 0.0;
  for (int segments = 16; segments <= 1024; segments *= 2) {
    // A round the engine refuses (points of the curve landing on one another: the curve runs
    // into the surface rather than along it) makes no curve; the others still count.
    try {
      const Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, segments + 1);
      const Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, segments + 1);
      gp_Pnt2d from = previous;
      for (int i = 0; i <= segments; ++i) {
        const double t = i == segments ? last : first + (last - first) * i / segments;
        const gp_Pnt2d start = guess.IsNull() ? from : guess->Value(t);
        from = feet.Of(curve->Value(t), start);
        points->SetValue(i + 1, from);
        params->SetValue(i + 1, t);
      }
      Geom2dAPI_Interpolate interpolate(points, params, Standard_False, Precision::PConfusion());
      interpolate.Perform();
      if (!interpolate.IsDone()) continue;
      const Handle(Geom2d_Curve) made = CurveWithinBounds(interpolate.Curve(), surface);
      double apart = 0.0;
      // The points between the interpolated ones and those points themselves.
      const double excess =
          ProjectionExcess(curve, first, last, surface, made, 2 * segments + 1, apart);
      if (excess < 0.0) continue;
      if (best.IsNull() || excess < best_excess) {
        best = made;
        best_excess = excess;
      }
      if (excess <= wanted) break;
    } catch (const Standard_Failure&) {
      continue;
    }
  }
  return best;
}

}  // namespace occt
}  // namespace zilkmil
