// A coedge's pcurve carried over to the new surface of its face.
#include "occt/geometry/pcurve_remake.h"

#include <Geom2d_Curve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Trsf2d.hxx>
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

}  // namespace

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
  if (old) {
    const double d = PCurveDeviation(old, curve, surface, first, last);
    if (d <= tolerance) {
      out = old;
      deviation = d;
      return Status::kOk;
    }
  }
  return Guarded([&]() {
    const Handle(Geom_Surface)& s = surface->Surface();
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
