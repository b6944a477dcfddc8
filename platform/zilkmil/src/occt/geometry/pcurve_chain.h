// Pcurves of one loop kept in one piece of a periodic surface's parameter plane.
#pragma once

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The point of the pcurve at parameter t. False when it cannot be evaluated there.
[[nodiscard]] bool PCurvePoint(const PCurveRef& pcurve, double t, double& u, double& v);

// The pcurve moved by whole periods of the surface's periodic directions so that its point at t
// lies nearest (u, v): the pcurve that follows another in a loop starts where the other ends,
// rather than a period away. The pcurve itself when no move is needed (or none is possible).
[[nodiscard]] PCurveRef PCurveMovedToMeet(const PCurveRef& pcurve, double t, double u, double v,
                                          const SurfaceRef& surface);

}  // namespace occt
}  // namespace zilkmil
