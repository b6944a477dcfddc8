// A vertex put back where its edges' curves meet: a vertex lying off every one of its edges'
// curves, whose curves all pass through one point near their ends there, is moved to that point
// and the edges' ranges end at it, so that the edges keep their true extent instead of running
// past the point under a widened vertex tolerance.
#pragma once

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Vertex.hxx>

namespace zilkmil {
namespace occt {

// Moves `vertex` onto the point where the 3D curves of `edges` (the edges at it) meet and ends
// the edges' ranges (their pcurves' too) at that point; true when it did. `tolerance` is the
// vertex's own as its record asks it (the shape's may have been widened to reach the old ends):
// the moved vertex takes it back, or its edges' tolerance if larger; any further widening is the
// caller's. It does nothing unless the vertex lies off each curve by more than the engine's
// confusion, the curves meet within confusion in one point no further from the vertex than twice
// its largest gap (nor than `max_move` when it is > 0), and every edge is a plain open edge
// sharing one range between curve and pcurves.
bool MoveVertexToEdgesMeet(const TopoDS_Vertex& vertex, const TopTools_ListOfShape& edges,
                           double tolerance, double max_move);

}  // namespace occt
}  // namespace zilkmil
