// Self-intersection of a face judged apart from the iso lines along which its surface collapses to
// a point (the poles of a sphere, the apexes of a spindle torus, a B-spline's collapsed edge).
#pragma once

#include <TopoDS_Face.hxx>

namespace zilkmil {
namespace occt {

// The engine's self-interference test finds intersection curves at every point where a face's
// iso lines collapse, as the surface meets itself there by its shape. Answers true when the face
// still intersects itself once a thin band around each collapsed iso line is cut away, or when
// the face has no collapsed iso line (the engine's verdict stands then).
bool SelfIntersectsAwayFromCollapse(const TopoDS_Face& face);

}  // namespace occt
}  // namespace zilkmil
