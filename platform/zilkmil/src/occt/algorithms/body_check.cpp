// Body, face and edge checks.
#include "occt/algorithms/body_check.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <BOPAlgo_CheckResult.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <map>
#include <set>

#include "occt/algorithms/face_collapse.h"
#include "occt/algorithms/wire_crossings.h"
#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_bspline.h"

namespace zilkmil {
namespace occt {
namespace {

FaultKind FromEngineStatus(BRepCheck_Status status, TopAbs_ShapeEnum type) {
  switch (status) {
    case BRepCheck_InvalidPointOnCurve:
    case BRepCheck_InvalidPointOnCurveOnSurface:
    case BRepCheck_InvalidPointOnSurface:
      return FaultKind::kVertexNotOnGeometry;
    case BRepCheck_No3DCurve:
    case BRepCheck_NoSurface:
      return FaultKind::kInvalidGeometry;
    case BRepCheck_Multiple3DCurve:
    case BRepCheck_Invalid3DCurve:
    case BRepCheck_NoCurveOnSurface:
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_InvalidSameParameterFlag:
    case BRepCheck_InvalidDegeneratedFlag:
    case BRepCheck_InvalidRange:
      return FaultKind::kBadEdge;
    case BRepCheck_InvalidCurveOnSurface:
    case BRepCheck_InvalidCurveOnClosedSurface:
      return FaultKind::kCurveNotOnSurface;
    case BRepCheck_FreeEdge:
    case BRepCheck_NotClosed:
      return type == TopAbs_WIRE ? FaultKind::kBadLoop : FaultKind::kOpenShell;
    case BRepCheck_InvalidMultiConnexity:
    case BRepCheck_EmptyShell:
    case BRepCheck_RedundantFace:
    case BRepCheck_UnorientableShape:
      return FaultKind::kBadShell;
    case BRepCheck_NotConnected:
      return type == TopAbs_WIRE ? FaultKind::kBadLoop : FaultKind::kBadShell;
    case BRepCheck_EmptyWire:
    case BRepCheck_RedundantEdge:
    case BRepCheck_InvalidWire:
    case BRepCheck_RedundantWire:
      return FaultKind::kBadLoop;
    case BRepCheck_SelfIntersectingWire:
      return FaultKind::kSelfIntersectingLoop;
    case BRepCheck_IntersectingWires:
    case BRepCheck_InvalidImbricationOfWires:
      return FaultKind::kLoopsIntersect;
    case BRepCheck_InvalidImbricationOfShells:
    case BRepCheck_EnclosedRegion:
      return FaultKind::kBadShellNesting;
    case BRepCheck_SubshapeNotInShape:
    case BRepCheck_BadOrientation:
    case BRepCheck_BadOrientationOfSubshape:
      return FaultKind::kBadOrientation;
    case BRepCheck_InvalidToleranceValue:
      return FaultKind::kBadTolerance;
    case BRepCheck_InvalidPolygonOnTriangulation:
    case BRepCheck_NoError:
      break;
    default:
      return FaultKind::kCheckFailed;
  }
  return FaultKind::kCheckFailed;
}

bool Ignorable(BRepCheck_Status status) {
  // Display meshes are no part of the model.
  return status == BRepCheck_NoError || status == BRepCheck_InvalidPolygonOnTriangulation;
}

EntityKind EntityOf(TopAbs_ShapeEnum type) {
  switch (type) {
    case TopAbs_VERTEX:
      return EntityKind::kVertex;
    case TopAbs_EDGE:
      return EntityKind::kEdge;
    case TopAbs_WIRE:
      return EntityKind::kLoop;
    case TopAbs_FACE:
      return EntityKind::kFace;
    case TopAbs_SHELL:
      return EntityKind::kShell;
    case TopAbs_SOLID:
      return EntityKind::kRegion;
    default:
      return EntityKind::kBody;
  }
}

Point3 PositionOf(const TopoDS_Shape& shape) {
  gp_Pnt p;
  switch (shape.ShapeType()) {
    case TopAbs_VERTEX:
      p = BRep_Tool::Pnt(TopoDS::Vertex(shape));
      break;
    case TopAbs_EDGE: {
      const TopoDS_Edge& edge = TopoDS::Edge(shape);
      double first = 0.0;
      double last = 0.0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      if (!curve.IsNull()) {
        p = curve->Value(0.5 * (first + last));
        break;
      }
      [[fallthrough]];
    }
    default: {
      Bnd_Box box;
      BRepBndLib::Add(shape, box);
      if (box.IsVoid()) return {};
      double x0, y0, z0, x1, y1, z1;
      box.Get(x0, y0, z0, x1, y1, z1);
      p.SetCoord(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
      if (shape.ShapeType() == TopAbs_FACE) {
        const TopoDS_Face& face = TopoDS::Face(shape);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (!surface.IsNull()) p = surface->Value(0.5 * (u0 + u1), 0.5 * (v0 + v1));
      }
    }
  }
  return {p.X(), p.Y(), p.Z()};
}

class FaultList {
 public:
  FaultList(const ShapeTagMap& tags, int limit) : tags_(tags), limit_(limit) {}

  void Add(FaultKind kind, const TopoDS_Shape& shape, const TopoDS_Shape& other = TopoDS_Shape(),
           const TopoDS_Shape& context = TopoDS_Shape()) {
    if (Full()) return;
    const int tag = tags_.Find(shape);
    const EntityKind entity = EntityOf(shape.ShapeType());
    const int context_tag = context.IsNull() ? 0 : tags_.Find(context);
    if (!seen_
             .insert({static_cast<int>(kind), static_cast<int>(entity),
                      tag ? tag : next_untagged_--, context_tag})
             .second) {
      return;
    }
    Fault fault;
    fault.kind = kind;
    fault.entity = entity;
    fault.tag = tag;
    fault.second_tag = other.IsNull() ? 0 : tags_.Find(other);
    fault.position = PositionOf(shape);
    if (!context.IsNull()) {
      fault.context = EntityOf(context.ShapeType());
      fault.context_tag = context_tag;
    }
    faults_.push_back(fault);
  }

  void AddRecord(const Fault& fault) {
    if (!Full()) faults_.push_back(fault);
  }

  bool Full() const { return static_cast<int>(faults_.size()) >= limit_; }
  std::vector<Fault>& Faults() { return faults_; }

 private:
  const ShapeTagMap& tags_;
  int limit_;
  std::vector<Fault> faults_;
  std::set<std::tuple<int, int, int, int>> seen_;
  int next_untagged_ = -1;
};

void RunEngineAnalyzer(const TopoDS_Shape& shape, FaultList& faults) {
  BRepCheck_Analyzer analyzer(shape, Standard_True, Standard_False);
  const TopAbs_ShapeEnum kinds[] = {TopAbs_VERTEX, TopAbs_EDGE,  TopAbs_WIRE,
                                    TopAbs_FACE,   TopAbs_SHELL, TopAbs_SOLID};
  for (TopAbs_ShapeEnum kind : kinds) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    for (int i = 1; i <= map.Extent() && !faults.Full(); ++i) {
      const Handle(BRepCheck_Result)& result = analyzer.Result(map(i));
      if (result.IsNull()) continue;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next()) {
        if (!Ignorable(it.Value())) faults.Add(FromEngineStatus(it.Value(), kind), map(i));
      }
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext()) {
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More();
             it.Next()) {
          if (!Ignorable(it.Value())) {
            faults.Add(FromEngineStatus(it.Value(), kind), map(i), TopoDS_Shape(),
                       result->ContextualShape());
          }
        }
      }
    }
  }
}

