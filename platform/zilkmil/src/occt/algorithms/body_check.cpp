// Body, face and edge checks.
#include "occt/algorithms/body_check.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <BOPAlgo_CheckResult.hxx>
#include <BOPTools_AlgoTools.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IntTools_Context.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "occt/algorithms/face_collapse.h"
#include "occt/algorithms/face_face_check.h"
#include "occt/algorithms/face_geometry_check.h"
#include "occt/algorithms/loop_meet.h"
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
      return FaultKind::kMissingCurve;
    case BRepCheck_NoSurface:
      return FaultKind::kInvalidGeometry;
    case BRepCheck_NoCurveOnSurface:
      return FaultKind::kMissingPCurve;
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_InvalidSameParameterFlag:
      return FaultKind::kCurveOffPCurves;
    case BRepCheck_Multiple3DCurve:
    case BRepCheck_Invalid3DCurve:
    case BRepCheck_InvalidDegeneratedFlag:
    case BRepCheck_InvalidRange:
      return FaultKind::kBadParametrisation;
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
    case BRepCheck_IntersectingWires:
      return FaultKind::kSelfIntersectingLoop;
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
    AddAt(kind, shape, other, context, PositionOf(shape));
  }

  // As Add, at a position of the caller's.
  void AddAt(FaultKind kind, const TopoDS_Shape& shape, const TopoDS_Shape& other,
             const TopoDS_Shape& context, const Point3& position) {
    if (Full()) return;
    const Fault fault = Make(kind, shape, other, context, position);
    if (recording_) recording_->push_back(fault);
    Insert(fault);
  }

  // From here on every record Add and AddAt make is also appended to `made` (made before the
  // duplicates are dropped); null stops it.
  void Record(std::vector<Fault>* made) { recording_ = made; }

  // The record AddAt would add, not added.
  Fault Make(FaultKind kind, const TopoDS_Shape& shape, const TopoDS_Shape& other,
             const TopoDS_Shape& context, const Point3& position) const {
    // The analyzers cannot examine an edge that lacks its 3D curve: that is the fault itself.
    if ((kind == FaultKind::kCheckFailed || kind == FaultKind::kInvalidGeometry) &&
        shape.ShapeType() == TopAbs_EDGE) {
      // A pole has no curve either, but both its ends are one vertex.
      const TopoDS_Edge& edge = TopoDS::Edge(shape);
      TopoDS_Vertex first_vertex, last_vertex;
      TopExp::Vertices(edge, first_vertex, last_vertex);
      double first = 0.0, last = 0.0;
      if (BRep_Tool::Curve(edge, first, last).IsNull() && !first_vertex.IsSame(last_vertex))
        kind = FaultKind::kMissingCurve;
    }
    Fault fault;
    fault.kind = kind;
    fault.entity = EntityOf(shape.ShapeType());
    fault.tag = tags_.Find(shape);
    fault.second_tag = other.IsNull() ? 0 : tags_.Find(other);
    fault.position = position;
    if (!context.IsNull()) {
      fault.context = EntityOf(context.ShapeType());
      fault.context_tag = tags_.Find(context);
    }
    return fault;
  }

  // A record made by Make, added unless the list is full or holds one for the same entity, kind
  // and context already.
  void Insert(const Fault& fault) {
    if (Full()) return;
    if (!seen_
             .insert({static_cast<int>(fault.kind), static_cast<int>(fault.entity),
                      fault.tag ? fault.tag : next_untagged_--, fault.context_tag})
             .second) {
      return;
    }
    faults_.push_back(fault);
  }

  void AddRecord(const Fault& fault) {
    if (!Full()) faults_.push_back(fault);
  }

  bool Full() const { return static_cast<int>(faults_.size()) >= limit_; }
  std::vector<Fault>& Faults() { return faults_; }
  const ShapeTagMap& Tags() const { return tags_; }

 private:
  const ShapeTagMap& tags_;
  int limit_;
  std::vector<Fault> faults_;
  std::set<std::tuple<int, int, int, int>> seen_;
  int next_untagged_ = -1;
  std::vector<Fault>* recording_ = nullptr;
};

