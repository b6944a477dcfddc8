// Walks of a body's topology.
#include "topology/body_walk.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "store/topology_records.h"
#include "topology/shell_sides.h"

namespace zilkmil::topology {

using namespace store;

namespace {
void AddOnce(std::vector<int>& list, std::unordered_set<int>& seen, int tag) {
  if (tag != 0 && seen.insert(tag).second) list.push_back(tag);
}
}  // namespace

std::vector<int> ShellFaces(const Store& store, int shell) {
  std::vector<int> faces;
  std::unordered_set<int> seen;
  ForEachSide(store, shell,
              [&](const FaceSide& side, const Face*) { AddOnce(faces, seen, side.face); });
  return faces;
}

namespace {
// Sorts a list and drops repeats and null tags.
void SortUnique(std::vector<int>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  if (!list.empty() && list.front() == 0) list.erase(list.begin());
}

// Keeps the first of each repeated face (with its record), in the order met: sorted copies of
// (tag, place) pairs find the repeats without a hash set (a node per face on a large body).
void KeepFirstFaces(std::vector<int>& faces, std::vector<const Face*>& records) {
  std::vector<std::pair<int, size_t>> by_tag(faces.size());
  for (size_t i = 0; i < faces.size(); ++i) by_tag[i] = {faces[i], i};
  std::sort(by_tag.begin(), by_tag.end());
  std::vector<bool> repeat(faces.size(), false);
  for (size_t i = 1; i < by_tag.size(); ++i)
    if (by_tag[i].first == by_tag[i - 1].first) repeat[by_tag[i].second] = true;
  size_t kept = 0;
  for (size_t i = 0; i < faces.size(); ++i)
    if (!repeat[i]) {
      faces[kept] = faces[i];
      records[kept] = records[i];
      ++kept;
    }
  faces.resize(kept);
  records.resize(kept);
}
}  // namespace

BodyContents WalkBody(const Store& store, int body) {
  BodyContents c;
  const Body* b = store.Get<Body>(body);
  if (!b) return c;
  // Edges and vertices end sorted by tag, so they are gathered with repeats and sorted once;
  // faces keep their first place in shell order. Face records met on the way are kept for the
  // loop pass (the store does not change during the walk).
  std::vector<const Face*> face_records;
  c.regions = b->regions;
  // The side lists' lengths size the face lists once: growing them step by step asks the
  // allocator for ever larger blocks, each of which makes it sweep its small free chunks. A
  // count read from a damaged file is held to what the store can hold.
  size_t sides = 0;
  for (int r : b->regions)
    if (const Region* region = store.Get<Region>(r))
      for (int sh : region->shells)
        if (const Shell* shell = store.Get<Shell>(sh))
          sides += static_cast<size_t>(std::max(shell->n_sides, 0));
  sides = std::min(sides, store.LiveCount());
  c.faces.reserve(sides);
  face_records.reserve(sides);
  for (int r : b->regions) {
    const Region* region = store.Get<Region>(r);
    if (!region) continue;
    for (int sh : region->shells) {
      c.shells.push_back(sh);
      const Shell* shell = store.Get<Shell>(sh);
      if (!shell) continue;
      ForEachSide(store, sh, [&](const FaceSide& side, const Face* f) {
        if (side.face == 0) return;
        c.faces.push_back(side.face);
        face_records.push_back(f);
      });
      c.edges.insert(c.edges.end(), shell->wire_edges.begin(), shell->wire_edges.end());
      c.vertices.push_back(shell->acorn_vertex);
    }
  }
  KeepFirstFaces(c.faces, face_records);
  for (const Face* face : face_records) {
    if (!face) continue;
    for (int l : face->loops) {
      c.loops.push_back(l);
      const Loop* loop = store.Get<Loop>(l);
      if (!loop) continue;
      c.vertices.push_back(loop->vertex);
      c.coedges.insert(c.coedges.end(), loop->coedges.begin(), loop->coedges.end());
      for (int ce : loop->coedges)
        if (const Coedge* coedge = store.Get<Coedge>(ce)) c.edges.push_back(coedge->edge);
    }
  }
  SortUnique(c.edges);
  for (int e : c.edges)
    if (const Edge* edge = store.Get<Edge>(e)) {
      c.vertices.push_back(edge->vertices[0]);
      c.vertices.push_back(edge->vertices[1]);
    }
  SortUnique(c.vertices);
  return c;
}

namespace {

// The place of every face of one body in the walk over its shells, as last worked out: a body's
// faces are put in that order many times over between two changes of the store (each face or
// edge question reads the faces around it).
struct WalkPlaces {
  uint64_t store = 0;  // the store's instance
  uint64_t revision = 0;
  int body = 0;
  std::unordered_map<int, size_t> place;
};

const WalkPlaces& PlacesOf(const Store& store, int body) {
  thread_local WalkPlaces last;
  if (last.store == store.instance() && last.revision == store.shape_revision() &&
      last.body == body)
    return last;
  last.store = store.instance();
  last.revision = store.shape_revision();
  last.body = body;
  last.place.clear();
  const Body* b = store.Get<Body>(body);
  if (!b) return last;
  size_t next = 0;
  for (int r : b->regions) {
    const Region* region = store.Get<Region>(r);
    if (!region) continue;
    for (int sh : region->shells) {
      // The side list as ForEachSide walks it.
      const Shell* shell = store.Get<Shell>(sh);
      if (!shell) continue;
      const size_t count = static_cast<size_t>(shell->n_sides);
      size_t visited = 0;
      for (FaceSide at = shell->first_side; at.face && visited < count; ++visited) {
        last.place.emplace(at.face, next++);
        const Face* f = store.Get<Face>(at.face);
        if (!f) break;
        at = f->next_side[at.front ? 0 : 1];
      }
    }
  }
  return last;
}

}  // namespace

void OrderAsWalked(const Store& store, int body, std::vector<int>& faces) {
  const WalkPlaces& walk = PlacesOf(store, body);
  std::vector<std::pair<size_t, int>> placed;
  for (int face : faces)
    if (const auto found = walk.place.find(face); found != walk.place.end())
      placed.emplace_back(found->second, face);
  std::sort(placed.begin(), placed.end());
  placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
  faces.clear();
  for (const auto& [place, face] : placed) faces.push_back(face);
}

std::vector<int> BodyGeometry(const Store& store, const BodyContents& c) {
  std::vector<int> geometry;
  std::unordered_set<int> seen;
  for (int f : c.faces)
    if (const Face* face = store.Get<Face>(f)) AddOnce(geometry, seen, face->surface);
  for (int ce : c.coedges)
    if (const Coedge* coedge = store.Get<Coedge>(ce)) AddOnce(geometry, seen, coedge->curve);
  for (int e : c.edges)
    if (const Edge* edge = store.Get<Edge>(e)) AddOnce(geometry, seen, edge->curve);
  for (int v : c.vertices)
    if (const Vertex* vertex = store.Get<Vertex>(v)) AddOnce(geometry, seen, vertex->point);
  return geometry;
}

int BodyType(const Store& store, int body) {
  const Body* b = store.Get<Body>(body);
  if (!b) return kBodyTypeEmpty;
  if (b->minimum) return kBodyTypeMinimum;
  bool faces = false, wires = false, acorn = false, solid = false;
  for (int r : b->regions) {
    const Region* region = store.Get<Region>(r);
    if (!region) continue;
    if (region->solid) solid = true;
    for (int sh : region->shells) {
      const Shell* shell = store.Get<Shell>(sh);
      if (!shell) continue;
      faces |= shell->n_sides > 0;
      wires |= !shell->wire_edges.empty();
      acorn |= shell->acorn_vertex != 0;
    }
  }
  if (faces && wires) return kBodyTypeGeneral;
  if (faces && solid) {
    // A sheet face (both sides in one shell) beside solid regions makes a general body.
    for (int sh : store.Get<Region>(b->regions.front())->shells)
      for (const FaceSide& side : ShellSides(store, sh)) {
        const Face* f = store.Get<Face>(side.face);
        if (f && f->front_shell == f->back_shell) return kBodyTypeGeneral;
      }
    return kBodyTypeSolid;
  }
  if (faces) return kBodyTypeSheet;
  if (wires) return acorn ? kBodyTypeGeneral : kBodyTypeWire;
  if (acorn) return kBodyTypeAcorn;
  return kBodyTypeEmpty;
}

}  // namespace zilkmil::topology
