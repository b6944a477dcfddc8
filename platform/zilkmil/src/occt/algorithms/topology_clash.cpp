// Clash classification of two bodies: the distance between their boundaries decides whether they
// meet; apart, a point of one classified against the other's solids decides containment; meeting
// solids are told apart by the volume they share.
#include "occt/algorithms/topology_clash.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <gp_GTrsf.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

// The body's shape, placed by its map when one is given.
Status PlacedShape(const BodyData& body, const Transform3* map, TopoDS_Shape& shape) {
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  if (!map) return Status::kOk;
  gp_GTrsf g;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) g.SetValue(r + 1, c + 1, map->matrix[r][c]);
  if (std::abs(g.VectorialPart().Determinant()) < 1e-12) return Status::kBadTransform;
  BRepBuilderAPI_GTransform moved(shape, g, true);
  if (!moved.IsDone()) return Status::kBadTransform;
  shape = moved.Shape();
  return Status::kOk;
}

// The boundary whose distance decides whether two bodies meet: the faces when there are any
// (a solid's material would answer 0 for a body lying inside it), otherwise the shape itself.
TopoDS_Shape Boundary(const TopoDS_Shape& shape) {
  TopoDS_Compound faces;
  BRep_Builder builder;
  builder.MakeCompound(faces);
  bool any = false;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    builder.Add(faces, f.Current());
    any = true;
  }
  if (!any) return shape;
  // Edges and vertices outside faces (a general body's wires) meet things too.
  for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next())
    builder.Add(faces, e.Current());
  return faces;
}

// A point of the body: a vertex, or for vertex-free faces (a whole sphere) a point of a face.
bool SamplePoint(const TopoDS_Shape& shape, gp_Pnt& at) {
  TopExp_Explorer v(shape, TopAbs_VERTEX);
  if (v.More()) {
    at = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
    return true;
  }
  TopExp_Explorer f(shape, TopAbs_FACE);
  if (!f.More()) return false;
  BRepAdaptor_Surface s(TopoDS::Face(f.Current()));
  at = s.Value(0.5 * (s.FirstUParameter() + s.LastUParameter()),
               0.5 * (s.FirstVParameter() + s.LastVParameter()));
  return true;
}

// True when `at` lies in the material of one of the shape's solids (not in a void of it).
bool InMaterial(const TopoDS_Shape& shape, const gp_Pnt& at, double tolerance) {
  for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
    BRepClass3d_SolidClassifier classifier(s.Current(), at, tolerance);
    if (classifier.State() == TopAbs_IN) return true;
  }
  return false;
}

double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return std::abs(props.Mass());
}

bool HasSolid(const TopoDS_Shape& shape) {
  return TopExp_Explorer(shape, TopAbs_SOLID).More();
}

}  // namespace

Status ClassifyClash(const BodyData& target, const Transform3* target_map, const BodyData& tool,
                     const Transform3* tool_map, double tolerance, ClashKind& kind) {
  kind = ClashKind::kNone;
  if (!(tolerance > 0.0)) return Status::kBadArgument;
  return Guarded([&]() {
    TopoDS_Shape a, b;
    if (Status st = PlacedShape(target, target_map, a); st != Status::kOk) return st;
    if (Status st = PlacedShape(tool, tool_map, b); st != Status::kOk) return st;
    BRepExtrema_DistShapeShape dist(Boundary(a), Boundary(b));
    if (!dist.IsDone()) return Status::kAlgorithmFailed;
    const bool solids = target.type == BodyType::kSolid && tool.type == BodyType::kSolid;
    if (dist.Value() > tolerance) {
      gp_Pnt p;
      if (HasSolid(b) && SamplePoint(a, p) && InMaterial(b, p, tolerance)) {
        kind = ClashKind::kTargetInside;
      } else if (HasSolid(a) && SamplePoint(b, p) && InMaterial(a, p, tolerance)) {
        kind = ClashKind::kToolInside;
      }
      return Status::kOk;
    }
    kind = ClashKind::kTouch;
    if (!solids) return Status::kOk;
    // Meeting solids: the faces cross when the shared material is a real part of both and
    // neither holds the other whole.
    BRepAlgoAPI_Common common(a, b);
    if (!common.IsDone()) return Status::kAlgorithmFailed;
    const double va = Volume(a), vb = Volume(b), vc = Volume(common.Shape());
    const double small = 1e-9 * std::max(va, vb) + tolerance * tolerance * tolerance;
    if (vc > small && vc < va - small && vc < vb - small) kind = ClashKind::kCross;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
