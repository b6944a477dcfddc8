// B-spline stand-ins for procedural surfaces (offset, spun, swept), over a parameter box.
#pragma once

#include "occt/base/record_names.h"
#include "occt/geometry/face_queries.h"

namespace zilkmil {
namespace occt {

// How far the stand-in may lie from the surface.
constexpr double kApproxTolerance = 1.0e-6;

// Replaces the surface of body.faces[face_index] by a B-spline approximation over the face's
// parameter box, with the same parametrisation there (its pcurves stay valid), when the surface
// is procedural; any other surface (analytic, B-spline, a blend already held as a B-spline) and
// an unbounded face are left as they are. kToleranceNotMet when the approximation misses
// kApproxTolerance (the record is then unchanged).
[[nodiscard]] Status ApproximateFaceSurface(BodyData& body, int face_index);

}  // namespace occt
}  // namespace zilkmil
