// A parameter-plane curve brought into its surface's parameter box where it strays past a bounded
// side, when the surface's image of it moves no farther in model space than a given tolerance.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// `curve` is a B-spline in z = 0 read as (u, v). Where it leaves a bounded, non-periodic
// direction of the surface's parameters, `inside` is a copy whose poles beyond the box are moved
// onto its sides (the curve lies in the hull of its poles, so it follows them in; its parameters
// stay the same), its knot spans there refined first until it keeps to the curve's points each
// brought into the box. `moved` is the largest distance in model space between the surface's image
// of the copy and its image of the curve, the surface taken past its box as the engine continues
// it; kToleranceNotMet when that exceeds `tolerance` (nothing made). A curve whose poles lie within
// the box (and so the curve): kOk with `inside` left empty and `moved` 0. kUnsupported for a curve
// that is not a B-spline in z = 0, kAlgorithmFailed when the surface cannot be evaluated past its
// box.
[[nodiscard]] Status ParameterCurveIntoBox(const CurveGeom& curve, const SurfaceGeom& surface,
                                           double tolerance, CurveRef& inside, double& moved);

}  // namespace occt
}  // namespace zilkmil
