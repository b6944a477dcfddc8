// Our own constant-radius (rolling-ball) blend surface: the engine has none. The spine is the
// path of the ball's centre; at spine parameter u the ball touches each support surface at the
// support's point nearest the centre, and v in [0, 1] runs along the ball's arc from the contact
// on support 1 to the contact on support 2.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

// The blend's point at (u, v) by our own evaluator.
[[nodiscard]] Status EvaluateBlend(const BlendRecord& blend, double u, double v, Point3& point);

// Derivatives up to order 2 by central differences of the evaluator, laid out as
// EvaluateSurface lays them out ((nu + 1) x (nv + 1), u fastest).
[[nodiscard]] Status EvaluateBlendDerivatives(const BlendRecord& blend, double u, double v, int nu,
                                              int nv, std::vector<Point3>& results);

// Builds the blend with a B-spline approximation stored beside it for the engine's algorithms;
// the approximation's error is measured against the evaluator between the fitted points.
// kToleranceNotMet when it cannot get within `tolerance`.
[[nodiscard]] Status MakeBlendSurface(const BlendRecord& blend, double tolerance,
                                      SurfaceRef& surface);

}  // namespace occt
}  // namespace zilkmil
