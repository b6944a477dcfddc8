// Faces of a shape whose insides cross or overlap one another away from the edges and vertices
// they share: the face-against-face part of the body check.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

struct FaceClash {
  TopoDS_Face first;
  TopoDS_Face second;
  Point3 position;  // a point inside both faces
};

// The pairs of faces of `shape` whose insides cross or overlap, at most `limit` of them. Pairs
// are found on a coarse display mesh (triangles of two faces that meet away from their shared
// mesh nodes) and each is confirmed on the exact geometry: a point of the two surfaces'
// intersection (or, for faces on one surface, of the first face) that lies strictly inside both
// faces. Faces that meet only along their common edges and vertices never clash. The cost
// follows the mesh, not the number of face pairs. The shape's faces get a display mesh.
void FindFaceClashes(const TopoDS_Shape& shape, int limit, std::vector<FaceClash>& clashes);

}  // namespace occt
}  // namespace zilkmil
