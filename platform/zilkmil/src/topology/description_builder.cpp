// Checking a topology description and making its body.
#include "topology/description_builder.h"

#include <unordered_map>
#include <vector>

#include "store/topology_records.h"
#include "topology/shell_sides.h"

namespace zilkmil::topology {

using namespace store;

namespace {

// One use of an edge by a loop, with the vertices it runs between.
struct Use {
  int edge;  // description index
  bool forward;
  int start, end;  // description indices of vertices (-1: none, a ring edge)
};

// The description read into per-entry lists.
struct Parsed {
  std::vector<std::vector<int>> child_rel;  // relations by parent entry
  std::vector<int> parent_count;            // relations by child entry
  std::vector<std::vector<int>> loop_uses;  // per loop entry: loop-edge relations in order
  std::vector<std::vector<int>> edge_vertices;
  std::vector<int> loop_vertex;              // per loop entry: lone vertex (-1 none)
  std::vector<std::vector<Use>> loop_chain;  // per loop entry: its coedges in loop order
};

struct Fault {
  ZILKMILBodyFaultsEnm code = kTplgyFaultNone;
  int index = -1;
  explicit operator bool() const { return code != kTplgyFaultNone; }
};

bool ParentMayOwn(int parent, int child) {
  switch (parent) {
    case kClassBody:
      return child == kClassShell;
    case kClassShell:
      return child == kClassFace;
    case kClassFace:
      return child == kClassLoop;
    case kClassLoop:
      return child == kClassEdge || child == kClassVertex;
    case kClassEdge:
      return child == kClassVertex;
    default:
      return false;
  }
}

Fault CheckEntries(const Description& d) {
  if (d.n < 0 || d.n_rel < 0 || (d.n > 0 && !d.classes) ||
      (d.n_rel > 0 && (!d.parents || !d.children || !d.senses)))
    return {kTplgyFaultBadCount, -1};
  int bodies = 0;
  for (int i = 0; i < d.n; ++i) {
    const int c = d.classes[i];
    const bool known = c == kClassBody || c == kClassShell || c == kClassFace || c == kClassLoop ||
                       c == kClassEdge || c == kClassVertex;
    if (!known || (c == kClassBody && ++bodies > 1)) return {kTplgyFaultBadClass, i};
  }
  for (int r = 0; r < d.n_rel; ++r) {
    if (d.parents[r] < 0 || d.parents[r] >= d.n || d.children[r] < 0 || d.children[r] >= d.n)
      return {kTplgyFaultBadIndex, r};
    if (d.senses[r] < kSenseForward || d.senses[r] > kSenseNone) return {kTplgyFaultBadSense, r};
  }
  return {};
}

// An entity that is its own ancestor (iterative depth-first search over parent -> child).
Fault CheckCycles(const Description& d, const Parsed& p) {
  std::vector<int> state(d.n, 0);  // 0 new, 1 on the path, 2 done
  for (int root = 0; root < d.n; ++root) {
    if (state[root]) continue;
    std::vector<std::pair<int, size_t>> stack{{root, 0}};
    state[root] = 1;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < p.child_rel[node].size()) {
        const int child = d.children[p.child_rel[node][next++]];
        if (state[child] == 1) return {kTplgyFaultCycle, child};
        if (state[child] == 0) {
          state[child] = 1;
          stack.push_back({child, 0});
        }
      } else {
        state[node] = 2;
        stack.pop_back();
      }
    }
  }
  return {};
}

// An edge whose two ends are one vertex (a closed edge, or a pole).
bool IsClosedOnOneVertex(const std::vector<int>& vertices) {
  return vertices.size() == 1 || (vertices.size() == 2 && vertices[0] == vertices[1]);
}

// True when the uses, in their order, run end to end and close.
bool RunsEndToEnd(const std::vector<Use>& uses) {
  for (size_t i = 0; i < uses.size(); ++i)
    if (uses[i].start < 0 || uses[i].end != uses[(i + 1) % uses.size()].start) return false;
  return true;
}

