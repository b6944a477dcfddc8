// Point location on a face through the engine's distances to its vertices, edges and face.
#include "occt/algorithms/face_point.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

// Places a point on a face by trying its vertices, then its edges, then the face itself, stopping
// at the first kind that holds it. The order matters: a point at a vertex is also within reach of
// the edges that end there, and a point on an edge is within reach of the face. The distance
// helper gives -1 when the engine's computation fails, so a caller must rule out negative values
// before comparing with a tolerance.
double Distance(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  BRepExtrema_DistShapeShape dist(a, b);
  return dist.IsDone() ? dist.Value() : -1.0;
}

}  // namespace

Status LocatePointOnFace(const BodyData& body, int face, const Point3& at, double tolerance,
                         FacePointPlace& place) {
  place = FacePointPlace{};
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  return Guarded([&]() {
    TopoDS_Shape found;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More() && found.IsNull(); f.Next())
      if (tags.Find(f.Current()) == face) found = f.Current();
    if (found.IsNull()) return Status::kBadArgument;
    const TopoDS_Vertex point = BRepBuilderAPI_MakeVertex(gp_Pnt(at.x, at.y, at.z)).Vertex();
    double best = -1.0;
    for (TopExp_Explorer v(found, TopAbs_VERTEX); v.More(); v.Next()) {
      const TopoDS_Vertex& vertex = TopoDS::Vertex(v.Current());
      const double gap = BRep_Tool::Pnt(vertex).Distance(gp_Pnt(at.x, at.y, at.z));
      // Each vertex has its own reach: with a tolerance of 1e-6 and a vertex tolerance of 1e-4, a
      // gap of 5e-5 counts. Among those in reach the nearest wins; a negative best means none so
      // far.
      if (gap <= std::max(tolerance, BRep_Tool::Tolerance(vertex)) && (best < 0.0 || gap < best)) {
        best = gap;
        place.vertex = tags.Find(vertex);
      }
    }
    if (place.vertex) return Status::kOk;
    for (TopExp_Explorer e(found, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      const double gap = Distance(point, edge);
      if (gap >= 0.0 && gap <= std::max(tolerance, BRep_Tool::Tolerance(edge)) &&
          (best < 0.0 || gap < best)) {
        best = gap;
        place.edge = tags.Find(edge);
      }
    }
    if (place.edge) return Status::kOk;
    const double gap = Distance(point, found);
    // A failed distance to an edge only passes that edge over, but here nothing is left to try.
    if (gap < 0.0) return Status::kAlgorithmFailed;
    if (gap > std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Face(found))))
      return Status::kNoSolution;
    place.inside = true;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
