// B-surfaces widened past their boundaries through the engine's extension by length.
#include "occt/algorithms/surface_margin.h"

#include <GeomLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BoundedSurface.hxx>
#include <Precision.hxx>
#include <gp_Pnt.hxx>

#include "occt/base/guard.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// True when the surface's first and last iso lines in the direction (u when `in_u`) lie within
// `within` of one another at every sample: the surface closes round in that direction, with no
// boundary there to carry it past.
bool ClosedAcross(const Handle(Geom_BSplineSurface) & spline, bool in_u, double within) {
  constexpr int kSamples = 16;
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  spline->Bounds(u0, u1, v0, v1);
  for (int k = 0; k <= kSamples; ++k) {
    const double along = in_u ? v0 + (v1 - v0) * k / kSamples : u0 + (u1 - u0) * k / kSamples;
    const gp_Pnt first = in_u ? spline->Value(u0, along) : spline->Value(along, v0);
    const gp_Pnt last = in_u ? spline->Value(u1, along) : spline->Value(along, v1);
    if (first.Distance(last) > within) return false;
  }
  return true;
}

}  // namespace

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
      // A surface closing round (a whole turn of a cylinder) carried past its first iso line
      // would lie over itself there.
      if (ClosedAcross(spline, in_u, length)) continue;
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
