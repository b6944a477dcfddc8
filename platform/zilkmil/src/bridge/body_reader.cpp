// Store body -> adapter record.
#include <algorithm>
#include <unordered_map>

#include "bridge/body_bridge.h"
#include "bridge/tag_lists.h"
#include "occt/conversion.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"

namespace zilkmil::bridge {

using namespace store;

namespace {

record::BodyType TypeOf(int code) {
  switch (code) {
    case kBodyTypeAcorn:
      return record::BodyType::kAcorn;
    case kBodyTypeMinimum:
      return record::BodyType::kMinimum;
    case kBodyTypeSolid:
      return record::BodyType::kSolid;
    case kBodyTypeWire:
      return record::BodyType::kWire;
    case kBodyTypeSheet:
      return record::BodyType::kSheet;
    case kBodyTypeEmpty:
      return record::BodyType::kEmpty;
    default:
      return record::BodyType::kGeneral;
  }
}

// True when the face's back side bounds a solid region.
bool SolidBehind(const Store& store, const Face& face) {
  const Shell* back = store.Get<Shell>(face.back_shell);
  const Region* region = back ? store.Get<Region>(back->region) : nullptr;
  return region != nullptr && region->solid;
}

// Where the read entities sit in the record.
struct ReadIndex {
  std::unordered_map<int, int> vertex, edge, face;
};

int IndexIn(const std::unordered_map<int, int>& index, int tag) {
  auto it = index.find(tag);
  return it == index.end() ? -1 : it->second;
}

// Reads the given vertices, edges and faces (tags of one body, in record order) into `out`.
ZILKMILResult ReadEntities(const Store& store, const std::vector<int>& vertices,
                           const std::vector<int>& edges, const std::vector<int>& faces,
                           Ranges ranges, record::BodyData& out, ReadIndex& index) {
  index.vertex.reserve(vertices.size());
  index.edge.reserve(edges.size());
  index.face.reserve(faces.size());
  out.vertices.reserve(vertices.size());
  out.edges.reserve(edges.size());
  out.faces.reserve(faces.size());
  for (int v : vertices) {
    const Vertex* vr = store.Get<Vertex>(v);
    const Point* p = store.Get<Point>(vr->point);
    if (!p) return kResultFailure;  // a vertex without a point has no position to give
    record::VertexData d;
    d.tag = v;
    d.point = {p->position[0], p->position[1], p->position[2]};
    d.tolerance = vr->tolerance;
    index.vertex[v] = static_cast<int>(out.vertices.size());
    out.vertices.push_back(d);
  }
  auto vertex_at = [&](int tag) { return IndexIn(index.vertex, tag); };
  for (int e : edges) {
    const Edge* er = store.Get<Edge>(e);
    record::EdgeData d;
    d.tag = e;
    if (er->curve) {
      const Curve* curve = store.Get<Curve>(er->curve);
      if (!curve) return kResultWrongEntityType;
      d.curve = curve->geom;
    }
    d.start = vertex_at(er->vertices[0]);
    d.end = vertex_at(er->vertices[1]);
    d.curve_forward = er->curve_sense;
    d.tolerance = er->tolerance;
    // The kept range, as the engine last had it. Without one (the curve or a vertex changed
    // since), between two distinct vertices of a bounded curve the parameters are placed here, so
    // that a vertex just beyond the curve's end takes that end; otherwise the adapter projects
    // the vertices itself.
    d.has_params = er->has_range && ranges == Ranges::kKept;
    if (d.has_params) {
      d.t_start = er->range[0];
      d.t_end = er->range[1];
    } else if (d.curve && d.start >= 0 && d.end >= 0 && d.start != d.end) {
      const int from = d.curve_forward ? d.start : d.end;
      const int to = d.curve_forward ? d.end : d.start;
      const record::VertexData& a = out.vertices[from];
      const record::VertexData& b = out.vertices[to];
      double first = 0.0, last = 0.0;
      if (occt::BoundedEdgeParams(d.curve, a.point, b.point, first, last)) {
        d.has_params = true;
        d.t_start = d.curve_forward ? first : last;
        d.t_end = d.curve_forward ? last : first;
      }
    }
    index.edge[e] = static_cast<int>(out.edges.size());
    out.edges.push_back(std::move(d));
  }
  for (int f : faces) {
    const Face* fr = store.Get<Face>(f);
    record::FaceData d;
    d.tag = f;
    if (const Surface* s = store.Get<Surface>(fr->surface)) d.surface = s->geom;
    d.forward = fr->sense;
    for (int l : fr->loops) {
      const Loop* lr = store.Get<Loop>(l);
      record::LoopData ld;
      ld.tag = l;
      ld.coedges.reserve(lr->coedges.size());
      ld.vertex = lr->vertex ? vertex_at(lr->vertex) : -1;
      for (int ce : lr->coedges) {
        const Coedge* cr = store.Get<Coedge>(ce);
        record::CoedgeData cd;
        cd.tag = ce;
        cd.edge = IndexIn(index.edge, cr->edge);
        cd.forward = cr->forward;
        if (const PCurve* pc = store.Get<PCurve>(cr->curve)) cd.pcurve = pc->geom;
        if (cr->has_range && ranges == Ranges::kKept && cd.pcurve) {
          cd.has_params = true;
          cd.t_start = cr->range[0];
          cd.t_end = cr->range[1];
        }
        ld.coedges.push_back(std::move(cd));
      }
      d.loops.push_back(std::move(ld));
    }
    index.face[f] = static_cast<int>(out.faces.size());
    out.faces.push_back(std::move(d));
  }

  return kResultOk;
}

}  // namespace

ZILKMILResult ReadBody(const Store& store, int body, record::BodyData& out, Ranges ranges) {
  const Body* b = store.Get<Body>(body);
  if (!b) return store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
  const topology::BodyContents c = topology::WalkBody(store, body);
  out = record::BodyData{};
  out.tag = body;
  out.type = TypeOf(topology::BodyType(store, body));
  ReadIndex index;
  if (ZILKMILResult r = ReadEntities(store, c.vertices, c.edges, c.faces, ranges, out, index))
    return r;
  auto vertex_at = [&](int tag) { return IndexIn(index.vertex, tag); };
  std::unordered_map<int, int>& face_index = index.face;
  std::unordered_map<int, int>& edge_index = index.edge;

  // Regions: a solid region's shells list the faces whose back side they hold; a void region's
  // shells list sheet faces (void on both sides: a face whose sides lie in two void regions, as
  // in a solid whose region was made void, is listed once, with its front side), wire edges and
  // lone vertices. The exterior shells that
  // only see solids from outside are not part of the record.
  for (int r : b->regions) {
    const Region* rr = store.Get<Region>(r);
    record::RegionData rd;
    rd.tag = r;
    rd.solid = rr->solid;
    for (int s : rr->shells) {
      const Shell* sr = store.Get<Shell>(s);
      record::ShellData sd;
      sd.tag = s;
      for (int f : topology::ShellFaces(store, s)) {
        const Face* fr = store.Get<Face>(f);
        const bool member =
            rr->solid ? fr->back_shell == s : fr->front_shell == s && !SolidBehind(store, *fr);
        if (member) sd.faces.push_back(face_index[f]);
      }
      for (int e : sr->wire_edges) sd.wire_edges.push_back(edge_index[e]);
      if (sr->acorn_vertex) sd.vertex = vertex_at(sr->acorn_vertex);
      if (!sd.faces.empty() || !sd.wire_edges.empty() || sd.vertex >= 0 || rr->solid)
        rd.shells.push_back(std::move(sd));
    }
    out.regions.push_back(std::move(rd));
  }
  if (out.regions.empty()) out.regions.emplace_back();
  return kResultOk;
}

}  // namespace zilkmil::bridge

