// Crossings of wire edges: an edge curve that runs through itself, and two edges of a wire that
// meet away from a vertex they share.
#pragma once

#include <TopoDS_Shape.hxx>
#include <vector>

#include "occt/base/record_names.h"
#include "occt/convert/shape_tag_map.h"

namespace zilkmil {
namespace occt {

// The crossings among the wire edges of a converted body (every edge of a wire body; the edges
// without faces of a mixed body). An edge whose curve crosses itself gives one fault
// kGeomSelfIntersects on the edge at the crossing; two edges that meet where they share no vertex
// give one fault kEdgesCross on the first edge, the second edge named, at the meeting point. At
// most one fault per edge and per pair of edges; at most `limit` faults are appended.
void FindWireCrossings(const TopoDS_Shape& shape, const ShapeTagMap& tags, int limit,
                       std::vector<Fault>& faults);

}  // namespace occt
}  // namespace zilkmil
