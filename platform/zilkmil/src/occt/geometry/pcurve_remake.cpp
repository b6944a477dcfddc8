// A coedge's pcurve carried over to the new surface of its face.
#include "occt/geometry/pcurve_remake.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Vec2d.hxx>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/shape_convert_deviation.h"
#include "occt/convert/shape_convert_projection.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// The shift along one parameter that brings `got` nearest to `want`: whole periods of a periodic
// direction, or the width of a closed one (a seam's two sides).
double Shift(double want, double got, bool periodic, double period, bool closed, double low,
             double high) {
  if (periodic && period > 0.0) return std::round((want - got) / period) * period;
  if (!closed) return 0.0;
  const double width = high - low;
  double best = 0.0;
  for (double candidate : {-width, width}) {
    if (std::abs(want - (got + candidate)) < std::abs(want - (got + best))) best = candidate;
  }
  return best;
}

// Samples along an iso-line pcurve, more of them until the fit holds.
constexpr int kIsoSamples[] = {33, 129, 513};

// An old pcurve that runs along an iso line of its surface (u or v constant): `along_u` true when
// u varies (v constant).
bool IsIsoLine(const Handle(Geom2d_Curve) & pcurve, bool& along_u) {
  Handle(Geom2d_Curve) basis = pcurve;
  if (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(basis); !t.IsNull()) basis = t->BasisCurve();
  const auto line = Handle(Geom2d_Line)::DownCast(basis);
  if (line.IsNull()) return false;
  const gp_Dir2d d = line->Direction();
  if (std::abs(d.Y()) <= 1e-12) {
    along_u = true;
    return true;
  }
  if (std::abs(d.X()) <= 1e-12) {
    along_u = false;
    return true;
  }
  return false;
}

// The new surface's elementary forms map iso lines to iso lines (u' of u alone, v' of v alone), at
// another pace along them: the pcurve keeps its line (moved to where the curve's middle lies) and
// its points along the line are found on the new surface's iso curve, point by point along the
// edge, then interpolated with the curve's parameters. Null when the curve leaves the iso curve.
Handle(Geom2d_Curve) IsoLinePCurve(const Handle(Geom_Curve) & curve, double first, double last,
                                   const Handle(Geom2d_Curve) & old, bool along_u,
                                   const Handle(Geom_Surface) & surface, int samples) {
  const double mid = 0.5 * (first + last);
  const gp_Pnt2d old_mid = old->Value(mid);
  // The line's constant parameter on the new surface: the curve's middle projected.
  double fixed = along_u ? old_mid.Y() : old_mid.X();
  {
    const Handle(Geom_Curve) across =
        along_u ? surface->UIso(old_mid.X()) : surface->VIso(old_mid.Y());
    GeomAPI_ProjectPointOnCurve on(curve->Value(mid), across);
    if (on.NbPoints() > 0 && on.LowerDistance() <= Precision::Confusion())
      fixed = on.LowerDistanceParameter();
    // On a seam the projection lands on either side: the side the old pcurve ran on.
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    const double want = along_u ? old_mid.Y() : old_mid.X();
    fixed += along_u ? Shift(want, fixed, surface->IsVPeriodic(),
                             surface->IsVPeriodic() ? surface->VPeriod() : 0.0,
                             surface->IsVClosed(), v0, v1)
                     : Shift(want, fixed, surface->IsUPeriodic(),
                             surface->IsUPeriodic() ? surface->UPeriod() : 0.0,
                             surface->IsUClosed(), u0, u1);
  }
  const Handle(Geom_Curve) iso = along_u ? surface->VIso(fixed) : surface->UIso(fixed);
  const bool periodic = iso->IsPeriodic();
  const double period = periodic ? iso->Period() : 0.0;
  Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, samples);
  Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, samples);
  double previous = 0.0;
  for (int k = 1; k <= samples; ++k) {
    const double t = first + (last - first) * (k - 1) / (samples - 1);
    const gp_Pnt2d guess_uv = old->Value(t);
    const double guess = k == 1 ? (along_u ? guess_uv.X() : guess_uv.Y()) : previous;
    GeomAPI_ProjectPointOnCurve on(curve->Value(t), iso);
    if (on.NbPoints() == 0 || on.LowerDistance() > 1e3 * Precision::Confusion())
      return Handle(Geom2d_Curve)();
    // Of the nearest points, the one nearest the guess, moved by whole periods towards it.
    double w = on.LowerDistanceParameter();
    for (int i = 1; i <= on.NbPoints(); ++i) {
      if (on.Distance(i) > on.LowerDistance() + Precision::Confusion()) continue;
      if (std::abs(on.Parameter(i) - guess) < std::abs(w - guess)) w = on.Parameter(i);
    }
    if (periodic) w += std::round((guess - w) / period) * period;
    previous = w;
    points->SetValue(k, along_u ? gp_Pnt2d(w, fixed) : gp_Pnt2d(fixed, w));
    params->SetValue(k, t);
  }
  Geom2dAPI_Interpolate fit(points, params, Standard_False, Precision::PConfusion());
  fit.Perform();
  return fit.IsDone() ? Handle(Geom2d_Curve)(fit.Curve()) : Handle(Geom2d_Curve)();
}

}  // namespace