namespace zilkmil::bridge {

namespace {

// True when the whole read lists the face in a shell (see the regions of ReadBody).
bool ListedInShell(const Store& store, const Face& face) {
  if (SolidBehind(store, face)) return true;
  const Shell* front = store.Get<Shell>(face.front_shell);
  const Region* region = front ? store.Get<Region>(front->region) : nullptr;
  return region != nullptr && !region->solid;
}

// True when a wire edge's shell is one the whole read's shape holds (a void region's).
bool HeldWireEdge(const Store& store, const Edge& edge) {
  const Shell* shell = store.Get<Shell>(edge.wire_shell);
  const Region* region = shell ? store.Get<Region>(shell->region) : nullptr;
  return region != nullptr && !region->solid;
}

// Adds the edges and vertices the faces use to those listed; each list ends sorted, every tag
// once.
void AddFaceEntities(const Store& store, const std::vector<int>& faces, std::vector<int>& edges,
                     std::vector<int>& vertices) {
  for (int f : faces) {
    for (int l : store.Get<Face>(f)->loops) {
      const Loop* loop = store.Get<Loop>(l);
      vertices.push_back(loop->vertex);
      for (int ce : loop->coedges) edges.push_back(store.Get<Coedge>(ce)->edge);
    }
  }
  SortUniqueTags(edges);
  for (int e : edges) {
    const Edge* edge = store.Get<Edge>(e);
    vertices.push_back(edge->vertices[0]);
    vertices.push_back(edge->vertices[1]);
  }
  SortUniqueTags(vertices);
}

}  // namespace

ZILKMILResult ReadFaceSurroundings(const Store& store, int face, record::BodyData& out) {
  return ReadFacesSurroundings(store, {face}, out);
}

ZILKMILResult ReadFacesSurroundings(const Store& store, const std::vector<int>& targets,
                                    record::BodyData& out) {
  if (targets.empty()) return kResultBadArgument;
  const Face* first = store.Get<Face>(targets.front());
  if (!first) return store.IsLive(targets.front()) ? kResultWrongEntityType : kResultNotAnEntity;
  const int body = first->body;
  const Body* b = store.Get<Body>(body);
  if (!b) return kResultFailure;
  // The faces' vertices and edges; then every face using an edge at one of them, and the wire
  // edges there.
  std::vector<int> corner_vertices, faces = targets, wire_edges;
  std::vector<int> near_edges;
  for (int face : targets) {
    const Face* target = store.Get<Face>(face);
    if (!target) return store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
    if (target->body != body) return kResultBadArgument;
    for (int l : target->loops) {
      const Loop* loop = store.Get<Loop>(l);
      corner_vertices.push_back(loop->vertex);
      for (int ce : loop->coedges) {
        const Edge* edge = store.Get<Edge>(store.Get<Coedge>(ce)->edge);
        near_edges.push_back(store.Get<Coedge>(ce)->edge);
        corner_vertices.push_back(edge->vertices[0]);
        corner_vertices.push_back(edge->vertices[1]);
      }
    }
  }
  SortUniqueTags(corner_vertices);
  for (int v : corner_vertices) {
    const Vertex* vertex = store.Get<Vertex>(v);
    near_edges.insert(near_edges.end(), vertex->edges.begin(), vertex->edges.end());
  }
  SortUniqueTags(near_edges);
  for (int e : near_edges) {
    const Edge* edge = store.Get<Edge>(e);
    if (!edge) continue;
    if (edge->wire_shell && HeldWireEdge(store, *edge)) wire_edges.push_back(e);
    for (int ce : edge->coedges)
      if (const Coedge* coedge = store.Get<Coedge>(ce))
        if (const Loop* loop = store.Get<Loop>(coedge->loop)) faces.push_back(loop->face);
  }
  SortUniqueTags(faces);
  topology::OrderAsWalked(store, body, faces);

