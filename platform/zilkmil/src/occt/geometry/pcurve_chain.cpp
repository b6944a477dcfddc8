// Pcurves of one loop kept in one piece of a periodic surface's parameter plane.
#include "occt/geometry/pcurve_chain.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <cmath>
#include <gp_Vec2d.hxx>

#include "occt/base/guard.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

// Null pcurves and non-finite parameters are refused before evaluation; u and v are written only
// once it succeeds, so on false they keep the caller's values.
bool PCurvePoint(const PCurveRef& pcurve, double t, double& u, double& v) {
  if (!pcurve || !std::isfinite(t)) return false;
  return Guarded([&]() {
           const gp_Pnt2d p = pcurve->Curve()->Value(t);
           u = p.X();
           v = p.Y();
           return Status::kOk;
         }) == Status::kOk;
}

PCurveRef PCurveMovedToMeet(const PCurveRef& pcurve, double t, double u, double v,
                            const SurfaceRef& surface) {
  double pu = 0.0, pv = 0.0;
  if (!surface || !PCurvePoint(pcurve, t, pu, pv)) return pcurve;
  PCurveRef moved = pcurve;
  const Status st = Guarded([&]() {
    const Handle(Geom_Surface)& s = surface->Surface();
    // Rounding picks the whole number of periods: with period 6, u = 11 and pu = 1, 10/6 rounds to
    // 2 and du is 12, leaving 13, two from the target.
    const double du = s->IsUPeriodic() ? std::round((u - pu) / s->UPeriod()) * s->UPeriod() : 0.0;
    const double dv = s->IsVPeriodic() ? std::round((v - pv) / s->VPeriod()) * s->VPeriod() : 0.0;
    // A gap under half a period rounds to exactly zero, so this exact comparison is enough.
    if (du == 0.0 && dv == 0.0) return Status::kOk;
    // Translate works in place, so a copy is shifted and the input's curve stays put.
    Handle(Geom2d_Curve) copy = Handle(Geom2d_Curve)::DownCast(pcurve->Curve()->Copy());
    copy->Translate(gp_Vec2d(du, dv));
    moved = PCurveGeom::Make(copy);
    return Status::kOk;
  });
  return st == Status::kOk ? moved : pcurve;
}

}  // namespace occt
}  // namespace zilkmil