// Orders a loop's uses end to end, starting from its first relation. Relations already in loop
// order are kept as they are (a wire's there-and-back loop passes each vertex twice, so only its
// own order is sure); otherwise the uses are chained by their vertices.
bool ChainLoop(std::vector<Use> uses, std::vector<Use>* chain) {
  chain->clear();
  if (uses.empty()) return true;
  if (uses.size() > 1 && RunsEndToEnd(uses)) {
    *chain = uses;
    return true;
  }
  if (uses.size() == 1) {
    chain->push_back(uses[0]);
    return uses[0].start == uses[0].end;  // a ring edge or a closed edge
  }
  std::unordered_multimap<int, size_t> by_start;
  for (size_t i = 1; i < uses.size(); ++i) {
    if (uses[i].start < 0) return false;  // a ring edge cannot share a loop
    by_start.emplace(uses[i].start, i);
  }
  if (uses[0].start < 0) return false;
  chain->push_back(uses[0]);
  int at = uses[0].end;
  for (size_t k = 1; k < uses.size(); ++k) {
    auto it = by_start.find(at);
    if (it == by_start.end()) return false;
    const Use next = uses[it->second];
    by_start.erase(it);
    chain->push_back(next);
    at = next.end;
  }
  return at == uses[0].start;
}

Fault Parse(const Description& d, BodyKind kind, Parsed* p) {
  p->child_rel.assign(d.n, {});
  p->parent_count.assign(d.n, 0);
  p->loop_uses.assign(d.n, {});
  p->edge_vertices.assign(d.n, {});
  p->loop_vertex.assign(d.n, -1);
  p->loop_chain.assign(d.n, {});
  for (int r = 0; r < d.n_rel; ++r) {
    p->child_rel[d.parents[r]].push_back(r);
    ++p->parent_count[d.children[r]];
  }
  if (Fault f = CheckCycles(d, *p)) return f;
  for (int r = 0; r < d.n_rel; ++r) {
    const int pc = d.classes[d.parents[r]], cc = d.classes[d.children[r]];
    if (!ParentMayOwn(pc, cc)) return {kTplgyFaultBadRelation, r};
    if (pc == kClassLoop && cc == kClassEdge) p->loop_uses[d.parents[r]].push_back(r);
    if (pc == kClassEdge) p->edge_vertices[d.parents[r]].push_back(d.children[r]);
    if (pc == kClassLoop && cc == kClassVertex) {
      if (p->loop_vertex[d.parents[r]] >= 0) return {kTplgyFaultMixedLoop, d.parents[r]};
      p->loop_vertex[d.parents[r]] = d.children[r];
    }
  }
  bool any_shell = false;
  for (int i = 0; i < d.n; ++i) {
    const int c = d.classes[i];
    const int parents = p->parent_count[i];
    if ((c == kClassShell && parents > 1) || (c == kClassFace && parents > 1) ||
        (c == kClassLoop && parents > 1))
      return {kTplgyFaultMultipleParents, i};
    if (c != kClassBody && c != kClassShell && parents == 0) return {kTplgyFaultOrphan, i};
    if (c == kClassShell) {
      any_shell = true;
      if (p->child_rel[i].empty()) return {kTplgyFaultEmptyShell, i};
    }
    if (c == kClassEdge && p->edge_vertices[i].size() > 2) return {kTplgyFaultEdgeVertices, i};
    if (c == kClassLoop) {
      const bool has_vertex = p->loop_vertex[i] >= 0;
      const bool has_edges = !p->loop_uses[i].empty();
      if (has_vertex && has_edges) return {kTplgyFaultMixedLoop, i};
      if (!has_vertex && !has_edges) return {kTplgyFaultEmptyLoop, i};
      if (has_vertex && kind == BodyKind::kWire) return {kTplgyFaultNotWire, i};
    }
  }
  if (!any_shell) return {kTplgyFaultEmptyShell, -1};

  // Coedges: each loop's uses, ordered end to end.
  std::vector<int> uses_of_edge(d.n, 0), forward_uses(d.n, 0), reversed_uses(d.n, 0);
  for (int l = 0; l < d.n; ++l) {
    if (p->loop_uses[l].empty()) continue;
    std::vector<Use> uses;
    for (int r : p->loop_uses[l]) {
      const int e = d.children[r];
      const std::vector<int>& v = p->edge_vertices[e];
      const int v0 = v.empty() ? -1 : v[0];
      const int v1 = v.size() < 2 ? v0 : v[1];
      const bool forward = d.senses[r] != kSenseReversed;
      uses.push_back(Use{e, forward, forward ? v0 : v1, forward ? v1 : v0});
      ++uses_of_edge[e];
      if (d.senses[r] == kSenseForward) ++forward_uses[e];
      if (d.senses[r] == kSenseReversed) ++reversed_uses[e];
    }
    if (!ChainLoop(uses, &p->loop_chain[l])) return {kTplgyFaultLoopNotClosed, l};
  }
  for (int e = 0; e < d.n; ++e) {
    if (d.classes[e] != kClassEdge) continue;
    const int n_uses = uses_of_edge[e];
    if (kind == BodyKind::kSolid) {
      // A pole: its face closes on one point there (a cone's apex, a sphere's pole), so the edge
      // bounds nothing and its one use is all it has. It takes no curve; the check judges it.
      if (n_uses == 1 && IsClosedOnOneVertex(p->edge_vertices[e])) continue;
      if (n_uses != 2) return {kTplgyFaultEdgeUse, e};
      if (forward_uses[e] == 2 || reversed_uses[e] == 2) return {kTplgyFaultEdgeSenses, e};
    } else if (kind == BodyKind::kWire) {
      if (n_uses != 2 || forward_uses[e] != 1 || reversed_uses[e] != 1)
        return {kTplgyFaultNotWire, e};
    } else if (n_uses < 1 || n_uses > 2) {
      return {kTplgyFaultEdgeUse, e};
    }
  }
  return {};
}

