// Shape-fixer repairs of bodies, faces and edges.
#include "occt/algorithms/body_repair.h"

#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_ShapeDivideContinuity.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>

#include "occt/algorithms/face_repair_verdict.h"
#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"
#include "occt/geometry/geometry_check.h"

namespace zilkmil {
namespace occt {
namespace {

// The shape's sub-shape of `kind` carrying `tag`.
TopoDS_Shape FindTagged(const TaggedInput& input, TopAbs_ShapeEnum kind, int tag) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(input.shape, kind, map);
  for (int i = 1; i <= map.Extent(); ++i)
    if (input.tags.Find(map(i)) == tag) return map(i);
  return TopoDS_Shape();
}

Status Convert(const BodyData& body, TaggedInput& input) {
  input.body = &body;
  return BodyToShape(body, input.shape, input.tags);
}

}  // namespace

Status RepairFace(const BodyData& body, int face_index, const FaceRepairOptions& options,
                  BodyResult& out, bool* surface_crosses) {
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()))
    return Status::kBadArgument;
  if (surface_crosses) *surface_crosses = false;
  if (options.surface || !options.loops) {
    // A surface that crosses itself cannot be mended by the face's loops: the caller re-makes it.
    GeometryCheckOptions check;
    check.degeneracy = check.continuity = false;
    check.self_intersection = true;
    check.max_faults = 1;
    std::vector<Fault> faults;
    if (CheckSurface(*body.faces[face_index].surface, check, faults) == Status::kOk &&
        !faults.empty()) {
      if (surface_crosses) *surface_crosses = true;
      return Status::kOk;
    }
  }
  TaggedInput input;
  if (Status st = Convert(body, input); st != Status::kOk) return st;
  TopoDS_Shape result;
  Handle(BRepTools_History) history;
  const Status st = Guarded([&]() {
    const TopoDS_Shape face = FindTagged(input, TopAbs_FACE, body.faces[face_index].tag);
    if (face.IsNull()) return Status::kBadArgument;
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    ShapeFix_Face fix(TopoDS::Face(face));
    fix.SetContext(context);
    fix.SetPrecision(kDefaultTolerance);
    if (options.surface || options.loops) {
      const int loops = options.loops ? 1 : 0;
      const int surface = options.surface ? 1 : 0;
      fix.FixWireMode() = loops;
      fix.FixOrientationMode() = loops;
      fix.FixSmallAreaWireMode() = loops;
      fix.FixIntersectingWiresMode() = loops;
      fix.FixAddNaturalBoundMode() = surface;
      fix.FixMissingSeamMode() = surface;
      fix.FixPeriodicDegeneratedMode() = surface;
    }
    fix.FixSplitFaceMode() = options.split ? 1 : 0;
    fix.FixLoopWiresMode() = options.split ? 1 : 0;
    fix.Perform();
    if (fix.Status(ShapeExtend_FAIL)) return Status::kAlgorithmFailed;
    if (!fix.Result().IsSame(face) && !context->IsRecorded(face))
      context->Replace(face, fix.Result());
    result = context->Apply(input.shape);
    history = context->History();
    return result.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (st != Status::kOk) return st;
  if (Status read = ReadBackWithHistory(result, {&input}, history, out); read != Status::kOk)
    return read;
  return JudgeFaceRepair(body, face_index, out);
}

namespace {

// The tolerances of an edge and of its two vertices (0 where it has none) in the shape.
struct EdgeTolerances {
  explicit EdgeTolerances(const TopoDS_Edge& edge) {
    values[0] = BRep_Tool::Tolerance(edge);
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last);
    if (!first.IsNull()) values[1] = BRep_Tool::Tolerance(first);
    if (!last.IsNull()) values[2] = BRep_Tool::Tolerance(last);
  }
  bool operator!=(const EdgeTolerances& other) const {
    return values[0] != other.values[0] || values[1] != other.values[1] ||
           values[2] != other.values[2];
  }
  double values[3] = {0.0, 0.0, 0.0};
};

// True when a coedge of the edge has no pcurve of its own in the record: writing the edge back
// would add the one the conversion made.
bool PCurveMissing(const BodyData& body, int e) {
  for (const FaceData& face : body.faces)
    for (const LoopData& loop : face.loops)
      for (const CoedgeData& coedge : loop.coedges)
        if (coedge.edge == e && !coedge.pcurve) return true;
  return false;
}

}  // namespace