FaultKind FromArgumentStatus(BOPAlgo_CheckStatus status) {
  switch (status) {
    case BOPAlgo_SelfIntersect:
      return FaultKind::kSelfIntersection;
    case BOPAlgo_TooSmallEdge:
      return FaultKind::kSmallEdge;
    case BOPAlgo_NonRecoverableFace:
      return FaultKind::kBadFace;
    case BOPAlgo_GeomAbs_C0:
      return FaultKind::kDiscontinuity;
    case BOPAlgo_InvalidCurveOnSurface:
      return FaultKind::kCurveNotOnSurface;
    case BOPAlgo_IncompatibilityOfVertex:
    case BOPAlgo_IncompatibilityOfEdge:
    case BOPAlgo_IncompatibilityOfFace:
      return FaultKind::kInvalidGeometry;
    default:
      return FaultKind::kCheckFailed;
  }
}

// The engine's continuity test flags every curve and surface that is C0 in its parameters, yet a
// rational B-spline of a circle (the exact form of a cylinder, cone, sphere or torus) is C0 at
// its knots while its tangents run on: only a B-spline whose tangent or normal really turns at a
// knot is not G1. Geometry we cannot judge keeps the engine's verdict.
bool TangentContinuous(const TopoDS_Shape& shape) {
  std::vector<double> u, v;
  if (shape.ShapeType() == TopAbs_EDGE) {
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(shape), first, last);
    return !curve.IsNull() && FindG1BreaksOnCurve(CurveGeom(curve), u) == Status::kOk && u.empty();
  }
  if (shape.ShapeType() == TopAbs_FACE) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(shape));
    return !surface.IsNull() && FindG1BreaksOnSurface(SurfaceGeom(surface), u, v) == Status::kOk &&
           u.empty() && v.empty();
  }
  return false;
}

