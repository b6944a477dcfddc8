// The engine's tolerance order on a shape just built from a body: a vertex's tolerance covers
// every edge through it and the ends of those edges' curves and pcurves; an edge's tolerance
// covers every face that uses it.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// Raises tolerances (never lowers them) on the shapes built for `body`, index by index, the way
// the engine's own tolerance update does on the whole shape, but walking the record instead of
// mapping the shape's ancestors. Only entities the built shape holds are touched: faces of the
// shells, their edges, and wire edges of void regions. A vertex that closes an edge on itself
// covers the curve's points at both ends of the range.
void RaiseToleranceOrder(const BodyData& body, const std::vector<TopoDS_Vertex>& vertices,
                         const std::vector<TopoDS_Edge>& edges,
                         const std::vector<TopoDS_Face>& faces);

}  // namespace occt
}  // namespace zilkmil