// A fault of the engine's analyzer as the healers read it: a loop's fault names its face (at the
// point where the boundary meets itself, for a crossing); an edge whose curves part beyond its
// tolerance is the tolerant edge's own fault (8) when it was given a tolerance, otherwise the
// face's fault with the edge off its surface (18).
void ReportEngineFault(FaultList& faults, const TopTools_IndexedDataMapOfShapeListOfShape& owners,
                       BRepCheck_Status status, TopAbs_ShapeEnum type, const TopoDS_Shape& shape,
                       const TopoDS_Shape& context) {
  FaultKind kind = FromEngineStatus(status, type);
  if (type == TopAbs_WIRE) {
    TopoDS_Shape face =
        !context.IsNull() && context.ShapeType() == TopAbs_FACE ? context : TopoDS_Shape();
    if (face.IsNull() && owners.Contains(shape) && !owners.FindFromKey(shape).IsEmpty())
      face = owners.FindFromKey(shape).First();
    if (!face.IsNull()) {
      const Point3 where = kind == FaultKind::kSelfIntersectingLoop
                               ? BoundaryMeetPoint(TopoDS::Face(face))
                               : PositionOf(face);
      faults.AddAt(kind, face, TopoDS_Shape(), TopoDS_Shape(), where);
      return;
    }
  }
  if (type == TopAbs_EDGE && kind == FaultKind::kCurveNotOnSurface &&
      faults.Tags().FindTolerance(shape) > kDefaultTolerance * (1.0 + 1.0e-9)) {
    faults.Add(FaultKind::kCurveOffPCurves, shape, context, context);
    return;
  }
  faults.Add(kind, shape, TopoDS_Shape(), context);
}

void RunEngineAnalyzer(const TopoDS_Shape& shape, FaultList& faults) {
  BRepCheck_Analyzer analyzer(shape, Standard_True, Standard_False);
  TopTools_IndexedDataMapOfShapeListOfShape owners;
  TopExp::MapShapesAndAncestors(shape, TopAbs_WIRE, TopAbs_FACE, owners);
  const TopAbs_ShapeEnum kinds[] = {TopAbs_VERTEX, TopAbs_EDGE,  TopAbs_WIRE,
                                    TopAbs_FACE,   TopAbs_SHELL, TopAbs_SOLID};
  for (TopAbs_ShapeEnum kind : kinds) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    for (int i = 1; i <= map.Extent() && !faults.Full(); ++i) {
      const Handle(BRepCheck_Result)& result = analyzer.Result(map(i));
      if (result.IsNull()) continue;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next()) {
        if (!Ignorable(it.Value()))
          ReportEngineFault(faults, owners, it.Value(), kind, map(i), TopoDS_Shape());
      }
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext()) {
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More();
             it.Next()) {
          if (!Ignorable(it.Value()))
            ReportEngineFault(faults, owners, it.Value(), kind, map(i), result->ContextualShape());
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

// Where an edge's curve breaks its tangent (the first break inside the edge), for the record of
// a fault 31. False when the shape is no edge or no break is found.
bool TangentBreakOnEdge(const TopoDS_Shape& shape, Point3& where) {
  if (shape.ShapeType() != TopAbs_EDGE) return false;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(shape), first, last);
  std::vector<double> breaks;
  if (curve.IsNull() || FindG1BreaksOnCurve(CurveGeom(curve), breaks) != Status::kOk) return false;
  for (double t : breaks) {
    if (t <= std::min(first, last) || t >= std::max(first, last)) continue;
    const gp_Pnt p = curve->Value(t);
    where = {p.X(), p.Y(), p.Z()};
    return true;
  }
  return false;
}

// Where a face's surface breaks its tangents (by more than kG1AngleTolerance) inside the face's
// parameter box, for the record of a fault 31. False when the shape is no face or no break lies
// inside.
bool TangentBreakOnFace(const TopoDS_Shape& shape, Point3& where) {
  if (shape.ShapeType() != TopAbs_FACE) return false;
  const TopoDS_Face& face = TopoDS::Face(shape);
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  std::vector<double> u, v;
  if (surface.IsNull() || FindG1BreaksOnSurface(SurfaceGeom(surface), u, v) != Status::kOk)
    return false;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  for (double k : u) {
    if (k <= u0 || k >= u1) continue;
    const gp_Pnt p = surface->Value(k, 0.5 * (v0 + v1));
    where = {p.X(), p.Y(), p.Z()};
    return true;
  }
  for (double k : v) {
    if (k <= v0 || k >= v1) continue;
    const gp_Pnt p = surface->Value(0.5 * (u0 + u1), k);
    where = {p.X(), p.Y(), p.Z()};
    return true;
  }
  return false;
}

