// Minimum distances between pieces of bodies through the engine's shape-to-shape extrema.
#include "occt/algorithms/topology_distance.h"

#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepExtrema_SupportType.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

// The piece of `shape` carrying `tag`: the whole shape for the body's own tag.
bool FindPiece(const TopoDS_Shape& shape, const ShapeTagMap& tags, int body_tag, int tag,
               TopoDS_Shape& piece) {
  // The body's own tag is tested first, so it names the whole shape even if a piece carries the
  // same number.
  if (tag == body_tag) {
    piece = shape;
    return true;
  }
  // Kinds are searched from vertices up to solids and the first match wins, so a tag found on two
  // kinds names the lower one.
  for (TopAbs_ShapeEnum kind :
       {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SHELL, TopAbs_SOLID}) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    for (int i = 1; i <= map.Extent(); ++i) {
      if (tags.Find(map(i)) == tag) {
        piece = map(i);
        return true;
      }
    }
  }
  return false;
}

// One end of the solution: its point, parameters and the tag of the piece it lies on.
void ReadEnd(const BRepExtrema_DistShapeShape& dist, bool first, const ShapeTagMap& tags,
             DistanceEnd& end, int& support) {
  // Only solution 1 is read: where several pairs of points share the minimum distance, the others
  // are not reported. The caller has made sure that there is at least one.
  const gp_Pnt p = first ? dist.PointOnShape1(1) : dist.PointOnShape2(1);
  end.position = Point3{p.X(), p.Y(), p.Z()};
  const BRepExtrema_SupportType type =
      first ? dist.SupportTypeShape1(1) : dist.SupportTypeShape2(1);
  const TopoDS_Shape on = first ? dist.SupportOnShape1(1) : dist.SupportOnShape2(1);
  support = tags.Find(on);
  // The engine gives parameters only for the matching kind of support, so the type is tested
  // before asking. For a point on a vertex, `end.parameter` keeps its initial values.
  if (type == BRepExtrema_IsOnEdge) {
    double t = 0.0;
    if (first)
      dist.ParOnEdgeS1(1, t);
    else
      dist.ParOnEdgeS2(1, t);
    end.parameter[0] = t;
  } else if (type == BRepExtrema_IsInFace) {
    double u = 0.0, v = 0.0;
    if (first)
      dist.ParOnFaceS1(1, u, v);
    else
      dist.ParOnFaceS2(1, u, v);
    end.parameter[0] = u;
    end.parameter[1] = v;
  }
}

}  // namespace

Status TopologyDistance(const BodyData& a, int tag_a, const BodyData& b, int tag_b,
                        DistanceReport& report, int& support_a, int& support_b) {
  TopoDS_Shape shape_a, shape_b;
  ShapeTagMap tags_a, tags_b;
  if (Status st = BodyToShape(a, shape_a, tags_a); st != Status::kOk) return st;
  if (Status st = BodyToShape(b, shape_b, tags_b); st != Status::kOk) return st;
  return Guarded([&]() {
    TopoDS_Shape piece_a, piece_b;
    if (!FindPiece(shape_a, tags_a, a.tag, tag_a, piece_a) ||
        !FindPiece(shape_b, tags_b, b.tag, tag_b, piece_b))
      return Status::kBadArgument;
    BRepExtrema_DistShapeShape dist(piece_a, piece_b);
    // The solution count is checked as well because ReadEnd takes solution 1 unasked.
    if (!dist.IsDone() || dist.NbSolution() < 1) return Status::kNoSolution;
    // Results gather in locals and are copied out together, so the caller's report and supports
    // stay unchanged if reading an end fails.
    DistanceReport out;
    out.distance = dist.Value();
    int sa = 0, sb = 0;
    // Each end is looked up in the tag map of its own body, as its support is a piece of that
    // body's shape.
    ReadEnd(dist, true, tags_a, out.end[0], sa);
    ReadEnd(dist, false, tags_b, out.end[1], sb);
    report = out;
    support_a = sa;
    support_b = sb;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
