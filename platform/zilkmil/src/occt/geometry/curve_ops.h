// Operations making curves and surfaces out of curves: reversal, sampling, spinning about an axis,
// 2D curves placed on surfaces and SP-curves of curves lying in a surface.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The curve run the other way (same shape and kind; the parameter t becomes `ReversedParameter`).
[[nodiscard]] Status ReverseCurve(const CurveGeom& curve, CurveRef& reversed);
[[nodiscard]] Status ReversedParameter(const CurveGeom& curve, double t, double& reversed);
// A 2D curve run the other way (the parameter t becomes its reversed parameter).
[[nodiscard]] Status ReversePCurve(const PCurveGeom& pcurve, PCurveRef& reversed);
// The image in a surface's parameters of the curve run the other way, given `image`, the curve's
// image there with the same parameters: the image reversed so that it keeps the same parameters as
// the reversed curve. Null `reversed` when the two curves do not turn their parameters round alike
// (the image then has to be found again from the reversed curve's shape).
[[nodiscard]] Status ReverseCurveImage(const CurveGeom& curve, const PCurveGeom& image,
                                       PCurveRef& reversed);

// Samples of the curve over [low, high], ends included, close enough that the chord between two
// samples stays within `chord_tolerance` of the curve and turns by at most `angle_tolerance`
// (radians); no chord longer than `max_length` when that is positive. A tolerance of 0 takes the
// default: a thousandth of the stretch's box diagonal, 0.1 radian.
[[nodiscard]] Status SampleCurve(const CurveGeom& curve, double low, double high,
                                 double chord_tolerance, double angle_tolerance, double max_length,
                                 std::vector<double>& parameters, std::vector<Point3>& points);

// The surface swept by the profile turning about the axis. `periodic` false: one turn bounded
// by its start and end (a non-periodic spun surface).
[[nodiscard]] Status SpinCurve(const CurveRef& profile, const Point3& axis_point,
                               const Point3& axis_direction, bool periodic, SurfaceRef& surface);

// A 2D curve placed on a surface: kOutOfDomain when the 2D curve leaves a bounded direction of
// the surface's parameters (beyond `tolerance`).
[[nodiscard]] Status CheckPCurveOnSurface(const PCurveGeom& pcurve, const SurfaceGeom& surface,
                                          double tolerance);
// A 2D curve that serves the stretch [low, high] of it in use on the surface: the curve itself
// when it stays on the surface (as CheckPCurveOnSurface sees it) and, periodic, its own range
// holds the stretch; else the curve over [low, high] only (same parameters). A 2D curve read with
// a face may run past a bounded surface beyond the stretch its edge uses, or be a periodic curve
// whose edge runs past the seam of its range; a 2D curve form of it that a pcurve can be made
// again from spans that stretch.
[[nodiscard]] Status PCurveOverStretch(const PCurveRef& pcurve, const SurfaceGeom& surface,
                                       double low, double high, double tolerance, PCurveRef& kept);
// Parameters where a 2D curve turns sharply (its tangent breaks), for the continuity check.
[[nodiscard]] Status PCurveTangentBreaks(const PCurveGeom& pcurve, double angle_tolerance,
                                         std::vector<double>& breaks);

// A curve lying in a surface (within `tolerance` all along its domain) as an SP-curve: its 3D
// shape (a copy of the curve) with its image in the surface's parameters. kToleranceNotMet when
// the curve leaves the surface; kBadArgument for an unbounded curve.
[[nodiscard]] Status EmbedCurve(const CurveGeom& curve, const SurfaceGeom& surface,
                                double tolerance, CurveRef& sp_curve, PCurveRef& pcurve);
// A curve of the surface's parameter plane (a B-spline curve in z = 0, x the u and y the v) as
// an SP-curve: its 3D shape is surface(u(t), v(t)) over the curve's own parameters (exact on a
// plane, else approximated within `tolerance`) and its image the 2D curve itself.
// kOutOfDomain when the 2D curve leaves a bounded direction of the surface's parameters;
// kAlgorithmFailed when the 3D shape cannot be made within `tolerance`; kUnsupported for a curve
// that is not a B-spline in z = 0.
[[nodiscard]] Status EmbedParameterCurve(const CurveGeom& curve, const SurfaceGeom& surface,
                                         double tolerance, CurveRef& sp_curve, PCurveRef& pcurve);

}  // namespace occt
}  // namespace zilkmil
