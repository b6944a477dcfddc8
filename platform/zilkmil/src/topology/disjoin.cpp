// Splitting a body into its connected pieces.
#include "topology/disjoin.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

#include "store/topology_records.h"
#include "topology/shell_sides.h"

namespace zilkmil::topology {

using namespace store;

namespace {

// Disjoint sets over the indices 0 to n-1, each index starting as its own root. Split runs it on
// shell indices, so shells that meet only through a chain of others still end under one root.
struct UnionFind {
  std::vector<size_t> parent;
  explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  // Shortens the path while climbing: with links 0 to 1 to 2 to 3, Find(0) links 0 to 2, then goes
  // on from 2 to 3 and returns 3. Later calls from 0 take one step less.
  size_t Find(size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void Join(size_t a, size_t b) { parent[Find(a)] = Find(b); }
};

// Everything a shell holds: its faces with their loops and coedges, its edges and vertices.
struct ShellContents {
  std::vector<int> faces, loops, coedges, edges, vertices;
};

// Edges and vertices are searched before they are added, since neighbouring faces share them;
// loops and coedges are reached through their one face and need no search. The edge list must be
// complete, wire edges included, before the edges' vertices are gathered from it.
ShellContents Contents(const Store& store, int shell) {
  ShellContents c;
  const Shell* s = store.Get<Shell>(shell);
  auto add = [](std::vector<int>& list, int tag) {
    if (tag && std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(tag);
  };
  for (const FaceSide& side : ShellSides(store, shell)) {
    // A face with both sides in this shell comes up twice among the sides; without this test its
    // loops and coedges would be listed twice.
    if (std::find(c.faces.begin(), c.faces.end(), side.face) != c.faces.end()) continue;
    c.faces.push_back(side.face);
    for (int l : store.Get<Face>(side.face)->loops) {
      c.loops.push_back(l);
      const Loop* loop = store.Get<Loop>(l);
      add(c.vertices, loop->vertex);
      for (int ce : loop->coedges) {
        c.coedges.push_back(ce);
        add(c.edges, store.Get<Coedge>(ce)->edge);
      }
    }
  }
  for (int e : s->wire_edges) add(c.edges, e);
  for (int e : c.edges) {
    const Edge* edge = store.Get<Edge>(e);
    add(c.vertices, edge->vertices[0]);
    add(c.vertices, edge->vertices[1]);
  }
  add(c.vertices, s->acorn_vertex);
  return c;
}

template <class T>
void SetBody(Store& store, int tag, int body) {
  // An edge or vertex shared by several shells of a piece is met once per shell; the later visits
  // find the body already set and leave the record unedited.
  if (store.Get<T>(tag)->body != body) store.Edit<T>(tag)->body = body;
}

}  // namespace

namespace {

// Splits the body by the shell groups; `marked` (may be null) names faces whose groups are cut
// off while every unmarked group stays together in the body.
std::vector<int> Split(Store& store, int body, const std::vector<int>* marked, int* rest) {
  const Body* b = store.Get<Body>(body);
  std::vector<int> shells;
  for (int r : b->regions)
    for (int s : store.Get<Region>(r)->shells) shells.push_back(s);
  if (rest) *rest = body;
  // One shell cannot be split. If it holds a marked face the whole body counts as lifted, so *rest
  // becomes 0 although the returned piece is still the body itself.
  if (shells.size() < 2) {
    if (rest && marked && !shells.empty()) {
      for (int f : Contents(store, shells[0]).faces)
        if (std::find(marked->begin(), marked->end(), f) != marked->end()) *rest = 0;
    }
    return {body};
  }

  const int exterior = b->regions.front();
  std::vector<ShellContents> contents;
  for (int s : shells) contents.push_back(Contents(store, s));
  UnionFind groups(shells.size());
  std::unordered_map<int, size_t> first_holder;  // face / edge / vertex / region -> shell index
  auto meet = [&](int tag, size_t i) {
    auto [it, fresh] = first_holder.emplace(tag, i);
    if (!fresh) groups.Join(i, it->second);
  };
  for (size_t i = 0; i < shells.size(); ++i) {
    const int region = store.Get<Shell>(shells[i])->region;
    // Lying in the exterior region does not connect shells, or outer shells would never come
    // apart. Sharing any other region does, because a region moves whole and can belong to one
    // body only.
    if (region != exterior) meet(region, i);
    for (const std::vector<int>* list :
         {&contents[i].faces, &contents[i].edges, &contents[i].vertices})
      for (int t : *list) meet(t, i);
  }
  std::vector<bool> holds_marked(shells.size(), false);
  if (marked) {
    for (size_t i = 0; i < shells.size(); ++i)
      for (int f : contents[i].faces)
        if (std::find(marked->begin(), marked->end(), f) != marked->end()) holds_marked[i] = true;
    // A mark on one shell covers its whole group: it goes up to the root here and down to all
    // members in the next loop. This must be finished before the unmarked groups are joined below.
    for (size_t i = 0; i < shells.size(); ++i)
      if (holds_marked[i]) holds_marked[groups.Find(i)] = true;
    for (size_t i = 0; i < shells.size(); ++i) holds_marked[i] = holds_marked[groups.Find(i)];
    // Every group without a marked face joins the first such group: they stay together.
    size_t keeper = shells.size();
    for (size_t i = 0; i < shells.size(); ++i) {
      if (holds_marked[i]) continue;
      if (keeper == shells.size()) keeper = i;
      groups.Join(i, keeper);
    }
  }
  std::map<size_t, std::vector<size_t>> pieces;  // root -> shells, in shell order
  // The map sorts by root index, which depends on how the joins fell; this list keeps the groups
  // by their lowest shell. A group of shells 0, 2 and 3 may have root 2, yet it still comes before
  // shell 1.
  std::vector<size_t> order;
  for (size_t i = 0; i < shells.size(); ++i) {
    const size_t root = groups.Find(i);
    if (!pieces.count(root)) order.push_back(root);
    pieces[root].push_back(i);
  }
  if (marked) {
    // The unmarked group (if any) keeps the body: it goes first.
    auto unmarked =
        std::find_if(order.begin(), order.end(), [&](size_t root) { return !holds_marked[root]; });
    // The rotation keeps the lifted groups in shell order: A, B, U, C becomes U, A, B, C.
    if (unmarked != order.end())
      std::rotate(order.begin(), unmarked, unmarked + 1);
    else if (rest)
      *rest = 0;
  }
  std::vector<int> result{body};
  // Group 0 keeps the body and its records as they are; only the later groups are moved out.
  for (size_t k = 1; k < order.size(); ++k) {
    const int piece = store.Create<Body>()->tag();
    Region* r = store.Create<Region>();
    r->body = piece;
    const int piece_exterior = r->tag();
    // The exterior region has to be the first in its body, so it is added before any region is
    // moved over.
    store.Edit<Body>(piece)->regions.push_back(piece_exterior);
    for (size_t i : pieces[order[k]]) {
      const int shell = shells[i];
      const int region = store.Get<Shell>(shell)->region;
      if (region == exterior) {
        std::vector<int>& from = store.Edit<Region>(exterior)->shells;
        from.erase(std::remove(from.begin(), from.end(), shell), from.end());
        store.Edit<Region>(piece_exterior)->shells.push_back(shell);
        store.Edit<Shell>(shell)->region = piece_exterior;
      } else if (store.Get<Region>(region)->body != piece) {
        // A region with several shells moves at the first of them; at the others it already
        // belongs to the piece. Its shells are all in this group because the region itself joined
        // them.
        std::vector<int>& from = store.Edit<Body>(body)->regions;
        from.erase(std::remove(from.begin(), from.end(), region), from.end());
        store.Edit<Body>(piece)->regions.push_back(region);
        store.Edit<Region>(region)->body = piece;
      }
      SetBody<Shell>(store, shell, piece);
      for (int t : contents[i].faces) SetBody<Face>(store, t, piece);
      for (int t : contents[i].loops) SetBody<Loop>(store, t, piece);
      for (int t : contents[i].coedges) SetBody<Coedge>(store, t, piece);
      for (int t : contents[i].edges) SetBody<Edge>(store, t, piece);
      for (int t : contents[i].vertices) SetBody<Vertex>(store, t, piece);
    }
    result.push_back(piece);
  }
  return result;
}

}  // namespace

std::vector<int> Disjoin(Store& store, int body) {
  return Split(store, body, nullptr, nullptr);
}

std::vector<int> DisjoinLifted(Store& store, int body, const std::vector<int>& lifted, int* rest) {
  return Split(store, body, &lifted, rest);
}

}  // namespace zilkmil::topology