  // Their entities, in the whole read's orders.
  std::vector<int> edges = wire_edges, vertices;
  AddFaceEntities(store, faces, edges, vertices);

  out = record::BodyData{};
  out.tag = body;
  out.type = wire_edges.empty() ? record::BodyType::kSheet : record::BodyType::kGeneral;
  ReadIndex index;
  if (ZILKMILResult r = ReadEntities(store, vertices, edges, faces, Ranges::kKept, out, index))
    return r;
  // One void shell holds what the whole shape holds of these: the faces the whole read lists
  // (the others are built but held by no shell, as there) and the wire edges.
  record::RegionData region;
  if (!b->regions.empty()) region.tag = b->regions.front();
  record::ShellData shell;
  for (int f : faces)
    if (ListedInShell(store, *store.Get<Face>(f))) shell.faces.push_back(index.face[f]);
  for (int e : wire_edges) shell.wire_edges.push_back(index.edge[e]);
  region.shells.push_back(std::move(shell));
  out.regions.push_back(std::move(region));
  return kResultOk;
}

ZILKMILResult ReadFaceSet(const Store& store, int body, std::vector<int> faces,
                          record::BodyData& out) {
  const Body* b = store.Get<Body>(body);
  if (!b) return store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
  SortUniqueTags(faces);
  for (int f : faces) {
    const Face* face = store.Get<Face>(f);
    if (!face || face->body != body) return kResultBadArgument;
  }
  std::vector<int> edges, vertices;
  AddFaceEntities(store, faces, edges, vertices);
  out = record::BodyData{};
  out.tag = body;
  out.type = record::BodyType::kSheet;
  ReadIndex index;
  if (ZILKMILResult r = ReadEntities(store, vertices, edges, faces, Ranges::kKept, out, index))
    return r;
  record::RegionData region;
  record::ShellData shell;
  for (int f : faces) shell.faces.push_back(index.face[f]);
  region.shells.push_back(std::move(shell));
  out.regions.push_back(std::move(region));
  return kResultOk;
}

}  // namespace zilkmil::bridge
