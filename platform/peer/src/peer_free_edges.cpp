// Free edges grouped into chains by the vertices they share.
#include "peer_free_edges.h"

#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopoDS_TShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <cstddef>
#include <map>
#include <numeric>
#include <vector>

namespace {

// The group of each edge, through the vertices the edges share (a union of groups).
class EdgeGroups {
 public:
  explicit EdgeGroups(size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), size_t{0});
  }
  size_t Find(size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(size_t a, size_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<size_t> parent_;
};

// Vertices by the vertex they share, whatever their orientation in each edge (the body's edges
// carry no locations).
using VertexKey = const TopoDS_TShape*;

VertexKey KeyOf(const TopoDS_Vertex& vertex) {
  return vertex.TShape().get();
}

// The chain's edges in running order, each turned to run on from the one before; empty when the
// group is no chain.
std::vector<TopoDS_Edge> Chain(const std::vector<TopoDS_Edge>& group) {
  std::map<VertexKey, std::vector<size_t>> ends;
  for (size_t i = 0; i < group.size(); ++i) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(group[i], first, last);
    if (first.IsNull() || last.IsNull()) return {};
    ends[KeyOf(first)].push_back(i);
    if (!last.IsSame(first)) ends[KeyOf(last)].push_back(i);
  }
  // An open chain starts at a vertex met once, a closed one anywhere.
  size_t next = 0;
  VertexKey at = nullptr;
  for (const auto& entry : ends) {
    if (entry.second.size() > 2) return {};
    if (entry.second.size() == 1) next = entry.second.front(), at = entry.first;
  }
  if (at == nullptr) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(group[next], first, last);
    at = KeyOf(first);
  }
  std::vector<TopoDS_Edge> chain;
  std::vector<bool> used(group.size(), false);
  for (;;) {
    used[next] = true;
    TopoDS_Vertex first, last;
    TopExp::Vertices(group[next], first, last);
    TopoDS_Edge edge = group[next];
    const bool along = KeyOf(first) == at;
    if (!along) edge.Reverse();
    chain.push_back(edge);
    at = along ? KeyOf(last) : KeyOf(first);
    bool found = false;
    for (size_t candidate : ends[at]) {
      if (!used[candidate]) next = candidate, found = true;
    }
    if (!found) break;
  }
  return chain.size() == group.size() ? chain : std::vector<TopoDS_Edge>();
}

}  // namespace

std::vector<TopoDS_Shape> PeerFreeEdgeShapes(const std::vector<TopoDS_Edge>& edges) {
  EdgeGroups groups(edges.size());
  std::map<VertexKey, size_t> owner;
  for (size_t i = 0; i < edges.size(); ++i) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(edges[i], first, last);
    for (const TopoDS_Vertex& vertex : {first, last}) {
      if (vertex.IsNull()) continue;
      const auto found = owner.emplace(KeyOf(vertex), i);
      if (!found.second) groups.Join(i, found.first->second);
    }
  }
  // Groups in the order of their first edge.
  std::map<size_t, std::vector<TopoDS_Edge>> byRoot;
  std::vector<size_t> order;
  for (size_t i = 0; i < edges.size(); ++i) {
    const size_t root = groups.Find(i);
    auto& group = byRoot[root];
    if (group.empty()) order.push_back(root);
    group.push_back(edges[i]);
  }
  std::vector<TopoDS_Shape> shapes;
  BRep_Builder builder;
  for (size_t root : order) {
    const std::vector<TopoDS_Edge>& group = byRoot[root];
    const std::vector<TopoDS_Edge> chain = group.size() > 1 ? Chain(group) : group;
    if (group.size() == 1 || chain.empty()) {
      shapes.insert(shapes.end(), group.begin(), group.end());
      continue;
    }
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (const TopoDS_Edge& edge : chain) builder.Add(wire, edge);
    shapes.push_back(wire);
  }
  return shapes;
}