void RunArgumentAnalyzer(const TopoDS_Shape& shape, const CheckOptions& options,
                         FaultList& faults) {
  BOPAlgo_ArgumentAnalyzer analyzer;
  analyzer.SetShape1(shape);
  analyzer.ArgumentTypeMode() = Standard_False;
  analyzer.SelfInterMode() = options.self_intersection;
  analyzer.SmallEdgeMode() = options.small_edges;
  analyzer.RebuildFaceMode() = Standard_False;
  analyzer.ContinuityMode() = options.continuity;
  analyzer.CurveOnSurfaceMode() = Standard_False;  // the topology analyzer measures that already
  analyzer.SetRunParallel(Standard_False);
  analyzer.Perform();
  if (!analyzer.HasFaulty()) return;
  for (const BOPAlgo_CheckResult& result : analyzer.GetCheckResult()) {
    const FaultKind kind = FromArgumentStatus(result.GetCheckStatus());
    const TopTools_ListOfShape& shapes = result.GetFaultyShapes1();
    if (shapes.IsEmpty()) {
      faults.Add(kind, shape);
      continue;
    }
    const TopoDS_Shape& first = shapes.First();
    if (kind == FaultKind::kDiscontinuity && TangentContinuous(first)) continue;
    const TopoDS_Shape second = shapes.Extent() > 1 ? shapes.Last() : TopoDS_Shape();
    // A face meeting itself only where its iso lines collapse to a point is sound.
    if (kind == FaultKind::kSelfIntersection && first.ShapeType() == TopAbs_FACE &&
        (second.IsNull() || second.IsSame(first)) &&
        !SelfIntersectsAwayFromCollapse(TopoDS::Face(first))) {
      continue;
    }
    faults.Add(kind, first, second);
  }
}

