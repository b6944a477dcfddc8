// Factories of the immutable geometry holders.
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

// Wraps an engine handle in a shared holder of const geometry and answers a null handle with a
// null reference, so a holder made by these factories has a curve or surface to work on.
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
  return std::make_shared<const SurfaceGeom>(surface);
}

}  // namespace occt
}  // namespace zilkmil
