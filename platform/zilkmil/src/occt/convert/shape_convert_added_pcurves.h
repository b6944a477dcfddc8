// The pcurves the engine projects for coedges that have none, remembered for the next conversion
// of the same curve, range, surface and tolerances (see shape_convert_memo.h): a body converted
// again (each check, mass query or repair builds its shape anew) lays the projection it had
// instead of projecting every such edge again.
#pragma once

#include <ShapeFix_Edge.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// What fixer.FixAddPCurve(edge, face, seam, Precision::Confusion()) does to the edge
// (its pcurves on the face's surface, their range there, the edge's tolerance and parameter
// flags), and its answer. `curve` and `surface` hold the edge's curve and the face's surface;
// the projection is remembered only where the edge lies on the held curve (or the basis of a held
// trimmed piece) and the face on the held surface, both unplaced, and only while both holders
// live. May throw engine exceptions.
[[nodiscard]] bool AddProjectedPCurve(ShapeFix_Edge& fixer, const TopoDS_Edge& edge,
                                      const TopoDS_Face& face, bool seam, const CurveRef& curve,
                                      const SurfaceRef& surface);

}  // namespace occt
}  // namespace zilkmil