// Our own consistency checks on the record: region kinds, closed solid shells, chained loops.
void RunRecordChecks(const BodyData& body, FaultList& faults) {
  auto record = [&](FaultKind kind, EntityKind entity, int tag, Point3 where = {}) {
    faults.AddRecord({kind, entity, tag, 0, where});
  };
  if (body.regions.empty() || body.regions.front().solid) {
    record(FaultKind::kRegionInconsistent, EntityKind::kBody, body.tag);
    return;
  }
  int solid_regions = 0;
  for (const RegionData& region : body.regions) solid_regions += region.solid ? 1 : 0;
  if ((body.type == BodyType::kSolid) != (solid_regions > 0) && body.type != BodyType::kGeneral) {
    record(FaultKind::kRegionInconsistent, EntityKind::kBody, body.tag);
  }
  for (const RegionData& region : body.regions) {
    if (region.solid && region.shells.empty()) {
      record(FaultKind::kRegionInconsistent, EntityKind::kRegion, region.tag);
    }
    if (!region.solid) continue;
    for (const ShellData& shell : region.shells) {
      // Every edge of a closed shell is used twice, once in each sense.
      std::map<int, int> balance;
      std::map<int, int> uses;
      for (int f : shell.faces) {
        for (const LoopData& loop : body.faces[static_cast<size_t>(f)].loops) {
          for (const CoedgeData& c : loop.coedges) {
            balance[c.edge] += c.forward ? 1 : -1;
            ++uses[c.edge];
          }
        }
      }
      for (const auto& [edge, count] : uses) {
        const EdgeData& e = body.edges[static_cast<size_t>(edge)];
        if (!e.curve) continue;  // a pole: used once by its face
        if (count != 2 || balance[edge] != 0) {
          Point3 where;
          if (e.start >= 0) where = body.vertices[static_cast<size_t>(e.start)].point;
          record(FaultKind::kOpenShell, EntityKind::kShell, shell.tag, where);
          break;
        }
      }
    }
  }
  for (const FaceData& face : body.faces) {
    for (const LoopData& loop : face.loops) {
      const size_t n = loop.coedges.size();
      for (size_t i = 0; i < n; ++i) {
        const CoedgeData& a = loop.coedges[i];
        const CoedgeData& b = loop.coedges[(i + 1) % n];
        const EdgeData& ea = body.edges[static_cast<size_t>(a.edge)];
        const EdgeData& eb = body.edges[static_cast<size_t>(b.edge)];
        const int a_end = a.forward ? ea.end : ea.start;
        const int b_start = b.forward ? eb.start : eb.end;
        if (a_end != b_start) {
          record(FaultKind::kBadLoop, EntityKind::kLoop, loop.tag,
                 a_end >= 0 ? body.vertices[static_cast<size_t>(a_end)].point : Point3{});
          break;
        }
      }
    }
  }
}

void RunVolumeCheck(const TopoDS_Shape& shape, FaultList& faults) {
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(ex.Current(), props, Standard_True);
    if (props.Mass() < 0.0) faults.Add(FaultKind::kInsideOut, ex.Current());
  }
}

// Wire edges that run through themselves or through one another: the engine's analyzers judge
// edges one by one and let a wire cross itself.
void RunWireCrossingCheck(const TopoDS_Shape& shape, const ShapeTagMap& tags,
                          const CheckOptions& options, FaultList& faults) {
  std::vector<Fault> crossings;
  FindWireCrossings(shape, tags, options.max_faults, crossings);
  for (const Fault& fault : crossings) faults.AddRecord(fault);
}

Status CheckShape(const BodyData& body, const TopoDS_Shape& shape, const ShapeTagMap& tags,
                  const CheckOptions& options, bool whole_body, std::vector<Fault>& out) {
  return Guarded([&]() {
    FaultList faults(tags, options.max_faults);
    if (options.regions && whole_body) RunRecordChecks(body, faults);
    if (options.topology && !faults.Full()) RunEngineAnalyzer(shape, faults);
    if (whole_body && !faults.Full()) RunVolumeCheck(shape, faults);
    if (whole_body && options.topology && !faults.Full() &&
        (body.type == BodyType::kWire || body.type == BodyType::kGeneral)) {
      RunWireCrossingCheck(shape, tags, options, faults);
    }
    if ((options.self_intersection || options.small_edges || options.continuity) &&
        !faults.Full()) {
      RunArgumentAnalyzer(shape, options, faults);
    }
    out = std::move(faults.Faults());
    return Status::kOk;
  });
}

