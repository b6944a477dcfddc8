// B-surfaces widened past their boundaries through the engine's extension by length.
#include "occt/algorithms/surface_margin.h"

#include <GeomLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BoundedSurface.hxx>
#include <Precision.hxx>

#include "occt/base/guard.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

Status WidenBSurface(const SurfaceRef& surface, double length, SurfaceRef& widened) {
  if (!surface || surface->Surface().IsNull()) return Status::kBadArgument;
  widened = surface;
  const Handle(Geom_BSplineSurface) spline =
      Handle(Geom_BSplineSurface)::DownCast(surface->Surface());
  if (spline.IsNull() || !(length > Precision::Confusion())) return Status::kOk;
  return Guarded([&]() {
    Handle(Geom_BoundedSurface) grown = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
    for (const bool in_u : {true, false}) {
      if (in_u ? spline->IsUPeriodic() : spline->IsVPeriodic()) continue;
      for (const bool after : {false, true})
        GeomLib::ExtendSurfByLength(grown, length, 1, in_u, after);
    }
    if (grown.IsNull()) return Status::kAlgorithmFailed;
    widened = SurfaceGeom::Make(grown);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
