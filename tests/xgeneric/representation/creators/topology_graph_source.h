// A source of bare topology for the description writer's tests: shells of faces, faces of loops,
// loops of coedges (or a single vertex), coedges on edges with a direction, edges between
// vertices; no geometry. Entity identifiers are kind * 1000 + index, so tests can name them.
#pragma once

#include <cstdint>
#include <vector>

#include "dravo/zilk_default_brep_exporter.h"

namespace topology_graph {

// Numbering starts at 1, so kind * 1000 is at least 1000 and no identifier built from it is a null
// pointer. The values run from kShell = 1 to kCurve = 8, and inserting a kind in the middle shifts
// the numeric identifiers of those after it.
enum Kind : uintptr_t { kShell = 1, kFace, kLoop, kCoedge, kEdge, kVertex, kBody, kCurve };

// The number is passed off as a pointer and must not be dereferenced. One is added to the index,
// so face 4 is 2 * 1000 + 4 + 1 = 2005.
inline ZILKIdentifier Id(Kind kind, int index) {
  return ZILKIdentifier(reinterpret_cast<void*>(uintptr_t(kind) * 1000 + uintptr_t(index) + 1), "",
                        nullptr, "");
}
// Undoes Id for one expected kind and gives -1 for an identifier of another kind: 2005 is index 4
// as kFace, but -1 as kShell or kLoop. The accepted range is kind * 1000 + 1 to kind * 1000 + 999,
// so a kind can hold indices 0 to 998. The graph's size is not checked here.
inline int IndexOf(const ZILKIdentifier& id, Kind kind) {
  const uintptr_t v = id.GetEntityValue();
  if (v <= uintptr_t(kind) * 1000 || v > uintptr_t(kind) * 1000 + 999) return -1;
  return static_cast<int>(v - uintptr_t(kind) * 1000 - 1);
}

// The coedges are indices into Graph::coedges, in the order in which the exporter hands them out.
struct Loop {
  std::vector<int> coedges;
  int vertex = -1;  // a degenerate loop: no coedges, this vertex
};
// One use of an edge by a loop; edge is an index into Graph::edges, and two coedges naming the
// same index make that edge shared.
struct Coedge {
  int edge;
  bool forward;
};
struct Edge {
  int start, end;     // -1: no vertex
  bool curve = true;  // false: a pole, no curve
};

// Entities refer to one another by position in these vectors, and the same position goes into
// their identifiers. Appending is harmless, but removing or reordering entries means renumbering
// every reference to them.
struct Graph {
  std::vector<std::vector<int>> shells;  // faces of each shell
  std::vector<std::vector<int>> faces;   // loops of each face
  std::vector<Loop> loops;
  std::vector<Coedge> coedges;
  std::vector<Edge> edges;
  int vertices = 0;
  bool listsVertexEdges = true;  // false: the source does not tell the edges at a vertex
};

// Builds a closed chain of edges for a loop over the given vertices, every coedge along its edge:
// edge i runs from vertices[i] to vertices[i + 1] (the last back to the first).
inline Loop AddChain(Graph& g, const std::vector<int>& vertices) {
  // The chain is returned, not stored: the caller puts it into g.loops and lists its index under a
  // face. With vertices {0, 1, 2} and an empty graph, the edges become 0-1, 1-2 and 2-0, and the
  // loop holds coedges 0, 1, 2. A single vertex gives one edge closed on itself. Edges are always
  // new, so two chains over the same vertices share none.
  Loop loop;
  for (size_t i = 0; i < vertices.size(); ++i) {
    g.edges.push_back({vertices[i], vertices[(i + 1) % vertices.size()], true});
    // The coedge takes the index of the edge just appended, so the edge has to be pushed first.
    g.coedges.push_back({static_cast<int>(g.edges.size()) - 1, true});
    loop.coedges.push_back(static_cast<int>(g.coedges.size()) - 1);
  }
  return loop;
}

// Answers the exporter's queries from a Graph by turning the identifier back into an index,
// looking it up and wrapping the result as a new identifier. A wrong kind or an index out of range
// mostly gives kNotFound. Identifiers must belong to this graph, since a decoded index is used on
// its vector without a further bounds check.
class GraphExporter : public ZILKDefaultBRepExporter {
 public:
  // The exporter holds its own graph, so changes made to the caller's copy afterwards do not show
  // in the answers.
  explicit GraphExporter(Graph g) : ZILKDefaultBRepExporter(nullptr), g_(std::move(g)) {}

