// Factories of the immutable geometry holders.
#include "occt/curve_geom.h"
#include "occt/pcurve_geom.h"
#include "occt/surface_geom.h"

namespace zilkmil {
namespace occt {

// Each factory puts an engine handle into a shared, const holder, and turns a null handle into a
// null reference, so no holder made here wraps a null handle.
CurveRef CurveGeom::Make(const Handle(Geom_Curve) & curve) {
  if (curve.IsNull()) return nullptr;
  return std::make_shared<const CurveGeom>(curve);
}

PCurveRef PCurveGeom::Make(const Handle(Geom2d_Curve) & curve) {
  if (curve.IsNull()) return nullptr;
  return std::make_shared<const PCurveGeom>(curve);
}

SurfaceRef SurfaceGeom::Make(const Handle(Geom_Surface) & surface) {
  if (surface.IsNull()) return nullptr;
  // make_shared constructs from outside the class, so the constructor taking a handle must stay
  // accessible.
  return std::make_shared<const SurfaceGeom>(surface);
}

}  // namespace occt
}  // namespace zilkmil
