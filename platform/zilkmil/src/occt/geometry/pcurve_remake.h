// A coedge's pcurve carried over to the new surface of its face.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The curve range of edge `edge` of `body` as a shape of it lays the edge out: the record's
// parameters, or its vertices projected onto the curve (a closed edge on a periodic curve takes
// one whole period from its vertex). False for an edge without a curve or a range.
[[nodiscard]] bool EdgeCurveRange(const BodyData& body, int edge, double& first, double& last);

// The pcurve of `curve` over [first, last] on `surface`, parametrised like the curve: `old` (the
// pcurve on the face's previous surface) when it lies on the new surface within `tolerance`; for an
// old iso line, the same iso line of the new surface at the new surface's pace along it;
// otherwise the curve projected onto the surface. Either is moved by whole periods (or across a
// closed surface's seam) to the side of the surface where `old` ran. kToleranceNotMet when the
// result strays further than `limit` from the curve; `deviation` is the measured distance.
[[nodiscard]] Status RemakePCurve(const CurveRef& curve, double first, double last,
                                  const PCurveRef& old, const SurfaceRef& surface, double tolerance,
                                  double limit, PCurveRef& out, double& deviation);

// True when the bounded pcurve lays the same points on both surfaces (within `tolerance`): a
// pole's pcurve, which has no curve to project, carries over as it is when it does.
[[nodiscard]] bool SamePointsOnBoth(const PCurveRef& pcurve, const SurfaceRef& old_surface,
                                    const SurfaceRef& surface, double tolerance);

}  // namespace occt
}  // namespace zilkmil