bool SamePointsOnBoth(const PCurveRef& pcurve, const SurfaceRef& old_surface,
                      const SurfaceRef& surface, double tolerance) {
  if (!pcurve || !old_surface || !surface) return false;
  bool same = false;
  const Status st = Guarded([&]() {
    const Handle(Geom2d_Curve)& c = pcurve->Curve();
    const double low = c->FirstParameter(), high = c->LastParameter();
    if (Precision::IsInfinite(low) || Precision::IsInfinite(high)) return Status::kOk;
    constexpr int kSamples = 16;
    for (int k = 0; k <= kSamples; ++k) {
      const gp_Pnt2d uv = c->Value(low + (high - low) * k / kSamples);
      if (old_surface->Surface()
              ->Value(uv.X(), uv.Y())
              .Distance(surface->Surface()->Value(uv.X(), uv.Y())) > tolerance) {
        return Status::kOk;
      }
    }
    same = true;
    return Status::kOk;
  });
  return st == Status::kOk && same;
}

bool EdgeCurveRange(const BodyData& body, int edge, double& first, double& last) {
  const EdgeData& e = body.edges[static_cast<size_t>(edge)];
  if (!e.curve) return false;
  if (e.has_params) {
    first = e.curve_forward ? e.t_start : e.t_end;
    last = e.curve_forward ? e.t_end : e.t_start;
    return last > first;
  }
  bool found = false;
  const Status st = Guarded([&]() {
    const Handle(Geom_Curve)& c = e.curve->Curve();
    const int v_first = e.curve_forward ? e.start : e.end;
    const int v_last = e.curve_forward ? e.end : e.start;
    if (v_first < 0 || v_last < 0) {
      first = c->FirstParameter();
      last = c->LastParameter();
    } else {
      if (!ProjectOnCurve(e.curve, body.vertices[static_cast<size_t>(v_first)].point, first))
        return Status::kNoSolution;
      if (v_first == v_last) {
        if (!c->IsPeriodic()) return Status::kUnsupported;
        last = first + c->Period();
      } else {
        if (!ProjectOnCurve(e.curve, body.vertices[static_cast<size_t>(v_last)].point, last))
          return Status::kNoSolution;
        if (c->IsPeriodic()) {
          while (last <= first) last += c->Period();
        }
      }
    }
    found = !Precision::IsInfinite(first) && !Precision::IsInfinite(last) && last > first;
    return Status::kOk;
  });
  return st == Status::kOk && found;
}

Status RemakePCurve(const CurveRef& curve, double first, double last, const PCurveRef& old,
                    const SurfaceRef& surface, double tolerance, double limit, PCurveRef& out,
                    double& deviation) {
  if (!curve || !surface || !std::isfinite(first) || !std::isfinite(last) || !(last > first) ||
      !(tolerance > 0.0)) {
    return Status::kBadArgument;
  }
  return Guarded([&]() {
    if (old) {
      const double d = PCurveDeviation(old, curve, surface, first, last);
      if (d <= tolerance) {
        out = old;
        deviation = d;
        return Status::kOk;
      }
    }
    const Handle(Geom_Surface)& s = surface->Surface();
    bool along_u = false;
    if (old && IsIsoLine(old->Curve(), along_u)) {
      PCurveRef fitted;
      double fitted_deviation = 0.0;
      for (int samples : kIsoSamples) {
        const Handle(Geom2d_Curve) iso =
            IsoLinePCurve(curve->Curve(), first, last, old->Curve(), along_u, s, samples);
        if (iso.IsNull()) break;
        fitted = PCurveGeom::Make(iso);
        fitted_deviation = PCurveDeviation(fitted, curve, surface, first, last);
        if (fitted_deviation <= tolerance) break;
      }
      if (fitted && fitted_deviation <= std::max(tolerance, limit)) {
        out = fitted;
        deviation = fitted_deviation;
        return Status::kOk;
      }
    }
    Standard_Real reached = tolerance;
    Handle(Geom2d_Curve) made = GeomProjLib::Curve2d(curve->Curve(), first, last, s, reached);
    if (made.IsNull()) return Status::kNoSolution;
    if (old) {
      double u0, u1, v0, v1;
      s->Bounds(u0, u1, v0, v1);
      const double mid = 0.5 * (first + last);
      const gp_Pnt2d want = old->Curve()->Value(mid);
      const gp_Pnt2d got = made->Value(mid);
      const double du = Shift(want.X(), got.X(), s->IsUPeriodic(),
                              s->IsUPeriodic() ? s->UPeriod() : 0.0, s->IsUClosed(), u0, u1);
      const double dv = Shift(want.Y(), got.Y(), s->IsVPeriodic(),
                              s->IsVPeriodic() ? s->VPeriod() : 0.0, s->IsVClosed(), v0, v1);
      if (du != 0.0 || dv != 0.0) made->Translate(gp_Vec2d(du, dv));
    }
    const PCurveRef held = PCurveGeom::Make(made);
    deviation = PCurveDeviation(held, curve, surface, first, last);
    // The projection is an approximation: the edge takes what it reaches, up to `limit`.
    if (deviation > std::max(tolerance, limit)) return Status::kToleranceNotMet;
    out = held;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