Status RepairEdges(const BodyData& body, const std::vector<int>& edge_indices, double max_tolerance,
                   bool deep, BodyResult& out, bool* changed) {
  bool done = false;
  for (int e : edge_indices)
    if (e < 0 || e >= static_cast<int>(body.edges.size())) return Status::kBadArgument;
  TaggedInput input;
  if (Status st = Convert(body, input); st != Status::kOk) return st;
  const Status st = Guarded([&]() {
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(input.shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    ShapeFix_Edge fix;
    for (int e : edge_indices) {
      const TopoDS_Shape shape = FindTagged(input, TopAbs_EDGE, body.edges[e].tag);
      if (shape.IsNull()) return Status::kBadArgument;
      const TopoDS_Edge edge = TopoDS::Edge(shape);
      if (BRep_Tool::Degenerated(edge)) continue;
      const EdgeTolerances converted(edge);
      if (edge_faces.Contains(edge)) {
        for (const TopoDS_Shape& f : edge_faces.FindFromKey(edge)) {
          const TopoDS_Face face = TopoDS::Face(f);
          if (deep && fix.FixRemovePCurve(edge, face)) done = true;
          if (fix.FixAddPCurve(edge, face, Standard_False, kDefaultTolerance)) done = true;
          if (fix.FixReversed2d(edge, face)) done = true;
        }
      }
      if (fix.FixSameParameter(edge, kDefaultTolerance)) done = true;
      if (fix.FixVertexTolerance(edge)) done = true;
      // Tolerances the fixer raised without saying so, and pcurves only the conversion has, are
      // changes to write back too.
      if (EdgeTolerances(edge) != converted || PCurveMissing(body, e)) done = true;
      if (max_tolerance > 0.0) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(edge, first, last);
        double needed = BRep_Tool::Tolerance(edge);
        for (const TopoDS_Vertex& v : {first, last})
          if (!v.IsNull()) needed = std::max(needed, BRep_Tool::Tolerance(v));
        if (needed > max_tolerance) return Status::kToleranceNotMet;
      }
    }
    return Status::kOk;
  });
  if (st != Status::kOk) return st;
  if (changed) *changed = done;
  // A sound edge is not rewritten.
  if (changed && !done) return Status::kOk;
  // The fixer edits edges and vertices in place: every sub-shape is still itself.
  return ReadBackWithHistory(input.shape, {&input}, nullptr, out);
}

Status SplitAtTangentBreaks(const BodyData& body, BodyResult& out) {
  TaggedInput input;
  if (Status st = Convert(body, input); st != Status::kOk) return st;
  TopoDS_Shape result;
  Handle(BRepTools_History) history;
  const Status st = Guarded([&]() {
    ShapeUpgrade_ShapeDivideContinuity divide(input.shape);
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    divide.SetContext(context);
    divide.SetBoundaryCriterion(GeomAbs_G1);
    divide.SetPCurveCriterion(GeomAbs_G1);
    divide.SetSurfaceCriterion(GeomAbs_G1);
    divide.SetTolerance(kDefaultTolerance);
    if (!divide.Perform() && divide.Status(ShapeExtend_FAIL)) return Status::kAlgorithmFailed;
    result = divide.Result();
    history = divide.GetContext()->History();
    return result.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (st != Status::kOk) return st;
  return ReadBackWithHistory(result, {&input}, history, out);
}

Status RepairBody(const BodyData& body, BodyResult& out) {
  TaggedInput input;
  if (Status st = Convert(body, input); st != Status::kOk) return st;
  TopoDS_Shape result;
  Handle(BRepTools_History) history;
  const Status st = Guarded([&]() {
    Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(input.shape);
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape();
    fix->SetContext(context);
    fix->SetPrecision(kDefaultTolerance);
    fix->SetMaxTolerance(1.0e-3);
    fix->Perform();
    if (fix->Status(ShapeExtend_FAIL)) return Status::kAlgorithmFailed;
    result = fix->Shape();
    history = context->History();
    return result.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (st != Status::kOk) return st;
  return ReadBackWithHistory(result, {&input}, history, out);
}

}  // namespace occt
}  // namespace zilkmil
