// How far a coedge's pcurve, laid on its face's surface, strays from its edge's curve.
//
// Every conversion of a body into a shape measures this for every coedge (the store's pcurves are
// parametrised like their curves by convention, and that is measured, not trusted). The geometry
// holders are immutable, so a measurement stays true for as long as the same pcurve, curve and
// surface are used over the same range: it is remembered and reused by the next conversion of an
// unchanged body rather than sampled again.
#pragma once

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The largest distance, over the curve range [first, last], between the edge's curve and the
// pcurve on the surface. The pcurve runs like the curve (same parameter at every point).
[[nodiscard]] double PCurveDeviation(const PCurveRef& pcurve, const CurveRef& curve,
                                     const SurfaceRef& surface, double first, double last);

}  // namespace occt
}  // namespace zilkmil