// Edges no longer than their vertices' tolerances: the vertices' tolerance spheres cover the
// whole curve, so the edge cannot be told from a point. The engine's argument analyzer flags more:
// every edge too short to be split by its booleans (what is left outside the spheres no longer
// than twice the edge's tolerance), which a valid edge may well be.
void RunShortEdgeCheck(const TopoDS_Shape& shape, FaultList& faults) {
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  Handle(IntTools_Context) context;
  for (int i = 1; i <= edges.Extent() && !faults.Full(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    if (context.IsNull()) context = new IntTools_Context;
    if (BOPTools_AlgoTools::IsMicroEdge(edge, context, Standard_False))
      faults.Add(FaultKind::kSmallEdge, edge);
  }
}

void RunArgumentAnalyzer(const TopoDS_Shape& shape, const CheckOptions& options,
                         FaultList& faults) {
  if (options.small_edges) RunShortEdgeCheck(shape, faults);
  if (!options.continuity || faults.Full()) return;
  BOPAlgo_ArgumentAnalyzer analyzer;
  analyzer.SetShape1(shape);
  analyzer.ArgumentTypeMode() = Standard_False;
  // Faces against faces is a check of our own (RunFaceFaceCheck): the analyzer's mode runs the
  // whole boolean interference search and flags faces that only touch along their boundaries.
  analyzer.SelfInterMode() = Standard_False;
  analyzer.SmallEdgeMode() = Standard_False;  // RunShortEdgeCheck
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
    Point3 at_break;
    if (kind == FaultKind::kDiscontinuity &&
        (first.ShapeType() == TopAbs_EDGE || first.ShapeType() == TopAbs_FACE)) {
      // Only a break inside the edge or face is its fault: the geometry may break its tangents
      // where the entity does not reach.
      const bool inside = first.ShapeType() == TopAbs_EDGE ? TangentBreakOnEdge(first, at_break)
                                                           : TangentBreakOnFace(first, at_break);
      if (inside) faults.AddAt(kind, first, second, TopoDS_Shape(), at_break);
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

// Loops that pass one vertex twice (a figure eight): the face, at that vertex. A vertex counts
// where one coedge hands over to the next. Closed edges (a circle on a seam, a pole) and edges a
// loop uses twice (a seam, a slit) bring a loop back to their vertices by design: handovers next
// to them do not count, so the loops of periodic faces pass.
// True when the surface has no normal at its point nearest to `point` (a pole, an apex): loops
// of faces through such a point pass it as often as the face touches it.
bool SingularPoint(const FaceData& face, const Point3& point) {
  if (!face.surface || face.surface->Surface().IsNull()) return false;
  const Handle(Geom_Surface)& surface = face.surface->Surface();
  GeomAPI_ProjectPointOnSurf project(gp_Pnt(point.x, point.y, point.z), surface);
  // No single nearest point: the point lies on an axis of the surface (an apex of a torus).
  if (!project.IsDone() || project.NbPoints() == 0) return true;
  double u = 0.0, v = 0.0;
  project.LowerDistanceParameters(u, v);
  gp_Pnt p;
  gp_Vec du, dv;
  surface->D1(u, v, p, du, dv);
  const double a = du.Magnitude(), b = dv.Magnitude();
  return std::min(a, b) <= 1.0e-5 * std::max(a, b) || du.Crossed(dv).Magnitude() <= 1.0e-9 * a * b;
}

void RunLoopVertexCheck(const BodyData& body, int only_face, FaultList& faults) {
  for (const FaceData& face : body.faces) {
    if (only_face != 0 && face.tag != only_face) continue;
    for (const LoopData& loop : face.loops) {
      std::map<int, int> uses;
      for (const CoedgeData& c : loop.coedges) ++uses[c.edge];
      auto plain = [&](const CoedgeData& c) {
        const EdgeData& e = body.edges[static_cast<size_t>(c.edge)];
        return e.start != e.end && uses[c.edge] == 1;
      };
      std::map<int, int> handovers;
      int twice = -1;
      const size_t n = loop.coedges.size();
      for (size_t i = 0; i < n && twice < 0; ++i) {
        const CoedgeData& c = loop.coedges[i];
        const CoedgeData& next = loop.coedges[(i + 1) % n];
        if (!plain(c) || !plain(next)) continue;
        const EdgeData& e = body.edges[static_cast<size_t>(c.edge)];
        const int end = c.forward ? e.end : e.start;
        if (end >= 0 && ++handovers[end] == 2 &&
            !SingularPoint(face, body.vertices[static_cast<size_t>(end)].point))
          twice = end;
      }
      if (twice >= 0) {
        faults.AddRecord({FaultKind::kVertexTwice, EntityKind::kFace, face.tag, 0,
                          body.vertices[static_cast<size_t>(twice)].point});
        break;
      }
    }
  }
}

// Runs one of a check's costly parts, which adds its records to `faults` through Add and AddAt,
// unless `memo` holds the records it made: those are added instead, as they were, so the list
// ends as the part would have left it. What the part made is kept in `memo` when the list did not
// fill up (a part stops adding once it is full, so its records would be cut short).
template <class Part>
void RunMemoised(std::optional<std::vector<Fault>>* memo, FaultList& faults, Part part) {
  if (memo && *memo) {
    for (const Fault& fault : **memo) faults.Insert(fault);
    return;
  }
  std::vector<Fault> made;
  faults.Record(&made);
  part();
  faults.Record(nullptr);
  if (memo && !faults.Full()) *memo = std::move(made);
}

// The volume of a solid, signed by the side its faces take: only its sign is asked for. An
// adaptive integration over the faces' spans that stops at a coarse relative precision is enough
// where its error estimate leaves the sign no room to flip; elsewhere (a volume near nothing, an
// estimate the integration could not bring down) the engine's full integration decides.
double SignedVolume(const TopoDS_Shape& solid) {
  constexpr double kSignPrecision = 0.5;
  GProp_GProps quick;
  const double error = BRepGProp::VolumePropertiesGK(solid, quick, kSignPrecision, Standard_True,
                                                     Standard_True, Standard_False, Standard_False);
  if (error >= 0.0 && error < kSignPrecision && quick.Mass() != 0.0) return quick.Mass();
  GProp_GProps exact;
  BRepGProp::VolumeProperties(solid, exact, Standard_True);
  return exact.Mass();
}

void RunVolumeCheck(const TopoDS_Shape& shape, FaultList& faults,
                    std::optional<std::vector<Fault>>* memo) {
  RunMemoised(memo, faults, [&] {
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
      if (SignedVolume(ex.Current()) < 0.0) faults.Add(FaultKind::kInsideOut, ex.Current());
  });
}

// Wire edges that run through themselves or through one another: the engine's analyzers judge
// edges one by one and let a wire cross itself.
void RunWireCrossingCheck(const TopoDS_Shape& shape, const ShapeTagMap& tags,
                          const CheckOptions& options, FaultList& faults) {
  std::vector<Fault> crossings;
  FindWireCrossings(shape, tags, options.max_faults, crossings);
  for (const Fault& fault : crossings) faults.AddRecord(fault);
}

// Faces whose boundaries touch themselves where the engine's wire analysis sees nothing.
void RunBoundaryTouchCheck(const TopoDS_Shape& shape, FaultList& faults) {
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More() && !faults.Full(); ex.Next()) {
    Point3 where;
    if (BoundaryTouchesItself(TopoDS::Face(ex.Current()), where))
      faults.AddAt(FaultKind::kSelfIntersectingLoop, ex.Current(), TopoDS_Shape(), TopoDS_Shape(),
                   where);
  }
}

// Faces whose insides cross or overlap: one record for each face of a pair, naming the other.
void RunFaceFaceCheck(const BodyData& body, const TopoDS_Shape& shape, const ShapeTagMap& tags,
                      FaultList& faults, std::optional<std::vector<Fault>>* memo,
                      FaceMeshCache* meshes) {
  RunMemoised(memo, faults, [&] {
    std::vector<FaceClash> clashes;
    FindFaceClashes(body, shape, tags, meshes, std::numeric_limits<int>::max(), clashes);
    for (const FaceClash& clash : clashes) {
      faults.AddAt(FaultKind::kFacesCross, clash.first, clash.second, clash.second, clash.position);
      faults.AddAt(FaultKind::kFacesCross, clash.second, clash.first, clash.first, clash.position);
    }
  });
}

// Surfaces of faces that collapse or fold inside the faces' parameter boxes.
void RunFaceGeometryCheck(const TopoDS_Shape& shape, FaultList& faults) {
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More() && !faults.Full(); ex.Next()) {
    std::vector<std::pair<FaultKind, Point3>> found;
    FindFaceGeometryFaults(TopoDS::Face(ex.Current()), found);
    for (const auto& [kind, where] : found)
      faults.AddAt(kind, ex.Current(), TopoDS_Shape(), TopoDS_Shape(), where);
  }
}

// The parts of a check that judge faces one by one with their loops, edges and vertices, as the
// whole-body check runs them with `options`: loops passing a vertex twice, the engine's analyzer,
// boundaries touching themselves, short edges and tangent breaks, folded or collapsed surfaces,
// and (with self-intersection and face pairs asked for) the faces of the set against one another.
// Shells, regions and volumes are the body's own.
void RunFacePartsOfJudge(const BodyData& body, const TopoDS_Shape& shape, const ShapeTagMap& tags,
                         const CheckOptions& options, FaultList& faults) {
  RunLoopVertexCheck(body, 0, faults);
  if (options.topology && !faults.Full()) RunEngineAnalyzer(shape, faults);
  if (options.topology && !faults.Full()) RunBoundaryTouchCheck(shape, faults);
  if ((options.small_edges || options.continuity) && !faults.Full())
    RunArgumentAnalyzer(shape, options, faults);
  if ((options.continuity || options.self_intersection) && !faults.Full())
    RunFaceGeometryCheck(shape, faults);
  if (options.self_intersection && options.face_pairs && !faults.Full())
    RunFaceFaceCheck(body, shape, tags, faults, nullptr, nullptr);
}

// Whether the record holds an edge without a curve that is no pole (its ends two vertices). The
// conversion makes one a curve from its pcurves, on which the analyzer's face checks fail and mark
// the edge failed, which the edge's own checks cannot tell: such surroundings keep the analyzer.
bool LacksCurve(const BodyData& body) {
  for (const EdgeData& edge : body.edges)
    if (!edge.curve && edge.start != edge.end) return true;
  return false;
}

// The engine's own results for one edge and its vertices, judged as the analyzer judges them in a
// shape made of `around` (the faces at the edge's vertices and the edges of no face there): the
// edge in its faces and their wires, each vertex on every edge and face of `around` that uses it.
// The faces' and wires' own checks, which the analyzer would run too, judge nothing of the edge's.
class EdgeSurroundingResults {
 public:
  EdgeSurroundingResults(const TopoDS_Edge& edge, const TopTools_IndexedMapOfShape& around)
      : edge_(edge) {
    Handle(BRepCheck_Edge) edge_result = new BRepCheck_Edge(edge);
    edge_result->GeometricControls(Standard_True);
    edge_result_ = edge_result;
    for (TopExp_Explorer ex(edge, TopAbs_VERTEX); ex.More(); ex.Next()) {
      if (Find(ex.Current()).IsNull())
        vertices_.emplace_back(ex.Current(), new BRepCheck_Vertex(TopoDS::Vertex(ex.Current())));
    }
    for (int i = 1; i <= around.Extent(); ++i) {
      const TopoDS_Shape& near = around(i);
      if (near.ShapeType() == TopAbs_FACE) {
        JudgeInFace(near);
      } else {
        JudgeVerticesOn(near);
      }
    }
  }

  // The result for the edge or one of its vertices; null for any other shape.
  Handle(BRepCheck_Result) Of(const TopoDS_Shape& shape) const {
    if (shape.IsSame(edge_)) return edge_result_;
    return Find(shape);
  }

 private:
  Handle(BRepCheck_Result) Find(const TopoDS_Shape& shape) const {
    for (const auto& [vertex, result] : vertices_)
      if (vertex.IsSame(shape)) return result;
    return Handle(BRepCheck_Result)();
  }

  // The vertices on an edge of `around` that uses them.
  void JudgeVerticesOn(const TopoDS_Shape& on) {
    for (TopExp_Explorer ex(on, TopAbs_VERTEX); ex.More(); ex.Next()) {
      const Handle(BRepCheck_Result) vertex = Find(ex.Current());
      if (!vertex.IsNull()) vertex->InContext(on);
    }
  }

  void JudgeInFace(const TopoDS_Shape& face) {
    bool vertex_in_face = false;
    for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More() && !vertex_in_face; ex.Next())
      vertex_in_face = !Find(ex.Current()).IsNull();
    if (!vertex_in_face) return;
    for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next()) {
      const Handle(BRepCheck_Result) vertex = Find(ex.Current());
      if (!vertex.IsNull()) vertex->InContext(face);
    }
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
      for (TopExp_Explorer ex(wires.Current(), TopAbs_EDGE); ex.More(); ex.Next()) {
        JudgeVerticesOn(ex.Current());
        // The analyzer judges an edge in the first face of its shape that uses it alone.
        if (ex.Current().IsSame(edge_) && !in_face_) {
          edge_result_->InContext(face);
          in_face_ = true;
        }
      }
    }
  }

  TopoDS_Edge edge_;
  Handle(BRepCheck_Result) edge_result_;
  bool in_face_ = false;
  std::vector<std::pair<TopoDS_Shape, Handle(BRepCheck_Result)>> vertices_;
};

