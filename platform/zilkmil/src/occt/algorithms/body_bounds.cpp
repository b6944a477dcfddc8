// Boxes through the engine's shape bounder, on the exact geometry (not on a triangulation) and
// without the tolerance gap it would add around each entity.
#include "occt/algorithms/body_bounds.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

Status ShapeBox(const TopoDS_Shape& shape, Box3& box, bool tight = true) {
  return Guarded([&]() {
    Bnd_Box b;
    // The loose box reads no triangulation: a stale or coarse mesh need not hold the geometry.
    if (tight)
      BRepBndLib::AddOptimal(shape, b, Standard_False, Standard_False);
    else
      BRepBndLib::Add(shape, b, Standard_False);
    // The exact box's optimisation rounds too: one confusion distance more keeps the loose box
    // around it on every side.
    if (!tight && !b.IsVoid()) b.Enlarge(b.GetGap() + Precision::Confusion());
    if (b.IsVoid()) return Status::kAlgorithmFailed;
    if (b.IsOpen()) return Status::kUnsupported;
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    box.low = {x0, y0, z0};
    box.high = {x1, y1, z1};
    return Status::kOk;
  });
}

// The engine sub-shape carrying `tag` (faces or edges of the converted body).
Status SubShapeBox(const BodyData& body, TopAbs_ShapeEnum kind, int tag, Box3& box) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  TopoDS_Shape found;
  Status st = Guarded([&]() {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    for (int i = 1; i <= map.Extent(); ++i) {
      if (tags.Find(map(i)) == tag) {
        found = map(i);
        return Status::kOk;
      }
    }
    return Status::kAlgorithmFailed;
  });
  if (st != Status::kOk) return st;
  return ShapeBox(found, box);
}

}  // namespace

Status BodyBox(const BodyData& body, Box3& box) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  return ShapeBox(shape, box);
}

Status BodyLooseBox(const BodyData& body, Box3& box) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  return ShapeBox(shape, box, false);
}

Status FaceBox(const BodyData& body, int face, Box3& box) {
  if (face < 0 || face >= static_cast<int>(body.faces.size()) || body.faces[face].tag <= 0)
    return Status::kBadArgument;
  return SubShapeBox(body, TopAbs_FACE, body.faces[face].tag, box);
}

Status EdgeBox(const BodyData& body, int edge, Box3& box) {
  if (edge < 0 || edge >= static_cast<int>(body.edges.size()) || body.edges[edge].tag <= 0)
    return Status::kBadArgument;
  return SubShapeBox(body, TopAbs_EDGE, body.edges[edge].tag, box);
}

}  // namespace occt
}  // namespace zilkmil
