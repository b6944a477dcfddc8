// Imprints through the engine's splitter: the curve's edge is the tool, the body the object, so
// only the body's pieces come back.
#include "occt/algorithms/face_imprint.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <cmath>
#include <vector>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

// The splitter keeps the tool's pieces that run through a solid's material as edges inside the
// solid. They lie on no face, so they are no part of an imprint (the record would hold them as
// loose wire edges of the body): they are taken out of the solids of the result.
void DropToolPiecesInSolids(TopoDS_Shape& result) {
  if (result.ShapeType() == TopAbs_COMPOUND) {
    for (TopoDS_Iterator it(result); it.More(); it.Next()) {
      TopoDS_Shape part = it.Value();
      DropToolPiecesInSolids(part);
    }
    return;
  }
  if (result.ShapeType() != TopAbs_SOLID) return;
  std::vector<TopoDS_Shape> loose;
  for (TopoDS_Iterator it(result); it.More(); it.Next()) {
    const TopAbs_ShapeEnum type = it.Value().ShapeType();
    if (type == TopAbs_EDGE || type == TopAbs_WIRE || type == TopAbs_VERTEX)
      loose.push_back(it.Value());
  }
  if (loose.empty()) return;
  BRep_Builder builder;
  result.Free(Standard_True);
  for (const TopoDS_Shape& piece : loose) builder.Remove(result, piece);
}

Status Imprint(const BodyData& body, int face_index, const Handle(Geom_Curve) & curve, double t_low,
               double t_high, ImprintOutcome& outcome) {
  TaggedInput input;
  input.body = &body;
  Status status = BodyToShape(body, input.shape, input.tags);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    BRepBuilderAPI_MakeEdge edge_maker(curve, t_low, t_high);
    if (!edge_maker.IsDone()) return Status::kDegenerate;
    const TopoDS_Edge tool = edge_maker.Edge();
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape objects;
    TopTools_ListOfShape tools;
    objects.Append(input.shape);
    tools.Append(tool);
    splitter.SetArguments(objects);
    splitter.SetTools(tools);
    splitter.SetRunParallel(Standard_False);
    splitter.SetToFillHistory(Standard_True);
    splitter.Build();
    if (splitter.HasErrors() || !splitter.IsDone()) return Status::kAlgorithmFailed;
    TopoDS_Shape pieces = splitter.Shape();
    DropToolPiecesInSolids(pieces);
    ImprintOutcome local;
    status = ReadBackWithHistory(pieces, {&input}, splitter.History(), local.result);
    if (status != Status::kOk) return status;
    // An imprint only adds edges and splits faces: a face gone from the result is the splitter's
    // failure, never an answer.
    for (const TagEvent& e : local.result.events)
      if (e.kind == TagEventKind::kDeleted && e.entity == EntityKind::kFace)
        return Status::kAlgorithmFailed;
    // The new faces: the pieces split off the imprinted face (its kept piece is not new).
    const int face_tag = body.faces[static_cast<size_t>(face_index)].tag;
    for (const TagEvent& e : local.result.events) {
      if (e.kind == TagEventKind::kSplit && e.entity == EntityKind::kFace &&
          e.old_tag == face_tag) {
        local.faces.push_back(e.index);
      }
    }
    // Edges made from the curve: those the tool edge's history points at.
    TopTools_IndexedMapOfShape result_edges;
    TopExp::MapShapes(pieces, TopAbs_EDGE, result_edges);
    for (const TopoDS_Shape& piece : splitter.Modified(tool)) {
      const int index = result_edges.FindIndex(piece);
      if (index > 0) local.new_edges.push_back(index - 1);
    }
    if (result_edges.Contains(tool)) local.new_edges.push_back(result_edges.FindIndex(tool) - 1);
    outcome = std::move(local);
    return Status::kOk;
  });
}

bool FaceIndexOk(const BodyData& body, int face_index) {
  return face_index >= 0 && face_index < static_cast<int>(body.faces.size());
}

}  // namespace

Status ImprintCurveOnFace(const BodyData& body, int face_index, const CurveRef& curve, double t_low,
                          double t_high, ImprintOutcome& outcome) {
  if (!FaceIndexOk(body, face_index) || !curve || curve->Curve().IsNull() ||
      !std::isfinite(t_low) || !std::isfinite(t_high) || t_high < t_low)
    return Status::kBadArgument;
  // A tool of no length (an empty interval, a curve that is one point) would leave an edge
  // without extent in the face.
  if (t_high == t_low) return Status::kCollapsed;
  Status status = Guarded([&]() {
    GeomAdaptor_Curve adaptor(curve->Curve(), t_low, t_high);
    return GCPnts_AbscissaPoint::Length(adaptor, t_low, t_high) > Precision::Confusion()
               ? Status::kOk
               : Status::kCollapsed;
  });
  if (status != Status::kOk) return status;
  return Imprint(body, face_index, curve->Curve(), t_low, t_high, outcome);
}

Status SplitFaceAtParam(const BodyData& body, int face_index, bool along_u, double param,
                        ImprintOutcome& outcome) {
  if (!FaceIndexOk(body, face_index)) return Status::kBadArgument;
  // The face's parameter box bounds the iso line.
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags);
  if (status != Status::kOk) return status;
  Handle(Geom_Curve) iso;
  double low = 0.0;
  double high = 0.0;
  status = Guarded([&]() {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    const int tag = body.faces[static_cast<size_t>(face_index)].tag;
    TopoDS_Face face;
    for (int i = 1; i <= faces.Extent(); ++i) {
      if (tags.Find(faces(i)) == tag) face = TopoDS::Face(faces(i));
    }
    if (face.IsNull()) return Status::kBadArgument;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    if (along_u ? (param <= u0 || param >= u1) : (param <= v0 || param >= v1)) {
      return Status::kOutOfDomain;
    }
    const Handle(Geom_Surface)& surface =
        body.faces[static_cast<size_t>(face_index)].surface->Surface();
    iso = along_u ? surface->UIso(param) : surface->VIso(param);
    low = along_u ? v0 : u0;
    high = along_u ? v1 : u1;
    return iso.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (status != Status::kOk) return status;
  return Imprint(body, face_index, iso, low, high, outcome);
}

}  // namespace occt
}  // namespace zilkmil
