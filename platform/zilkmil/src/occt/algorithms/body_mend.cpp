// Mend at given edges: the loop joints at those edges are closed (vertex merges), their vertices
// brought to the meeting point of their edges' curves, then the engine's edge fixer makes curves,
// pcurves and tolerances agree.
#include "occt/algorithms/body_mend.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <map>
#include <set>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

gp_Pnt ToPnt(const Point3& p) {
  return gp_Pnt(p.x, p.y, p.z);
}

int StartOf(const BodyData& b, const CoedgeData& c) {
  const EdgeData& e = b.edges[static_cast<size_t>(c.edge)];
  return c.forward ? e.start : e.end;
}
int EndOf(const BodyData& b, const CoedgeData& c) {
  const EdgeData& e = b.edges[static_cast<size_t>(c.edge)];
  return c.forward ? e.end : e.start;
}

// Replaces every use of vertex `gone` by `kept` and removes `gone` from the record.
void MergeVertex(BodyData& b, int kept, int gone) {
  auto remap = [&](int& v) {
    if (v == gone) v = kept;
    if (v > gone) --v;
  };
  for (EdgeData& e : b.edges) {
    remap(e.start);
    remap(e.end);
  }
  for (FaceData& f : b.faces)
    for (LoopData& l : f.loops) remap(l.vertex);
  for (RegionData& r : b.regions)
    for (ShellData& s : r.shells) remap(s.vertex);
  b.vertices.erase(b.vertices.begin() + gone);
}

// Puts the loop's coedges in chain order (each starting where the one before ends), starting
// from its first coedge; a loop that does not chain stays as it is.
void ChainLoop(const BodyData& b, LoopData& loop) {
  std::vector<CoedgeData> rest(loop.coedges.begin() + 1, loop.coedges.end());
  std::vector<CoedgeData> chain{loop.coedges.front()};
  while (!rest.empty()) {
    const int end = EndOf(b, chain.back());
    auto next = std::find_if(rest.begin(), rest.end(),
                             [&](const CoedgeData& c) { return StartOf(b, c) == end; });
    if (next == rest.end()) return;
    chain.push_back(*next);
    rest.erase(next);
  }
  loop.coedges = chain;
}

// Closes the gaps of loops at the given edges: a vertex where more coedges of the loop end than
// start is merged with one within kMaxMendGap where more start than end (whatever order the
// loop's coedges are listed in). The loops are then chained again. Answers the tags merged away,
// each with its survivor's tag.
std::vector<std::pair<int, int>> CloseJoints(BodyData& b, const std::set<int>& edge_tags) {
  std::vector<std::pair<int, int>> merged;
  for (bool again = true; again;) {
    again = false;
    for (size_t fi = 0; fi < b.faces.size() && !again; ++fi)
      for (const LoopData& l : b.faces[fi].loops) {
        bool at_given = false;
        std::map<int, int> balance;  // vertex -> ends minus starts
        for (const CoedgeData& c : l.coedges) {
          at_given = at_given || edge_tags.count(b.edges[static_cast<size_t>(c.edge)].tag);
          const int a = EndOf(b, c), z = StartOf(b, c);
          if (a >= 0) ++balance[a];
          if (z >= 0) --balance[z];
        }
        if (!at_given) continue;
        for (const auto& [a, ends] : balance) {
          if (ends <= 0) continue;
          for (const auto& [z, starts] : balance) {
            if (starts >= 0) continue;
            const VertexData& va = b.vertices[static_cast<size_t>(a)];
            const VertexData& vz = b.vertices[static_cast<size_t>(z)];
            if (ToPnt(va.point).Distance(ToPnt(vz.point)) > kMaxMendGap) continue;
            // The older vertex survives.
            const bool keep_a = va.tag != 0 && (vz.tag == 0 || va.tag < vz.tag);
            const int kept = keep_a ? a : z, gone = keep_a ? z : a;
            merged.emplace_back(b.vertices[static_cast<size_t>(gone)].tag,
                                b.vertices[static_cast<size_t>(kept)].tag);
            MergeVertex(b, kept, gone);
            again = true;  // indices moved: look again from the start
            break;
          }
          if (again) break;
        }
        if (again) break;
      }
  }
  if (!merged.empty())
    for (FaceData& f : b.faces)
      for (LoopData& l : f.loops)
        if (!l.coedges.empty()) ChainLoop(b, l);
  return merged;
}