  ZILPResult GetNumberOfBodies(int& n) override { return Give(n, 1); }
  ZILPResult GetBodyAt(int i, ZILKIdentifier& id) override { return Name(i == 0, kBody, 0, id); }
  // No lumps are offered; the shells hang directly on the one body, whose identifier the shell
  // queries ignore.
  ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier&, int& n) override { return Give(n, 0); }
  ZILPResult GetLumpFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier&, int& n) override {
    return Give(n, static_cast<int>(g_.shells.size()));
  }
  ZILPResult GetShellFromBodyAt(const ZILKIdentifier&, int i, ZILKIdentifier& id) override {
    return Name(i >= 0 && i < static_cast<int>(g_.shells.size()), kShell, i, id);
  }
  ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier&, int& n) override {
    return Give(n, 0);
  }
  ZILPResult GetShellFromVolumeAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& s, int& n) override {
    const int i = IndexOf(s, kShell);
    if (i < 0) return zilk_result::kNotFound;
    return Give(n, static_cast<int>(g_.shells[i].size()));
  }
  ZILPResult GetFaceFromShellAt(const ZILKIdentifier& s, int k, ZILKIdentifier& id) override {
    const int i = IndexOf(s, kShell);
    if (i < 0 || k < 0 || k >= static_cast<int>(g_.shells[i].size())) return zilk_result::kNotFound;
    return Name(true, kFace, g_.shells[i][k], id);
  }
  ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier& f, int& n) override {
    const int i = IndexOf(f, kFace);
    if (i < 0) return zilk_result::kNotFound;
    return Give(n, static_cast<int>(g_.faces[i].size()));
  }
  ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& f, int& k, ZILKIdentifier& id) override {
    const int i = IndexOf(f, kFace);
    if (i < 0 || k < 0 || k >= static_cast<int>(g_.faces[i].size())) return zilk_result::kNotFound;
    return Name(true, kLoop, g_.faces[i][k], id);
  }
  // The graph stores only downward links, so the owner is found by searching the faces; the first
  // one listing the loop wins.
  ZILPResult GetFaceFromLoop(const ZILKIdentifier& l, ZILKIdentifier& id) override {
    const int loop = IndexOf(l, kLoop);
    for (size_t f = 0; f < g_.faces.size(); ++f) {
      for (int m : g_.faces[f]) {
        if (m == loop) return Name(true, kFace, static_cast<int>(f), id);
      }
    }
    return zilk_result::kNotFound;
  }
  // A degenerate loop answers success with a count of 0; its vertex comes from
  // GetVertexFromDegenerateLoop.
  ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& l, int& n) override {
    const int i = IndexOf(l, kLoop);
    if (i < 0) return zilk_result::kNotFound;
    return Give(n, static_cast<int>(g_.loops[i].coedges.size()));
  }
  ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& l, int& k, ZILKIdentifier& id) override {
    const int i = IndexOf(l, kLoop);
    if (i < 0 || k < 0 || k >= static_cast<int>(g_.loops[i].coedges.size()))
      return zilk_result::kNotFound;
    return Name(true, kCoedge, g_.loops[i].coedges[k], id);
  }
  ZILPResult GetVertexFromDegenerateLoop(const ZILKIdentifier& l, ZILKIdentifier& id) override {
    const int i = IndexOf(l, kLoop);
    // Arguments are evaluated before Name can look at its flag, so the index expression needs its
    // own guard against i = -1.
    return Name(i >= 0 && g_.loops[i].vertex >= 0, kVertex, i >= 0 ? g_.loops[i].vertex : 0, id);
  }
  ZILPResult GetLoopFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) override {
    const int coedge = IndexOf(c, kCoedge);
    for (size_t l = 0; l < g_.loops.size(); ++l) {
      for (int m : g_.loops[l].coedges) {
        if (m == coedge) return Name(true, kLoop, static_cast<int>(l), id);
      }
    }
    return zilk_result::kNotFound;
  }
  ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier& c, bool& forward) override {
    const int i = IndexOf(c, kCoedge);
    if (i < 0) return zilk_result::kNotFound;
    forward = g_.coedges[i].forward;
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) override {
    const int i = IndexOf(c, kCoedge);
    return Name(i >= 0, kEdge, i >= 0 ? g_.coedges[i].edge : 0, id);
  }
  ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& e, int& n) override {
    // Unlike the counts taken from shells, faces and loops, an identifier that is no edge is not
    // refused: UsesOf(-1) matches no coedge with a valid edge index, and the answer is 0 with
    // success.
    return Give(n, static_cast<int>(UsesOf(IndexOf(e, kEdge)).size()));
  }
  ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& e, int& k, ZILKIdentifier& id) override {
    const std::vector<int> uses = UsesOf(IndexOf(e, kEdge));
    return Name(k >= 0 && k < static_cast<int>(uses.size()), kCoedge,
                k >= 0 && k < static_cast<int>(uses.size()) ? uses[k] : 0, id);
  }
  ZILPResult GetEdgeStartVertex(const ZILKIdentifier& e, ZILKIdentifier& id) override {
    const int i = IndexOf(e, kEdge);
    if (i < 0) return zilk_result::kNotFound;
    // An edge without this vertex is still a success, with a default-constructed identifier;
    // kNotFound means that the argument was no edge.
    id = g_.edges[i].start >= 0 ? Id(kVertex, g_.edges[i].start) : ZILKIdentifier();
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeEndVertex(const ZILKIdentifier& e, ZILKIdentifier& id) override {
    const int i = IndexOf(e, kEdge);
    if (i < 0) return zilk_result::kNotFound;
    id = g_.edges[i].end >= 0 ? Id(kVertex, g_.edges[i].end) : ZILKIdentifier();
    return zilk_result::kSuccess;
  }
  ZILPResult GetNumberOfEdgesFromVertex(const ZILKIdentifier& v, int& n) override {
    // The flag turns off the count alone; GetEdgeFromVertexAt does not consult it.
    if (!g_.listsVertexEdges) return zilk_result::kNotImplemented;
    return Give(n, static_cast<int>(EdgesAt(IndexOf(v, kVertex)).size()));
  }
  ZILPResult GetEdgeFromVertexAt(const ZILKIdentifier& v, int& k, ZILKIdentifier& id) override {
    const std::vector<int> edges = EdgesAt(IndexOf(v, kVertex));
    return Name(k >= 0 && k < static_cast<int>(edges.size()), kEdge,
                k >= 0 && k < static_cast<int>(edges.size()) ? edges[k] : 0, id);
  }
  // No geometry.
  ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier&, bool&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetFaceSurface(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }
  // An edge names a curve (its own index) unless it is a pole; no curve is readable.
  ZILPResult GetEdgeCurve(const ZILKIdentifier& e, ZILKIdentifier& id) override {
    const int i = IndexOf(e, kEdge);
    // The curve shares the edge's index: edge 3 names curve 8004. For a pole the answer is
    // kNotFound.
    return Name(i >= 0 && g_.edges[i].curve, kCurve, i, id);
  }
  ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier&, bool&) override {
    return zilk_result::kNotFound;
  }
  ZILPResult GetVertexPoint(const ZILKIdentifier&, ZILKIdentifier&) override {
    return zilk_result::kNotFound;
  }

 private:
  static ZILPResult Give(int& out, int value) {
    out = value;
    return zilk_result::kSuccess;
  }
  // On failure id keeps whatever the caller had in it.
  static ZILPResult Name(bool ok, Kind kind, int index, ZILKIdentifier& id) {
    if (!ok) return zilk_result::kNotFound;
    id = Id(kind, index);
    return zilk_result::kSuccess;
  }
  // Rebuilt on each call in ascending coedge order, so the k-th use stays the same between calls.
  // An edge used twice by one loop appears twice.
  std::vector<int> UsesOf(int edge) const {
    std::vector<int> uses;
    for (size_t c = 0; c < g_.coedges.size(); ++c) {
      if (g_.coedges[c].edge == edge) uses.push_back(static_cast<int>(c));
    }
    return uses;
  }
  std::vector<int> EdgesAt(int vertex) const {
    std::vector<int> edges;
    for (size_t e = 0; e < g_.edges.size(); ++e) {
      // Without the vertex >= 0 test, an unknown vertex (-1) would match every edge that lacks an
      // end. An edge that starts and ends at the same vertex is listed once.
      if (vertex >= 0 && (g_.edges[e].start == vertex || g_.edges[e].end == vertex))
        edges.push_back(static_cast<int>(e));
    }
    return edges;
  }

  Graph g_;
};

}  // namespace topology_graph
