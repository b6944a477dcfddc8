// Display meshes of a body's faces made on each face alone (its own edges and vertices, so that
// a face's mesh follows from its own record, whatever its neighbours hold or the order faces are
// meshed in), and the content a face's mesh and its answers against other faces follow from.
#pragma once

#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS_Face.hxx>
#include <utility>
#include <vector>

#include "occt/algorithms/face_mesh_cache_detail.h"
#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// The display mesh only finds candidates: coarse is enough, and it keeps the check cheap.
constexpr double kMeshRelativeDeflection = 0.05;
constexpr double kMeshAngle = 1.0;

// Every use of each edge of a record (face index and coedge), in face order.
using EdgeUses = std::vector<std::vector<std::pair<int, const CoedgeData*>>>;

// Writes what a face's mesh and its pair answers are made from: the face's surface, sense,
// tolerance and loops, its coedges with their pcurves and ranges, its edges with their curves,
// ranges, tolerances and vertices (tags, points, tolerances) and, besides, the other uses of its
// edges (the conversion takes an edge's range from the first pcurve of it in the body, and an
// edge between two faces on one surface carries both faces' pcurves).
class FaceContentWriter {
 public:
  explicit FaceContentWriter(const BodyData& body);
  void Write(int face, FaceContent& out) const;

 private:
  const BodyData& body_;
  EdgeUses uses_;
};

// The faces of `body` at `face_indices` (valid indices), each converted on its own, in that order.
// False when they would not convert.
bool ConvertAlone(const BodyData& body, const std::vector<int>& face_indices,
                  std::vector<TopoDS_Face>& faces);

// The mesh size for faces of this extent: a twentieth of its size, rounded to a power of two;
// 0 for an empty extent.
double DeflectionOf(const Bnd_Box& extent);

// A display mesh of each face (faces as ConvertAlone makes them, each meshed as one run of the
// mesher over all of them meshes it), null where the engine made none.
std::vector<Handle(Poly_Triangulation)> MeshFaces(const std::vector<TopoDS_Face>& faces,
                                                  double deflection);

// The box of a mesh's nodes, a confusion wider; void for no mesh.
Bnd_Box MeshBox(const Handle(Poly_Triangulation) & mesh);

}  // namespace occt
}  // namespace zilkmil
