// 2D curves as the library hands them out: B-spline curves lying in z = 0 (x the u, y the v of
// a parameter plane), and back. A parameter-space curve keeps its parameters in either form.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The 2D curve as a planar B-spline over [low, high] with the same parameters: exact for lines,
// Bezier and B-spline curves, within `tolerance` for other shapes (conics, offsets).
// `low`/`high` only bound a curve that is unbounded; a bounded curve keeps its own range.
// kToleranceNotMet when no approximation reaches `tolerance`; kBadArgument for an unbounded curve
// without a finite range.
[[nodiscard]] Status PlanarCurveOfPCurve(const PCurveGeom& pcurve, double low, double high,
                                         double tolerance, CurveRef& planar);

// The 2D curve of a B-spline curve lying in z = 0 (every pole within `tolerance` of it), with the
// same parameters. kUnsupported for another kind of curve or one leaving the plane.
[[nodiscard]] Status PCurveOfPlanarCurve(const CurveGeom& curve, double tolerance,
                                         PCurveRef& pcurve);

// The 2D curve bounded to [low, high] when it is unbounded (same parameters), else itself.
[[nodiscard]] Status BoundedPCurve(const PCurveRef& pcurve, double low, double high,
                                   PCurveRef& bounded);

// The 2D curve over [low, high] only (same parameters): trimmed when its own range is wider (a
// whole circle, a projected B-spline's full knot range) or unbounded, else itself. A non-periodic
// curve is never extended beyond its own range.
[[nodiscard]] Status PCurveOverInterval(const PCurveRef& pcurve, double low, double high,
                                        PCurveRef& restricted);

// True when the 2D curve has a finite start and end.
[[nodiscard]] bool PCurveIsBounded(const PCurveGeom& pcurve);

}  // namespace occt
}  // namespace zilkmil
