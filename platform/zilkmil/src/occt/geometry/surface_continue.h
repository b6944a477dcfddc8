// A bounded B-spline surface continued past its parameter box by its end spans' own polynomials.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The largest continuation past a side, as a share of the direction's parameter range: enough for
// trimming laid a little beyond the box (a source that evaluates its surface past the box, as the
// engine does, lets it stray that way), while a farther continuation would be a surface of the
// end span's making rather than the one given.
constexpr double kMostContinuation = 0.01;

// `continued` is a new B-spline surface covering the surface's parameter box and the given one
// (u0..u1 by v0..v1): on each side the box exceeds, the end span's polynomials (in homogeneous form
// for a rational surface) carried on to the new side, its other knots, poles and weights as they
// were, so that it has the same point as the surface at every parameter of the old box and the
// engine's continuation of it beyond. kUnsupported for a surface that is not a B-spline or a box
// that exceeds a periodic direction; kBadArgument for a box that exceeds no side (or is reversed
// or not finite); kSpanTooLarge for a side exceeded by more than kMostContinuation of its
// direction's range; kAlgorithmFailed when the continuation cannot be made (a weight that would
// not stay positive).
[[nodiscard]] Status ContinueSurfaceToBox(const SurfaceGeom& surface, double u0, double u1,
                                          double v0, double v1, SurfaceRef& continued);

}  // namespace occt
}  // namespace zilkmil