// Brings the vertex to where its edges' curves meet: the mean of the nearest points of the
// curves, repeated until it settles. Answers true when it moved closer to its curves.
bool SettleVertex(BodyData& b, int v) {
  std::vector<Handle(Geom_Curve)> curves;
  for (const EdgeData& e : b.edges)
    if (e.curve && !e.has_params && (e.start == v || e.end == v))
      curves.push_back(e.curve->Curve());
  if (curves.empty()) return false;
  auto spread = [&](const gp_Pnt& p, gp_XYZ* mean) {
    double worst = 0.0;
    gp_XYZ sum(0, 0, 0);
    for (const Handle(Geom_Curve) & c : curves) {
      GeomAPI_ProjectPointOnCurve proj(p, c);
      if (proj.NbPoints() == 0) return -1.0;
      sum += proj.NearestPoint().XYZ();
      worst = std::max(worst, proj.LowerDistance());
    }
    if (mean) *mean = sum / static_cast<double>(curves.size());
    return worst;
  };
  const gp_Pnt start = ToPnt(b.vertices[static_cast<size_t>(v)].point);
  gp_Pnt p = start;
  const double before = spread(start, nullptr);
  if (before <= 0.0) return false;
  for (int k = 0; k < 100; ++k) {
    gp_XYZ mean;
    if (spread(p, &mean) < 0.0) return false;
    const double step = mean.Subtracted(p.XYZ()).Modulus();
    p = gp_Pnt(mean);
    if (step < 1e-13) break;
  }
  const double after = spread(p, nullptr);
  if (after < 0.0 || after >= before || start.Distance(p) > kMaxMendGap) return false;
  b.vertices[static_cast<size_t>(v)].point = Point3{p.X(), p.Y(), p.Z()};
  return true;
}

int IndexOfTag(const std::vector<EdgeData>& v, int tag) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].tag == tag) return static_cast<int>(i);
  return -1;
}
int IndexOfTag(const std::vector<VertexData>& v, int tag) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].tag == tag) return static_cast<int>(i);
  return -1;
}

}  // namespace

Status MendEdges(const BodyData& body, const std::vector<int>& edge_indices, MendOutcome& out) {
  std::set<int> edge_tags;
  for (int e : edge_indices) {
    if (e < 0 || e >= static_cast<int>(body.edges.size())) return Status::kBadArgument;
    edge_tags.insert(body.edges[static_cast<size_t>(e)].tag);
  }
  BodyData work = body;
  const std::vector<std::pair<int, int>> merged = CloseJoints(work, edge_tags);
  // Vertices of the given edges (after the merges), each once.
  std::set<int> vertex_tags;
  for (int tag : edge_tags) {
    const EdgeData& e = work.edges[static_cast<size_t>(IndexOfTag(work.edges, tag))];
    for (int v : {e.start, e.end})
      if (v >= 0) vertex_tags.insert(work.vertices[static_cast<size_t>(v)].tag);
  }
  std::set<int> touched_vertices;
  for (const auto& m : merged) touched_vertices.insert(m.second);
  Status st = Guarded([&]() {
    for (int tag : vertex_tags)
      if (SettleVertex(work, IndexOfTag(work.vertices, tag))) touched_vertices.insert(tag);
    return Status::kOk;
  });
  if (st != Status::kOk) return st;

  TaggedInput input;
  input.body = &work;
  if (st = BodyToShape(work, input.shape, input.tags); st != Status::kOk) return st;
  st = Guarded([&]() {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(input.shape, TopAbs_EDGE, edges);
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(input.shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    ShapeFix_Edge fix;
    for (int i = 1; i <= edges.Extent(); ++i) {
      if (!edge_tags.count(input.tags.Find(edges(i)))) continue;
      const TopoDS_Edge edge = TopoDS::Edge(edges(i));
      if (BRep_Tool::Degenerated(edge)) continue;
      if (edge_faces.Contains(edge))
        for (const TopoDS_Shape& f : edge_faces.FindFromKey(edge))
          fix.FixAddPCurve(edge, TopoDS::Face(f), Standard_False, kDefaultTolerance);
      fix.FixSameParameter(edge, kDefaultTolerance);
      fix.FixVertexTolerance(edge);
    }
    return Status::kOk;
  });
  if (st != Status::kOk) return st;
  // The fixer edits in place: every sub-shape is still itself.
  if (st = ReadBackWithHistory(input.shape, {&input}, nullptr, out.result); st != Status::kOk)
    return st;

  BodyData& result = out.result.body;
  for (const auto& [gone, kept] : merged)
    out.result.events.push_back(TagEvent{TagEventKind::kMerge, EntityKind::kVertex, gone,
                                         IndexOfTag(result.vertices, kept)});
  std::set<int> touched_edges;
  // Tolerances grown while the body was made or fixed count as touched.
  for (const ToleranceChange& c : out.result.widened) {
    if (c.kind == EntityKind::kVertex && c.index >= 0)
      touched_vertices.insert(result.vertices[static_cast<size_t>(c.index)].tag);
    if (c.kind == EntityKind::kEdge && c.index >= 0)
      touched_edges.insert(result.edges[static_cast<size_t>(c.index)].tag);
  }
  for (const EdgeData& e : result.edges)
    for (int v : {e.start, e.end})
      if (v >= 0 && touched_vertices.count(result.vertices[static_cast<size_t>(v)].tag))
        touched_edges.insert(e.tag);
  // In the body's order.
  for (size_t i = 0; i < result.edges.size(); ++i)
    if (touched_edges.count(result.edges[i].tag)) out.edges.push_back(static_cast<int>(i));
  for (size_t i = 0; i < result.vertices.size(); ++i)
    if (touched_vertices.count(result.vertices[i].tag)) out.vertices.push_back(static_cast<int>(i));
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
