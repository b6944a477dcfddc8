// Canonical elementary surfaces (see surface_canonical.h); throws on engine failure (callers run
// inside Guarded).
#include "occt/convert/surface_canonical.h"

#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Trsf2d.hxx>
#include <gp_Vec2d.hxx>

#include "occt/convert/geom_records.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// The surface rebuilt from its own definition record.
Handle(Geom_Surface) FromRecord(const Handle(Geom_Surface) & s) {
  const SurfaceGeom holder(s);
  SurfaceRef out;
  if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
    ZILKMILPlaneDef d;
    if (GetPlane(holder, d) == Status::kOk && MakePlane(d, out) == Status::kOk)
      return out->Surface();
  } else if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
    ZILKMILCylinderDef d;
    if (GetCylinder(holder, d) == Status::kOk && MakeCylinder(d, out) == Status::kOk)
      return out->Surface();
  } else if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
    ZILKMILConeDef d;
    if (GetCone(holder, d) == Status::kOk && MakeCone(d, out) == Status::kOk) return out->Surface();
  } else if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) {
    ZILKMILSphereDef d;
    if (GetSphere(holder, d) == Status::kOk && MakeSphere(d, out) == Status::kOk)
      return out->Surface();
  } else if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) {
    ZILKMILTorusDef d;
    if (GetTorus(holder, d) == Status::kOk && MakeTorus(d, out) == Status::kOk)
      return out->Surface();
  }
  return Handle(Geom_Surface)();
}

bool Needs(const Handle(Geom_Surface) & s) {
  if (auto e = Handle(Geom_ElementarySurface)::DownCast(s); !e.IsNull()) {
    if (!e->Position().Direct()) return true;
  }
  if (auto c = Handle(Geom_ConicalSurface)::DownCast(s); !c.IsNull()) return c->SemiAngle() < 0.0;
  return false;
}

}  // namespace

CanonicalMap CanonicalForm(const Handle(Geom_Surface) & surface) {
  CanonicalMap map;
  if (surface.IsNull() || !Needs(surface)) return map;
  const Handle(Geom_Surface) canonical = FromRecord(surface);
  if (canonical.IsNull()) return map;
  // The two parametrisations differ by sign flips only: find which by comparing points.
  const double u[2] = {0.3, 1.1};
  const double v[2] = {0.2, 0.7};
  for (double su : {1.0, -1.0}) {
    for (double sv : {1.0, -1.0}) {
      bool same = true;
      for (int k = 0; k < 2 && same; ++k) {
        const gp_Pnt a = surface->Value(u[k], v[k]);
        const gp_Pnt b = canonical->Value(su * u[k], sv * v[k]);
        same = a.Distance(b) <= 1.0e-9 * std::max(1.0, a.XYZ().Modulus());
      }
      if (same) {
        map.surface = canonical;
        map.su = su;
        map.sv = sv;
        return map;
      }
    }
  }
  return map;  // no simple map: keep the surface as it is
}

Handle(Geom2d_Curve) MapPCurve(const Handle(Geom2d_Curve) & pcurve, const CanonicalMap& map) {
  if (pcurve.IsNull() || map.surface.IsNull() || (map.su > 0.0 && map.sv > 0.0)) return pcurve;
  gp_Trsf2d trsf;
  if (map.su < 0.0 && map.sv < 0.0) {
    trsf.SetMirror(gp::Origin2d());  // a half turn about the origin
  } else if (map.su < 0.0) {
    trsf.SetMirror(gp::OY2d());  // u -> -u
  } else {
    trsf.SetMirror(gp::OX2d());  // v -> -v
  }
  // A periodic direction turned round is moved on by one period, so that pcurves of the first
  // period stay in it: a face laid out over [-2 pi, 0] is the same face, but the engine's adaptive
  // integrators lose precision over it (a cone's volume 2e-5 off).
  const double du = map.su < 0.0 && map.surface->IsUPeriodic() ? map.surface->UPeriod() : 0.0;
  const double dv = map.sv < 0.0 && map.surface->IsVPeriodic() ? map.surface->VPeriod() : 0.0;
  if (du != 0.0 || dv != 0.0) trsf.SetTranslationPart(gp_Vec2d(du, dv));
  return Handle(Geom2d_Curve)::DownCast(pcurve->Transformed(trsf));
}

}  // namespace occt
}  // namespace zilkmil