// The faces of a shell entry, in relation order.
std::vector<int> ChildrenOf(const Description& d, const Parsed& p, int parent) {
  std::vector<int> out;
  for (int r : p.child_rel[parent]) out.push_back(d.children[r]);
  return out;
}

void MakeVerticesAndEdges(Store& store, const Description& d, const Parsed& p, int body,
                          std::vector<int>& tag) {
  for (int i = 0; i < d.n; ++i)
    if (d.classes[i] == kClassVertex) {
      Vertex* v = store.Create<Vertex>();
      v->body = body;
      tag[i] = v->tag();
    }
  for (int i = 0; i < d.n; ++i) {
    if (d.classes[i] != kClassEdge) continue;
    Edge* e = store.Create<Edge>();
    e->body = body;
    const std::vector<int>& v = p.edge_vertices[i];
    if (!v.empty()) {
      e->vertices[0] = tag[v[0]];
      e->vertices[1] = tag[v.size() > 1 ? v[1] : v[0]];
    }
    tag[i] = e->tag();
    const int edge = e->tag();
    for (int end = 0; end < 2; ++end) {
      if (!e->vertices[end] || (end == 1 && e->vertices[1] == e->vertices[0])) continue;
      store.Edit<Vertex>(store.Get<Edge>(edge)->vertices[end])->edges.push_back(edge);
    }
  }
}

// Makes the faces, loops and coedges of a shell entry; the face tags in order.
std::vector<int> MakeFaces(Store& store, const Description& d, const Parsed& p, int body,
                           int shell_entry, std::vector<int>& tag) {
  std::vector<int> faces;
  for (int f : ChildrenOf(d, p, shell_entry)) {
    Face* face = store.Create<Face>();
    face->body = body;
    const int face_tag = face->tag();
    tag[f] = face_tag;
    faces.push_back(face_tag);
    std::vector<int> loops;
    for (int l : ChildrenOf(d, p, f)) {
      Loop* loop = store.Create<Loop>();
      loop->body = body;
      loop->face = face_tag;
      const int loop_tag = loop->tag();
      tag[l] = loop_tag;
      loops.push_back(loop_tag);
      if (p.loop_vertex[l] >= 0) {
        store.Edit<Loop>(loop_tag)->vertex = tag[p.loop_vertex[l]];
        store.Edit<Vertex>(tag[p.loop_vertex[l]])->loop = loop_tag;
      }
      std::vector<int> coedges;
      for (const Use& use : p.loop_chain[l]) {
        Coedge* ce = store.Create<Coedge>();
        ce->body = body;
        ce->loop = loop_tag;
        ce->edge = tag[use.edge];
        ce->forward = use.forward;
        coedges.push_back(ce->tag());
        store.Edit<Edge>(tag[use.edge])->coedges.push_back(ce->tag());
      }
      store.Edit<Loop>(loop_tag)->coedges = coedges;
    }
    store.Edit<Face>(face_tag)->loops = loops;
  }
  return faces;
}