Status CheckShape(const BodyData& body, const TopoDS_Shape& shape, const ShapeTagMap& tags,
                  const CheckOptions& options, bool whole_body, std::vector<Fault>& out,
                  CheckMemo* memo = nullptr, FaceMeshCache* meshes = nullptr) {
  return Guarded([&]() {
    FaultList faults(tags, options.max_faults);
    if (options.regions && whole_body) RunRecordChecks(body, faults);
    if (whole_body || tags.Find(shape) != 0)
      RunLoopVertexCheck(body, whole_body ? 0 : tags.Find(shape), faults);
    if (options.topology && !faults.Full())
      RunMemoised(memo ? &memo->engine : nullptr, faults,
                  [&] { RunEngineAnalyzer(shape, faults); });
    if (options.topology && !faults.Full())
      RunMemoised(memo ? &memo->boundary_touch : nullptr, faults,
                  [&] { RunBoundaryTouchCheck(shape, faults); });
    if (whole_body && !faults.Full())
      RunVolumeCheck(shape, faults, memo ? &memo->inside_out : nullptr);
    if (whole_body && options.topology && !faults.Full() &&
        (body.type == BodyType::kWire || body.type == BodyType::kGeneral)) {
      RunWireCrossingCheck(shape, tags, options, faults);
    }
    if ((options.small_edges || options.continuity) && !faults.Full())
      RunArgumentAnalyzer(shape, options, faults);
    if ((options.continuity || options.self_intersection) && !faults.Full())
      RunMemoised(memo ? &memo->face_geometry : nullptr, faults,
                  [&] { RunFaceGeometryCheck(shape, faults); });
    if (options.self_intersection && whole_body && !faults.Full())
      RunFaceFaceCheck(body, shape, tags, faults, memo ? &memo->face_face : nullptr, meshes);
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

}  // namespace

struct WholeBodyShape {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  std::optional<BRepCheck_Analyzer> analyzer;
  // The faces' and edges' shapes by tag, as FindShape finds them (made on first need).
  std::map<int, TopoDS_Shape> faces, edges;
};

void WholeBodyShapeFree::operator()(WholeBodyShape* kept) const {
  delete kept;
}

namespace {

// The record's shape and tags for a face's or an edge's check: the ones `kept` holds, made now
// when it holds none; without `kept`, made into `own` for this check alone.
Status ShapeForCheck(const BodyData& body, KeptWholeBody* kept, WholeBodyShape& own,
                     WholeBodyShape*& shape) {
  if (kept && *kept) {
    shape = kept->get();
    return Status::kOk;
  }
  KeptWholeBody made(kept ? new WholeBodyShape : nullptr);
  WholeBodyShape* target = kept ? made.get() : &own;
  const Status status = BodyToShape(body, target->shape, target->tags, nullptr, false);
  if (status != Status::kOk) return status;
  if (kept) *kept = std::move(made);
  shape = target;
  return Status::kOk;
}

// FindShape on the record's shape; a kept shape answers from the shapes it keeps by tag.
Status FindForCheck(WholeBodyShape& converted, bool kept, TopAbs_ShapeEnum type, int tag,
                    TopoDS_Shape& found) {
  if (!kept) return FindShape(converted.shape, converted.tags, type, tag, found);
  std::map<int, TopoDS_Shape>& by_tag = type == TopAbs_FACE ? converted.faces : converted.edges;
  if (by_tag.empty()) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(converted.shape, type, map);
    for (int i = 1; i <= map.Extent(); ++i) by_tag.emplace(converted.tags.Find(map(i)), map(i));
  }
  const auto it = by_tag.find(tag);
  if (it == by_tag.end()) return Status::kBadArgument;
  found = it->second;
  return Status::kOk;
}

}  // namespace

CheckOptions JudgeOptions(bool continuity, bool self_intersection) {
  CheckOptions options;
  options.small_edges = true;
  options.continuity = continuity;
  options.self_intersection = self_intersection;
  return options;
}

BodyData EmptySheetRecord(const BodyData& body) {
  BodyData out;
  out.tag = body.tag;
  out.type = BodyType::kSheet;
  out.regions.resize(1);
  out.regions[0].tag = body.regions.empty() ? 0 : body.regions[0].tag;
  out.regions[0].shells.resize(1);
  return out;
}

BodyData FaceSetRecord(const BodyData& body, const std::vector<int>& face_indices) {
  BodyData out = EmptySheetRecord(body);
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

void CheckRecord(const BodyData& body, std::vector<Fault>& faults) {
  ShapeTagMap no_tags;
  FaultList list(no_tags, 1000);
  RunRecordChecks(body, list);
  faults = std::move(list.Faults());
}

Status CheckFaceSet(const BodyData& body, const std::vector<int>& face_indices,
                    const CheckOptions& judge, std::vector<Fault>& faults) {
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
    RunFacePartsOfJudge(set, faces, tags, judge, list);
    faults = std::move(list.Faults());
    return Status::kOk;
  });
}

