// Geometry faults of a face's surface inside the face: a collapsed iso line, a fold.
#pragma once

#include <TopoDS_Face.hxx>
#include <utility>
#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// A face whose parameter box reaches beyond the modelling size is a fault of its surface's
// parametrisation (kBadParametrisation, at a corner beyond). Then looks at a B-spline surface over
// the face's parameter box: where its normal vanishes inside the box
// (an iso line collapsed to a point: kGeomDegenerate) and where an iso line of
// the box crosses itself (the surface folds over: kGeomSelfIntersects). At most one fault of
// each kind, with its position. Natural poles on the box's border are no fault.
void FindFaceGeometryFaults(const TopoDS_Face& face,
                            std::vector<std::pair<FaultKind, Point3>>& faults);

}  // namespace occt
}  // namespace zilkmil
