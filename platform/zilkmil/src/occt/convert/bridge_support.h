// Engine-side helpers of the store <-> record bridge (src/bridge), which sees no engine type.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// True when two references hold the same engine geometry object (a conversion round trip wraps
// the same curve or surface in a new reference).
bool SameCurve(const CurveRef& a, const CurveRef& b);
bool SameSurface(const SurfaceRef& a, const SurfaceRef& b);
bool SamePCurve(const PCurveRef& a, const PCurveRef& b);

// The curve parameters of an edge's ends, for an edge on a bounded, non-periodic curve between
// two vertices: each vertex's nearest point on the curve (its projection, or an end of the domain
// when that is nearer, as for a vertex just beyond the curve's end).
// `first` is the parameter at `from`, `last` at `to` (the vertices in the curve's direction).
// False when the curve is periodic or unbounded (the record's own projection serves then) or the
// ends do not follow each other along the curve.
bool BoundedEdgeParams(const CurveRef& curve, const Point3& from, const Point3& to, double& first,
                       double& last);

// True when a kept edge or pcurve range [low, high] (low < high) lies on the curve: within the
// domain of a curve that is not periodic, at most one period long on a periodic one (or on a
// trimmed piece of one). A range that fails would have the engine evaluate far beyond its curve.
bool RangeFitsCurve(const CurveRef& curve, double low, double high);
bool RangeFitsPCurve(const PCurveRef& pcurve, double low, double high);

}  // namespace occt
}  // namespace zilkmil
