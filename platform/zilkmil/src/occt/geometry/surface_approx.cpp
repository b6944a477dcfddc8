// Approximation of procedural surfaces by the engine's surface approximator.
#include "occt/geometry/surface_approx.h"

#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// Only the outermost kind counts once a rectangular trim is peeled off: a trimmed offset of a
// plane is procedural, a trimmed plane is not.
bool IsProcedural(const Handle(Geom_Surface) & s) {
  Handle(Geom_Surface) basis = s;
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
    basis = trimmed->BasisSurface();
  return !Handle(Geom_OffsetSurface)::DownCast(basis).IsNull() ||
         !Handle(Geom_SurfaceOfRevolution)::DownCast(basis).IsNull() ||
         !Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(basis).IsNull();
}

}  // namespace

Status ApproximateFaceSurface(BodyData& body, int face_index) {
  // Tested while still signed, since a negative index cast to size_t would become a huge one.
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()))
    return Status::kBadArgument;
  FaceData& face = body.faces[static_cast<size_t>(face_index)];
  // The null test has to come first, as the two after it dereference the surface.
  if (!face.surface || face.surface->IsBlend() || !IsProcedural(face.surface->Surface()))
    return Status::kOk;
  FaceSpan span;
  if (Status st = FaceParameterSpan(body, face_index, span); st != Status::kOk) return st;
  // An unbounded face has no box to fit over: it keeps its exact surface.
  for (double bound : {span.u_low, span.u_high, span.v_low, span.v_high})
    if (!std::isfinite(bound) || std::abs(bound) >= 1e100) return Status::kOk;
  return Guarded([&]() {
    // The trim gives the approximator finite bounds, so the fit covers just the face's box.
    Handle(Geom_Surface) box = new Geom_RectangularTrimmedSurface(
        face.surface->Surface(), span.u_low, span.u_high, span.v_low, span.v_high);
    // C1 is asked for in both directions, with degree at most 9 and at most 64 segments.
    GeomConvert_ApproxSurface approx(box, kApproxTolerance, GeomAbs_C1, GeomAbs_C1, 9, 9, 64, 0);
    if (!approx.HasResult()) return Status::kAlgorithmFailed;
    // A result can exist without meeting the tolerance, so the error is checked separately: 3e-6
    // is refused, 5e-7 passes.
    if (approx.MaxError() > kApproxTolerance) return Status::kToleranceNotMet;
    // Assigned last, through a reference into the body, so the failure returns above leave the
    // face's surface in place.
    face.surface = SurfaceGeom::Make(approx.Surface());
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
