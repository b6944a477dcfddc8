// 2D curves as B-splines that keep their parameters, for the adapter's own use.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// A bounded 2D curve as a B-spline with the same parameters: exact for lines, Bezier and B-spline
// curves, within `tolerance` for other shapes (conics, offsets). kToleranceNotMet when no
// approximation reaches it; kBadArgument for an unbounded curve.
[[nodiscard]] Status SameParameterBSpline(const Handle(Geom2d_Curve) & curve, double tolerance,
                                          Handle(Geom2d_BSplineCurve) & spline);

}  // namespace occt
}  // namespace zilkmil
