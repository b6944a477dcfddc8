// Faces of a shape whose insides cross or overlap one another away from the edges and vertices
// they share: the face-against-face part of the body check.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

#include "occt/algorithms/face_mesh_cache.h"
#include "occt/base/record_names.h"
#include "occt/convert/shape_tag_map.h"

namespace zilkmil {
namespace occt {

struct FaceClash {
  TopoDS_Face first;
  TopoDS_Face second;
  Point3 position;  // a point inside both faces
};

// The pairs of faces of `shape` (converted from `body`, its faces tagged by `tags`) whose insides
// cross or overlap, at most `limit` of them, in the order of the shape's faces. Each face gets a
// coarse display mesh made on the face alone; pairs whose meshes' boxes meet (found on a tree of
// the boxes) are searched for triangles of the two that meet away from their shared mesh nodes,
// and each pair so found is confirmed on the exact geometry: a point of the two surfaces'
// intersection (or, for faces on one surface, of the first face) that lies strictly inside both
// faces. Faces that meet only along their common edges and vertices never clash. The shape's faces
// get their display mesh.
// With `cache`, a face's mesh and a pair's answer are taken from it while the faces read as they
// did (see FaceMeshCache), and what is found is kept there: after a change only the changed faces
// are meshed and only pairs with one of them judged, and the answer is the one a check without the
// cache gives. A record whose faces are not each tagged once is searched on one mesh of the whole
// shape, with nothing kept.
void FindFaceClashes(const BodyData& body, const TopoDS_Shape& shape, const ShapeTagMap& tags,
                     FaceMeshCache* cache, int limit, std::vector<FaceClash>& clashes);

}  // namespace occt
}  // namespace zilkmil
