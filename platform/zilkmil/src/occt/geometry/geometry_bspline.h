// B-spline work: tangent breaks, conversion of any curve or surface to a B-spline over a span
// with a stated error, and lofting through B-spline curves.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// Angle (radians) beyond which a change of tangent direction is a break.
constexpr double kG1AngleTolerance = 1.0e-6;

// Parameters of the interior knots where a B-spline curve's tangent direction jumps.
// kUnsupported for curves that are not B-splines.
[[nodiscard]] Status FindG1BreaksOnCurve(const CurveGeom& curve, std::vector<double>& params);
// Interior u and v knots across which a B-spline surface's normal jumps somewhere.
[[nodiscard]] Status FindG1BreaksOnSurface(const SurfaceGeom& surface, std::vector<double>& u,
                                           std::vector<double>& v);

struct BSplineConversion {
  bool exact = false;  // the B-spline is the geometry itself (within rounding)
  double error = 0.0;  // the largest distance of the B-spline from the geometry, as measured
};

// The curve over [low, high] as a B-spline within `tolerance` (0: the session precision).
// Lines, conics, B-splines and Bezier curves convert exactly; others are approximated and the
// error is measured. kToleranceNotMet when the approximation cannot reach the tolerance.
[[nodiscard]] Status ConvertCurveToBSpline(const CurveGeom& curve, double low, double high,
                                           double tolerance, CurveRef& bcurve,
                                           BSplineConversion& report);
// The surface over the span as a B-spline within `tolerance`. With `non_rational` a rational
// result is approximated by a non-rational one. Offset and other surfaces with no exact form are
// approximated, never replaced by their base; the error is measured on a sample grid.
// kSpanTooLarge when the span leaves a bounded surface's own.
[[nodiscard]] Status ConvertSurfaceToBSpline(const SurfaceGeom& surface, double u_low,
                                             double u_high, double v_low, double v_high,
                                             bool non_rational, double tolerance,
                                             SurfaceRef& bsurface, BSplineConversion& report);

// A surface lofted through B-spline curves (at least two, in order) with degree across them
// at most `degree`; periodic closes the loft back to the first curve. Curves of one basis are
// interpolated (each lies on the loft), at `parameters` across the loft when given (one per curve,
// increasing; not with periodic), else at their mean chord lengths; others are approximated, the
// parameters left aside. The curves run in u and the loft across them in v, or the other way
// round with `across_u`.
[[nodiscard]] Status LoftCurves(const std::vector<CurveRef>& curves,
                                const std::vector<double>& parameters, int degree, bool periodic,
                                bool across_u, SurfaceRef& surface);

}  // namespace occt
}  // namespace zilkmil