int MakeShell(Store& store, int body, int region) {
  Shell* s = store.Create<Shell>();
  s->body = body;
  s->region = region;
  const int tag = s->tag();
  store.Edit<Region>(region)->shells.push_back(tag);
  return tag;
}

int MakeRegion(Store& store, int body, bool solid) {
  Region* r = store.Create<Region>();
  r->body = body;
  r->solid = solid;
  const int tag = r->tag();
  store.Edit<Body>(body)->regions.push_back(tag);
  return tag;
}

}  // namespace

BuildOutcome BuildBody(Store& store, const Description& d, BodyKind kind, int* tags) {
  BuildOutcome out;
  Parsed p;
  Fault f = CheckEntries(d);
  if (!f && d.n > 0 && !tags) f = {kTplgyFaultBadCount, -1};
  if (!f) f = Parse(d, kind, &p);
  if (f) {
    out.fault = f.code;
    out.fault_index = f.index;
    return out;
  }

  std::vector<int> tag(d.n, 0);
  const int body = store.Create<Body>()->tag();
  const int exterior = MakeRegion(store, body, false);
  for (int i = 0; i < d.n; ++i)
    if (d.classes[i] == kClassBody) tag[i] = body;
  MakeVerticesAndEdges(store, d, p, body, tag);

  for (int s = 0; s < d.n; ++s) {
    if (d.classes[s] != kClassShell) continue;
    if (kind == BodyKind::kWire) {
      // The faces and loops only describe the chains: the edges become the shell's wire edges.
      const int shell = MakeShell(store, body, exterior);
      tag[s] = shell;
      std::vector<int> wire;
      for (int face : ChildrenOf(d, p, s))
        for (int loop : ChildrenOf(d, p, face))
          for (const Use& use : p.loop_chain[loop]) {
            const int edge = tag[use.edge];
            if (store.Get<Edge>(edge)->wire_shell == 0) {
              store.Edit<Edge>(edge)->wire_shell = shell;
              wire.push_back(edge);
            }
          }
      store.Edit<Shell>(shell)->wire_edges = wire;
      continue;
    }
    const std::vector<int> faces = MakeFaces(store, d, p, body, s, tag);
    if (kind == BodyKind::kSolid) {
      // The solid region is bounded by the faces' backs; the exterior sees their fronts.
      const int solid_region = MakeRegion(store, body, true);
      const int inner = MakeShell(store, body, solid_region);
      const int outer = MakeShell(store, body, exterior);
      tag[s] = inner;
      for (int face : faces) {
        Face* fr = store.Edit<Face>(face);
        fr->front_shell = outer;
        fr->back_shell = inner;
        AppendSide(store, inner, FaceSide{face, false});
        AppendSide(store, outer, FaceSide{face, true});
      }
    } else {
      const int shell = MakeShell(store, body, exterior);
      tag[s] = shell;
      for (int face : faces) {
        Face* fr = store.Edit<Face>(face);
        fr->front_shell = shell;
        fr->back_shell = shell;
        AppendSide(store, shell, FaceSide{face, true});
        AppendSide(store, shell, FaceSide{face, false});
      }
    }
  }
  for (int i = 0; i < d.n; ++i) tags[i] = tag[i];
  out.body = body;
  return out;
}

}  // namespace zilkmil::topology
