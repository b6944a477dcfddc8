// Where a face's boundary meets itself: the point a loop fault of a face is reported at.
#pragma once

#include <TopoDS_Face.hxx>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// A point where two edges of the face's loops cross, touch or run along one another away from the
// vertices they share (in the face's parameters, then on its surface); failing that, a vertex
// the loops pass twice, or the first vertex of the face. Always a point of the face's boundary.
Point3 BoundaryMeetPoint(const TopoDS_Face& face);

// A face whose boundary meets itself in a way the engine's wire analysis lets pass: two distinct
// vertices of the face at one point (the boundary touches itself there), a loop that turns
// straight back at a vertex onto the edge it came along (a spike, a two-edge sliver), or an edge
// whose 2D curve runs through itself in a loop the analysis can step over (PCurveCrossesItself).
// True with the point where it does.
bool BoundaryTouchesItself(const TopoDS_Face& face, Point3& where);

}  // namespace occt
}  // namespace zilkmil