// The shape of one entity of a converted body.
Status FindShape(const TopoDS_Shape& shape, const ShapeTagMap& tags, TopAbs_ShapeEnum type, int tag,
                 TopoDS_Shape& found) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  for (int i = 1; i <= map.Extent(); ++i) {
    if (tags.Find(map(i)) == tag) {
      found = map(i);
      return Status::kOk;
    }
  }
  return Status::kBadArgument;
}

// Faces without a surface cannot be converted: each is reported as missing its geometry, with
// the record's own checks when asked for. Answers true when there is such a face.
bool ReportMissingSurfaces(const BodyData& body, const std::vector<int>& face_indices,
                           const CheckOptions& options, bool whole_body, std::vector<Fault>& out) {
  bool missing = false;
  for (int i : face_indices) {
    const FaceData& face = body.faces[static_cast<size_t>(i)];
    missing = missing || !face.surface || face.surface->Surface().IsNull();
  }
  if (!missing) return false;
  ShapeTagMap no_tags;
  FaultList faults(no_tags, options.max_faults);
  for (int i : face_indices) {
    const FaceData& face = body.faces[static_cast<size_t>(i)];
    if (!face.surface || face.surface->Surface().IsNull())
      faults.AddRecord({FaultKind::kInvalidGeometry, EntityKind::kFace, face.tag, 0, Point3{}});
  }
  if (options.regions && whole_body) RunRecordChecks(body, faults);
  out = std::move(faults.Faults());
  return true;
}

std::vector<int> AllFaces(const BodyData& body) {
  std::vector<int> all(body.faces.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  return all;
}

// The faces `face_indices` of a body as a sheet record of their own, with the edges and
// vertices they use (reindexed).
BodyData FaceSetRecord(const BodyData& body, const std::vector<int>& face_indices) {
  BodyData out;
  out.tag = body.tag;
  out.type = BodyType::kSheet;
  out.regions.resize(1);
  out.regions[0].tag = body.regions.empty() ? 0 : body.regions[0].tag;
  out.regions[0].shells.resize(1);
  std::vector<int> edge_map(body.edges.size(), -1);
  std::vector<int> vertex_map(body.vertices.size(), -1);
  auto vertex = [&](int v) {
    if (v < 0) return -1;
    int& mapped = vertex_map[static_cast<size_t>(v)];
    if (mapped < 0) {
      mapped = static_cast<int>(out.vertices.size());
      out.vertices.push_back(body.vertices[static_cast<size_t>(v)]);
    }
    return mapped;
  };
  for (int f : face_indices) {
    FaceData face = body.faces[static_cast<size_t>(f)];
    for (LoopData& loop : face.loops) {
      loop.vertex = vertex(loop.vertex);
      for (CoedgeData& c : loop.coedges) {
        int& mapped = edge_map[static_cast<size_t>(c.edge)];
        if (mapped < 0) {
          EdgeData e = body.edges[static_cast<size_t>(c.edge)];
          e.start = vertex(e.start);
          e.end = vertex(e.end);
          mapped = static_cast<int>(out.edges.size());
          out.edges.push_back(std::move(e));
        }
        c.edge = mapped;
      }
    }
    out.regions[0].shells[0].faces.push_back(static_cast<int>(out.faces.size()));
    out.faces.push_back(std::move(face));
  }
  return out;
}

}  // namespace

void CheckRecord(const BodyData& body, std::vector<Fault>& faults) {
  ShapeTagMap no_tags;
  FaultList list(no_tags, 1000);
  RunRecordChecks(body, list);
  faults = std::move(list.Faults());
}

