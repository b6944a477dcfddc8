// Edges of a face whose 2D curve runs through itself: a loop inside one edge of the boundary.
#pragma once

#include <TopoDS_Face.hxx>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// True when the 2D curve of an edge of the face crosses, touches or runs back along itself away
// from the edge's vertices, with the point on the surface where it does. The engine's wire
// analysis searches a curve for such a loop on one sampling of the whole of it, which steps over
// a small loop when the last digits of the edge's range change (a range that is the curve's own
// against one a rounding put inside it). Here the curve is cut where its tangent has turned by
// most of a half turn, so that no piece can meet itself, and the pieces are intersected pairwise.
// Lines and conics cannot loop within an edge and are not searched.
bool PCurveCrossesItself(const TopoDS_Face& face, Point3& where);

}  // namespace occt
}  // namespace zilkmil
