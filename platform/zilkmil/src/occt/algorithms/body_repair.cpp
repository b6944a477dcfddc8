// Shape-fixer repairs of bodies, faces and edges.
#include "occt/algorithms/body_repair.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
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
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "occt/algorithms/edge_state.h"
#include "occt/algorithms/face_repair_verdict.h"
#include "occt/algorithms/face_state.h"
#include "occt/algorithms/vertex_meet.h"
#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"
#include "occt/geometry/geometry_check.h"

namespace zilkmil {
namespace occt {
namespace {

// The shape's first sub-shape of `kind` carrying `tag`.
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

// Every edge has its range and every coedge its pcurve in the record: a write of the body
// unchanged would add nothing the conversion made up.
bool RecordComplete(const BodyData& body) {
  for (const EdgeData& edge : body.edges)
    if (!edge.has_params) return false;
  for (const FaceData& face : body.faces)
    for (const LoopData& loop : face.loops)
      for (const CoedgeData& coedge : loop.coedges)
        if (!coedge.pcurve) return false;
  return true;
}

}  // namespace

Status RepairFace(const BodyData& body, int face_index, const FaceRepairOptions& options,
                  BodyResult& out, bool* surface_crosses, bool* unchanged) {
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()))
    return Status::kBadArgument;
  if (surface_crosses) *surface_crosses = false;
  if (unchanged) *unchanged = false;
  if (const SurfaceRef& surface = body.faces[face_index].surface) {
    // A surface that crosses itself cannot be mended by any setting of the repair, the loops'
    // alone included: the caller re-makes it.
    GeometryCheckOptions check;
    check.degeneracy = check.continuity = false;
    check.self_intersection = true;
    check.max_faults = 1;
    std::vector<Fault> faults;
    if (CheckSurface(*surface, check, faults) == Status::kOk && !faults.empty()) {
      if (surface_crosses) *surface_crosses = true;
      return Status::kOk;
    }
  }
  TaggedInput input;
  if (Status st = Convert(body, input); st != Status::kOk) return st;
  TopoDS_Shape result;
  Handle(BRepTools_History) history;
  bool untouched = false;
  const Status st = Guarded([&]() {
    const TopoDS_Shape face = FindTagged(input, TopAbs_FACE, body.faces[face_index].tag);
    if (face.IsNull()) return Status::kBadArgument;
    // The face's state before the fixer, to see whether it left the face as it was.
    std::optional<FaceState> before;
    if (unchanged && RecordComplete(body)) before.emplace(TopoDS::Face(face));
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
    untouched = before && !fix.Status(ShapeExtend_DONE) && result.IsEqual(input.shape) &&
                FaceState(TopoDS::Face(face)) == *before;
    return result.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (st != Status::kOk) return st;
  // A sound face is not rewritten.
  if (untouched) {
    *unchanged = true;
    return Status::kOk;
  }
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

}  // namespace

class EdgeRepairBody {
 public:
  explicit EdgeRepairBody(BodyData record) : body(std::move(record)) {
    for (size_t i = 0; i < body.edges.size(); ++i)
      index.emplace(body.edges[i].tag, static_cast<int>(i));
  }

  // Converts the record once; the status of that conversion thereafter.
  Status Convert() {
    if (converted) return conversion;
    converted = true;
    input.body = &body;
    conversion = BodyToShape(body, input.shape, input.tags);
    if (conversion != Status::kOk) return conversion;
    conversion = Guarded([&]() {
      TopExp::MapShapesAndAncestors(input.shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
      TopExp::MapShapesAndUniqueAncestors(input.shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
      // Each record edge's shape: the first edge of the shape carrying its tag.
      TopTools_IndexedMapOfShape map;
      TopExp::MapShapes(input.shape, TopAbs_EDGE, map);
      std::unordered_map<int, TopoDS_Edge> first;
      for (int i = 1; i <= map.Extent(); ++i)
        first.emplace(input.tags.Find(map(i)), TopoDS::Edge(map(i)));
      edges.assign(body.edges.size(), TopoDS_Edge());
      for (size_t e = 0; e < body.edges.size(); ++e)
        if (const auto found = first.find(body.edges[e].tag); found != first.end())
          edges[e] = found->second;
      // Edges with a coedge that has no pcurve of its own in the record: writing the edge back
      // would add the one the conversion made.
      pcurve_missing.assign(body.edges.size(), 0);
      coedge_counts.assign(body.edges.size(), 0);
      complete = std::all_of(body.edges.begin(), body.edges.end(),
                             [](const EdgeData& e) { return e.has_params; });
      for (const FaceData& face : body.faces)
        for (const LoopData& loop : face.loops)
          for (const CoedgeData& coedge : loop.coedges) {
            if (coedge.edge < 0 || coedge.edge >= static_cast<int>(body.edges.size())) continue;
            ++coedge_counts[static_cast<size_t>(coedge.edge)];
            if (coedge.pcurve) continue;
            pcurve_missing[static_cast<size_t>(coedge.edge)] = 1;
            complete = false;
          }
      return Status::kOk;
    });
    return conversion;
  }

  BodyData body;
  std::unordered_map<int, int> index;  // edge tag -> first record index
  bool converted = false;
  Status conversion = Status::kOk;
  TaggedInput input;
  TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
  TopTools_IndexedDataMapOfShapeListOfShape vertex_edges;
  std::vector<TopoDS_Edge> edges;    // by record index; null where the shape has no such edge
  std::vector<char> pcurve_missing;  // by record index
  std::vector<int> coedge_counts;    // by record index
  // Every edge has its range and every coedge its pcurve in the record: nothing the conversion
  // made up for the whole body waits to be written with the first repair.
  bool complete = false;

  // Where the record holds each vertex and coedge, by tag (made at the first refresh).
  void IndexPlaces() {
    if (!vertex_index.empty() || body.vertices.empty()) return;
    for (size_t i = 0; i < body.vertices.size(); ++i)
      vertex_index.emplace(body.vertices[i].tag, static_cast<int>(i));
    for (size_t f = 0; f < body.faces.size(); ++f)
      for (size_t l = 0; l < body.faces[f].loops.size(); ++l)
        for (size_t c = 0; c < body.faces[f].loops[l].coedges.size(); ++c)
          coedge_place.emplace(body.faces[f].loops[l].coedges[c].tag,
                               std::array<size_t, 3>{f, l, c});
  }
  std::unordered_map<int, int> vertex_index;
  std::unordered_map<int, std::array<size_t, 3>> coedge_place;  // face, loop, coedge
};

namespace {

// True when the shape's edge or vertex has a wider tolerance than its record asked for (the
// conversion widened it to cover a gap, or a fix did): the store is to record it.
bool WiderThanAsked(const ShapeTagMap& tags, const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  const double asked = tags.FindTolerance(shape);
  if (asked < 0.0) return false;
  const double held = shape.ShapeType() == TopAbs_VERTEX
                          ? BRep_Tool::Tolerance(TopoDS::Vertex(shape))
                          : BRep_Tool::Tolerance(TopoDS::Edge(shape));
  return held > asked * (1.0 + 1e-9);
}

// The point and tolerance of a vertex in the shape.
struct VertexPlace {
  explicit VertexPlace(const TopoDS_Vertex& v)
      : point(BRep_Tool::Pnt(v)), tolerance(BRep_Tool::Tolerance(v)) {}
  bool operator==(const VertexPlace& other) const {
    return point.X() == other.point.X() && point.Y() == other.point.Y() &&
           point.Z() == other.point.Z() && tolerance == other.tolerance;
  }
  gp_Pnt point;
  double tolerance;
};

// What a run of edge fixes may change: the edges asked for and every edge at one of their
// vertices (a vertex moved to where its edges meet takes their ranges with it), with the
// vertices of all these; their states before the fixes.
class EdgeFixScope {
 public:
  EdgeFixScope(const EdgeRepairBody& prepared, const std::vector<int>& edge_indices) {
    for (int e : edge_indices) {
      const TopoDS_Edge& edge = prepared.edges[static_cast<size_t>(e)];
      if (edge.IsNull()) continue;
      edges_.Add(edge);
      for (TopoDS_Iterator it(edge, Standard_False, Standard_False); it.More(); it.Next())
        if (prepared.vertex_edges.Contains(it.Value()))
          for (const TopoDS_Shape& other : prepared.vertex_edges.FindFromKey(it.Value()))
            edges_.Add(other);
    }
    for (int i = 1; i <= edges_.Extent(); ++i) {
      edge_states_.emplace_back(TopoDS::Edge(edges_(i)));
      for (TopoDS_Iterator it(edges_(i), Standard_False, Standard_False); it.More(); it.Next()) {
        const int known = vertices_.Extent();
        if (it.Value().ShapeType() == TopAbs_VERTEX && vertices_.Add(it.Value()) > known)
          vertex_places_.emplace_back(TopoDS::Vertex(it.Value()));
      }
    }
  }

  // Reads the edges and vertices the fixes changed into `edits`, as the whole body's read-back
  // would give them. False when they cannot be read on their own (an entity without its tag, a
  // coedge missing): the caller then reads the whole body back.
  bool Read(const EdgeRepairBody& prepared, EdgeEdits& edits) const {
    const ShapeTagMap& tags = prepared.input.tags;
    std::unordered_map<int, int> edge_tags;  // changed edge tag -> its coedges in the record
    std::unordered_map<int, char> vertex_tags;
    TopoDS_Compound around;
    BRep_Builder builder;
    builder.MakeCompound(around);
    TopTools_IndexedMapOfShape faces;
    auto take_edge = [&](const TopoDS_Shape& edge) {
      const int tag = tags.Find(edge);
      if (tag == 0 || edge_tags.count(tag)) return tag != 0;
      const int index = EdgeRepairIndex(prepared, tag);
      if (index < 0) return false;
      edge_tags[tag] = prepared.coedge_counts[static_cast<size_t>(index)];
      builder.Add(around, edge);
      if (prepared.edge_faces.Contains(edge))
        for (const TopoDS_Shape& f : prepared.edge_faces.FindFromKey(edge))
          if (faces.Add(f) == faces.Extent()) builder.Add(around, f);
      return true;
    };
    for (int i = 1; i <= edges_.Extent(); ++i)
      if ((EdgeState(TopoDS::Edge(edges_(i))) != edge_states_[static_cast<size_t>(i - 1)] ||
           WiderThanAsked(tags, edges_(i))) &&
          !take_edge(edges_(i)))
        return false;
    for (int i = 1; i <= vertices_.Extent(); ++i) {
      if (VertexPlace(TopoDS::Vertex(vertices_(i))) == vertex_places_[static_cast<size_t>(i - 1)] &&
          !WiderThanAsked(tags, vertices_(i)))
        continue;
      const int tag = tags.Find(vertices_(i));
      if (tag == 0) return false;
      vertex_tags[tag] = 1;
    }
    if (edge_tags.empty() && vertex_tags.empty()) return false;
    BodyData read;
    if (ShapeToBody(around, &tags, read) != Status::kOk) return false;
    for (const EdgeData& e : read.edges)
      if (edge_tags.count(e.tag)) edits.edges.push_back(e);
    for (const VertexData& v : read.vertices)
      if (vertex_tags.count(v.tag)) edits.vertices.push_back(v);
    std::unordered_map<int, int> coedges_read;
    for (const FaceData& face : read.faces)
      for (const LoopData& loop : face.loops)
        for (const CoedgeData& c : loop.coedges) {
          const int edge_tag = read.edges[static_cast<size_t>(c.edge)].tag;
          if (!edge_tags.count(edge_tag)) continue;
          if (c.tag == 0) return false;
          ++coedges_read[edge_tag];
          edits.coedges.push_back(c);
        }
    if (edits.edges.size() != edge_tags.size() || edits.vertices.size() != vertex_tags.size())
      return false;
    for (const auto& [tag, count] : edge_tags)
      if (coedges_read[tag] != count) return false;
    return true;
  }

 private:
  TopTools_IndexedMapOfShape edges_;
  std::vector<EdgeState> edge_states_;  // by index of edges_ less one
  TopTools_IndexedMapOfShape vertices_;
  std::vector<VertexPlace> vertex_places_;  // by index of vertices_ less one
};

}  // namespace

std::shared_ptr<EdgeRepairBody> MakeEdgeRepairBody(BodyData body) {
  return std::make_shared<EdgeRepairBody>(std::move(body));
}

const BodyData& EdgeRepairRecord(const EdgeRepairBody& prepared) {
  return prepared.body;
}

int EdgeRepairIndex(const EdgeRepairBody& prepared, int tag) {
  const auto found = prepared.index.find(tag);
  return found == prepared.index.end() ? -1 : found->second;
}

Status RepairEdges(EdgeRepairBody& prepared, const std::vector<int>& edge_indices,
                   double max_tolerance, bool deep, BodyResult& out, bool* changed, bool* reusable,
                   EdgeEdits* edits) {
  if (reusable) *reusable = false;
  if (edits) *edits = EdgeEdits();
  bool done = false;
  bool touched = false;
  for (int e : edge_indices)
    if (e < 0 || e >= static_cast<int>(prepared.body.edges.size())) return Status::kBadArgument;
  if (Status st = prepared.Convert(); st != Status::kOk) return st;
  std::optional<EdgeFixScope> scope;
  const Status st = Guarded([&]() {
    // Only a complete record can take its changes in place: otherwise the whole body is written,
    // with what the conversion made up for it.
    if (edits && prepared.complete) scope.emplace(prepared, edge_indices);
    // The edges' states before the fixer, to see whether it left them untouched.
    std::vector<EdgeState> before;
    for (int e : edge_indices)
      if (!prepared.edges[static_cast<size_t>(e)].IsNull())
        before.emplace_back(prepared.edges[static_cast<size_t>(e)]);
    ShapeFix_Edge fix;
    for (int e : edge_indices) {
      const TopoDS_Edge edge = prepared.edges[static_cast<size_t>(e)];
      if (edge.IsNull()) return Status::kBadArgument;
      if (BRep_Tool::Degenerated(edge)) continue;
      const EdgeTolerances converted(edge);
      // A vertex off its edges' curves where they meet in one point goes to that point.
      TopoDS_Vertex ends[2];
      TopExp::Vertices(edge, ends[0], ends[1]);
      for (const TopoDS_Vertex& v : ends) {
        if (v.IsNull() || !prepared.vertex_edges.Contains(v)) continue;
        const TopTools_ListOfShape& at = prepared.vertex_edges.FindFromKey(v);
        const double asked = prepared.input.tags.FindTolerance(v);
        const double own = asked >= 0.0 ? asked : BRep_Tool::Tolerance(v);
        if (!MoveVertexToEdgesMeet(v, at, own, max_tolerance)) continue;
        done = true;
        for (const TopoDS_Shape& other : at) fix.FixVertexTolerance(TopoDS::Edge(other));
      }
      if (prepared.edge_faces.Contains(edge)) {
        for (const TopoDS_Shape& f : prepared.edge_faces.FindFromKey(edge)) {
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
      if (EdgeTolerances(edge) != converted || prepared.pcurve_missing[static_cast<size_t>(e)])
        done = true;
      if (max_tolerance > 0.0) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(edge, first, last);
        double needed = BRep_Tool::Tolerance(edge);
        for (const TopoDS_Vertex& v : {first, last})
          if (!v.IsNull()) needed = std::max(needed, BRep_Tool::Tolerance(v));
        if (needed > max_tolerance) return Status::kToleranceNotMet;
      }
    }
    size_t next = 0;
    for (int e : edge_indices)
      if (EdgeState(prepared.edges[static_cast<size_t>(e)]) != before[next++]) touched = true;
    return Status::kOk;
  });
  if (st != Status::kOk) return st;
  if (changed) *changed = done;
  // A sound edge is not rewritten.
  if (changed && !done) {
    if (reusable) *reusable = !touched;
    return Status::kOk;
  }
  // The fixer edits edges and vertices in place: every sub-shape is still itself, and what it
  // changed is read on its own where it can be.
  if (edits && scope) {
    bool local = false;
    if (Status read = Guarded([&]() {
          local = scope->Read(prepared, *edits);
          return Status::kOk;
        });
        read != Status::kOk)
      return read;
    if (local) return Status::kOk;
    *edits = EdgeEdits();
  }
  return ReadBackWithHistory(prepared.input.shape, {&prepared.input}, nullptr, out);
}

namespace {

// Gives the kept shape's entity what the fresh one holds: tolerance, flags, representations.
void TakeShapeFlags(const Handle(TopoDS_TShape) & kept, const Handle(TopoDS_TShape) & fresh) {
  kept->Modified(fresh->Modified());
  kept->Checked(fresh->Checked());
  kept->Orientable(fresh->Orientable());
  kept->Closed(fresh->Closed());
  kept->Infinite(fresh->Infinite());
  kept->Convex(fresh->Convex());
}

bool TakeEdge(const TopoDS_Shape& kept, const TopoDS_Shape& fresh) {
  const Handle(BRep_TEdge) k = Handle(BRep_TEdge)::DownCast(kept.TShape());
  const Handle(BRep_TEdge) f = Handle(BRep_TEdge)::DownCast(fresh.TShape());
  if (k.IsNull() || f.IsNull()) return false;
  k->Tolerance(f->Tolerance());
  k->SameParameter(f->SameParameter());
  k->SameRange(f->SameRange());
  k->Degenerated(f->Degenerated());
  k->ChangeCurves() = f->Curves();
  TakeShapeFlags(k, f);
  return true;
}

bool TakeVertex(const TopoDS_Shape& kept, const TopoDS_Shape& fresh) {
  const Handle(BRep_TVertex) k = Handle(BRep_TVertex)::DownCast(kept.TShape());
  const Handle(BRep_TVertex) f = Handle(BRep_TVertex)::DownCast(fresh.TShape());
  if (k.IsNull() || f.IsNull()) return false;
  k->Pnt(f->Pnt());
  k->Tolerance(f->Tolerance());
  k->ChangePoints() = f->Points();
  TakeShapeFlags(k, f);
  return true;
}

// The shapes of one kind in a converted shape, by tag.
std::unordered_map<int, TopoDS_Shape> ByTag(const TopoDS_Shape& shape, const ShapeTagMap& tags,
                                            TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  std::unordered_map<int, TopoDS_Shape> out;
  for (int i = 1; i <= map.Extent(); ++i) out.emplace(tags.Find(map(i)), map(i));
  return out;
}

}  // namespace

Status RefreshEdgeRepair(EdgeRepairBody& prepared, const BodyData& around,
                         const std::vector<int>& edge_tags) {
  if (!prepared.converted || prepared.conversion != Status::kOk) return Status::kBadArgument;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(around, shape, tags); st != Status::kOk) return st;
  return Guarded([&]() {
    const std::unordered_map<int, TopoDS_Shape> fresh_edges = ByTag(shape, tags, TopAbs_EDGE);
    const std::unordered_map<int, TopoDS_Shape> fresh_vertices = ByTag(shape, tags, TopAbs_VERTEX);
    std::unordered_map<int, int> around_edges, around_vertices;
    for (size_t i = 0; i < around.edges.size(); ++i)
      around_edges.emplace(around.edges[i].tag, static_cast<int>(i));
    for (size_t i = 0; i < around.vertices.size(); ++i)
      around_vertices.emplace(around.vertices[i].tag, static_cast<int>(i));
    prepared.IndexPlaces();
    ShapeTagMap& kept_tags = prepared.input.tags;
    const std::unordered_set<int> refreshed(edge_tags.begin(), edge_tags.end());
    std::unordered_set<int> vertices_done;
    for (int tag : edge_tags) {
      const int index = EdgeRepairIndex(prepared, tag);
      const auto fresh = fresh_edges.find(tag);
      const auto read = around_edges.find(tag);
      if (index < 0 || fresh == fresh_edges.end() || read == around_edges.end())
        return Status::kBadArgument;
      const TopoDS_Edge& kept = prepared.edges[static_cast<size_t>(index)];
      if (kept.IsNull() || !TakeEdge(kept, fresh->second)) return Status::kBadArgument;
      kept_tags.AddTolerance(kept, tags.FindTolerance(fresh->second));
      EdgeData& record = prepared.body.edges[static_cast<size_t>(index)];
      const EdgeData& stored = around.edges[static_cast<size_t>(read->second)];
      record.curve = stored.curve;
      record.curve_forward = stored.curve_forward;
      record.has_params = stored.has_params;
      record.t_start = stored.t_start;
      record.t_end = stored.t_end;
      record.tolerance = stored.tolerance;
      for (TopoDS_Iterator it(kept, Standard_False, Standard_False); it.More(); it.Next()) {
        const int vertex = kept_tags.Find(it.Value());
        if (!vertices_done.insert(vertex).second) continue;
        const auto fresh_vertex = fresh_vertices.find(vertex);
        const auto read_vertex = around_vertices.find(vertex);
        const auto place = prepared.vertex_index.find(vertex);
        if (fresh_vertex == fresh_vertices.end() || read_vertex == around_vertices.end() ||
            place == prepared.vertex_index.end() || !TakeVertex(it.Value(), fresh_vertex->second))
          return Status::kBadArgument;
        kept_tags.AddTolerance(it.Value(), tags.FindTolerance(fresh_vertex->second));
        VertexData& v = prepared.body.vertices[static_cast<size_t>(place->second)];
        v.point = around.vertices[static_cast<size_t>(read_vertex->second)].point;
        v.tolerance = around.vertices[static_cast<size_t>(read_vertex->second)].tolerance;
      }
    }
    // The coedges of these edges as the store holds them.
    for (const FaceData& face : around.faces)
      for (const LoopData& loop : face.loops)
        for (const CoedgeData& c : loop.coedges) {
          if (!refreshed.count(around.edges[static_cast<size_t>(c.edge)].tag)) continue;
          const auto place = prepared.coedge_place.find(c.tag);
          if (place == prepared.coedge_place.end()) return Status::kBadArgument;
          const auto& [f, l, k] = place->second;
          CoedgeData& record = prepared.body.faces[f].loops[l].coedges[k];
          record.pcurve = c.pcurve;
          record.has_params = c.has_params;
          record.t_start = c.t_start;
          record.t_end = c.t_end;
        }
    return Status::kOk;
  });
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