Status CheckFaceSet(const BodyData& body, const std::vector<int>& face_indices,
                    std::vector<Fault>& faults) {
  for (int f : face_indices)
    if (f < 0 || f >= static_cast<int>(body.faces.size())) return Status::kBadArgument;
  if (face_indices.empty()) {
    faults.clear();
    return Status::kOk;
  }
  const BodyData set = FaceSetRecord(body, face_indices);
  CheckOptions options;
  options.regions = false;
  if (ReportMissingSurfaces(set, AllFaces(set), options, false, faults)) return Status::kOk;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(set, shape, tags, nullptr, false);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    // The faces alone: a compound holds no shell for the analyzer to judge.
    TopoDS_Compound faces;
    BRep_Builder builder;
    builder.MakeCompound(faces);
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
      builder.Add(faces, ex.Current());
    FaultList list(tags, options.max_faults);
    RunRecordChecks(set, list);
    if (!list.Full()) RunEngineAnalyzer(faces, list);
    faults = std::move(list.Faults());
    return Status::kOk;
  });
}

Status CheckBody(const BodyData& body, const CheckOptions& options, std::vector<Fault>& faults) {
  if (options.max_faults <= 0) return Status::kBadArgument;
  if (ReportMissingSurfaces(body, AllFaces(body), options, true, faults)) return Status::kOk;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags, nullptr, false);
  if (status != Status::kOk) return status;
  return CheckShape(body, shape, tags, options, true, faults);
}

Status CheckFace(const BodyData& body, int face_index, const CheckOptions& options,
                 std::vector<Fault>& faults) {
  if (options.max_faults <= 0 || face_index < 0 ||
      face_index >= static_cast<int>(body.faces.size()) ||
      body.faces[static_cast<size_t>(face_index)].tag == 0) {
    return Status::kBadArgument;
  }
  if (ReportMissingSurfaces(body, {face_index}, options, false, faults)) return Status::kOk;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags, nullptr, false);
  if (status != Status::kOk) return status;
  TopoDS_Shape face;
  status = Guarded([&]() {
    return FindShape(shape, tags, TopAbs_FACE, body.faces[static_cast<size_t>(face_index)].tag,
                     face);
  });
  if (status != Status::kOk) return status;
  CheckOptions face_options = options;
  face_options.self_intersection = false;  // a face alone: its loops, edges and geometry
  return CheckShape(body, face, tags, face_options, false, faults);
}

Status CheckEdge(const BodyData& body, int edge_index, const CheckOptions& options,
                 std::vector<Fault>& faults) {
  if (options.max_faults <= 0 || edge_index < 0 ||
      edge_index >= static_cast<int>(body.edges.size()) ||
      body.edges[static_cast<size_t>(edge_index)].tag == 0) {
    return Status::kBadArgument;
  }
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags, nullptr, false);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    TopoDS_Shape edge;
    Status found =
        FindShape(shape, tags, TopAbs_EDGE, body.edges[static_cast<size_t>(edge_index)].tag, edge);
    if (found != Status::kOk) return found;
    // The edge is checked against every face that uses it: curve, pcurves, vertices.
    FaultList list(tags, options.max_faults);
    BRepCheck_Analyzer analyzer(shape, Standard_True, Standard_False);
    auto scan = [&](const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
      const Handle(BRepCheck_Result)& result = analyzer.Result(s);
      if (result.IsNull()) return;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next()) {
        if (!Ignorable(it.Value())) list.Add(FromEngineStatus(it.Value(), kind), s);
      }
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext()) {
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More();
             it.Next()) {
          if (!Ignorable(it.Value())) {
            list.Add(FromEngineStatus(it.Value(), kind), s, TopoDS_Shape(),
                     result->ContextualShape());
          }
        }
      }
    };
    scan(edge, TopAbs_EDGE);
    for (TopExp_Explorer ex(edge, TopAbs_VERTEX); ex.More(); ex.Next())
      scan(ex.Current(), TopAbs_VERTEX);
    if (options.small_edges || options.continuity) {
      CheckOptions edge_options = options;
      edge_options.self_intersection = false;
      RunArgumentAnalyzer(edge, edge_options, list);
    }
    faults = std::move(list.Faults());
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