Status CheckBody(const BodyData& body, const CheckOptions& options, std::vector<Fault>& faults,
                 CheckMemo* memo, FaceMeshCache* meshes) {
  if (options.max_faults <= 0) return Status::kBadArgument;
  if (ReportMissingSurfaces(body, AllFaces(body), options, true, faults)) return Status::kOk;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags, nullptr, false);
  if (status != Status::kOk) return status;
  return CheckShape(body, shape, tags, options, true, faults, memo, meshes);
}

Status CheckFace(const BodyData& body, int face_index, const CheckOptions& options,
                 std::vector<Fault>& faults) {
  if (options.max_faults <= 0 || face_index < 0 ||
      face_index >= static_cast<int>(body.faces.size()) ||
      body.faces[static_cast<size_t>(face_index)].tag == 0) {
    return Status::kBadArgument;
  }
  if (ReportMissingSurfaces(body, {face_index}, options, false, faults)) return Status::kOk;
  WholeBodyShape own;
  WholeBodyShape* converted = nullptr;
  Status status = ShapeForCheck(body, options.kept_whole, own, converted);
  if (status != Status::kOk) return status;
  TopoDS_Shape face;
  status = Guarded([&]() {
    return FindForCheck(*converted, options.kept_whole != nullptr, TopAbs_FACE,
                        body.faces[static_cast<size_t>(face_index)].tag, face);
  });
  if (status != Status::kOk) return status;
  CheckOptions face_options = options;
  face_options.self_intersection = false;  // a face alone: its loops, edges and geometry
  return CheckShape(body, face, converted->tags, face_options, false, faults);
}

Status CheckEdge(const BodyData& body, int edge_index, const CheckOptions& options,
                 std::vector<Fault>& faults) {
  if (options.max_faults <= 0 || edge_index < 0 ||
      edge_index >= static_cast<int>(body.edges.size()) ||
      body.edges[static_cast<size_t>(edge_index)].tag == 0) {
    return Status::kBadArgument;
  }
  WholeBodyShape own;
  WholeBodyShape* converted = nullptr;
  Status status = ShapeForCheck(body, options.kept_whole, own, converted);
  if (status != Status::kOk) return status;
  const TopoDS_Shape& shape = converted->shape;
  const ShapeTagMap& tags = converted->tags;
  return Guarded([&]() {
    TopoDS_Shape edge;
    Status found = FindForCheck(*converted, options.kept_whole != nullptr, TopAbs_EDGE,
                                body.edges[static_cast<size_t>(edge_index)].tag, edge);
    if (found != Status::kOk) return found;
    FaultList list(tags, options.max_faults);
    // The edge's and its vertices' answers of the analyzer over the whole body, for tests: the
    // analysis kept with the body's shape when the caller keeps it.
    std::optional<BRepCheck_Analyzer> analyzer;
    const BRepCheck_Analyzer* analysis = nullptr;
    if (options.whole_shape) {
      if (options.kept_whole) {
        if (!converted->analyzer) converted->analyzer.emplace(shape, Standard_True, Standard_False);
        analysis = &*converted->analyzer;
      } else {
        analysis = &analyzer.emplace(shape, Standard_True, Standard_False);
      }
    }
    // The edge is checked against every face that uses it: curve, pcurves, vertices. The engine
    // judges it and its vertices against the faces and edges at its vertices alone, so only
    // those are looked at (the faces as they stand in the body, and the edges of no face there).
    std::optional<EdgeSurroundingResults> results;
    if (!analysis) {
      TopTools_IndexedDataMapOfShapeListOfShape vertex_faces, vertex_edges;
      TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_FACE, vertex_faces);
      TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
      TopTools_IndexedMapOfShape around;
      for (TopExp_Explorer ex(edge, TopAbs_VERTEX); ex.More(); ex.Next()) {
        if (vertex_faces.Contains(ex.Current()))
          for (const TopoDS_Shape& face : vertex_faces.FindFromKey(ex.Current())) around.Add(face);
      }
      TopTools_IndexedMapOfShape edges_of_faces;
      for (int i = 1; i <= around.Extent(); ++i)
        TopExp::MapShapes(around(i), TopAbs_EDGE, edges_of_faces);
      for (TopExp_Explorer ex(edge, TopAbs_VERTEX); ex.More(); ex.Next()) {
        if (vertex_edges.Contains(ex.Current()))
          for (const TopoDS_Shape& e : vertex_edges.FindFromKey(ex.Current()))
            if (!edges_of_faces.Contains(e)) around.Add(e);
      }
      if (!edges_of_faces.Contains(edge)) around.Add(edge);
      // The edge's and its vertices' own checks in those surroundings; for tests, the analyzer
      // over the surroundings as a compound (or the whole body's, above), which answer alike.
      bool by_analyzer = options.edge_by_analyzer || LacksCurve(body);
      if (!by_analyzer) {
        // The analyzer records a check the engine cannot finish as a failed check of the shapes
        // involved; such surroundings keep the analyzer, whose record that is.
        try {
          results.emplace(TopoDS::Edge(edge), around);
        } catch (const Standard_Failure&) {
          results.reset();
          by_analyzer = true;
        }
      }
      if (by_analyzer) {
        TopoDS_Compound near;
        BRep_Builder builder;
        builder.MakeCompound(near);
        for (int i = 1; i <= around.Extent(); ++i) builder.Add(near, around(i));
        analysis = &analyzer.emplace(near, Standard_True, Standard_False);
      }
    }
    auto result_of = [&](const TopoDS_Shape& s) -> Handle(BRepCheck_Result) {
      return analysis ? analysis->Result(s) : results->Of(s);
    };
    auto scan = [&](const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
      const Handle(BRepCheck_Result) result = result_of(s);
      if (result.IsNull()) return;
      const TopTools_IndexedDataMapOfShapeListOfShape no_loops;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next()) {
        if (!Ignorable(it.Value()))
          ReportEngineFault(list, no_loops, it.Value(), kind, s, TopoDS_Shape());
      }
      // The faults against each face and edge around, in the order of their tags: the engine's
      // order follows how much of the body was built, which must not matter.
      struct Against {
        int tag;
        TopoDS_Shape context;
        std::vector<BRepCheck_Status> statuses;
      };
      std::vector<Against> against;
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext()) {
        Against a{tags.Find(result->ContextualShape()), result->ContextualShape(), {}};
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More(); it.Next())
          a.statuses.push_back(it.Value());
        against.push_back(std::move(a));
      }
      std::stable_sort(against.begin(), against.end(),
                       [](const Against& a, const Against& b) { return a.tag < b.tag; });
      for (const Against& a : against)
        for (BRepCheck_Status status : a.statuses)
          if (!Ignorable(status)) ReportEngineFault(list, no_loops, status, kind, s, a.context);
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
