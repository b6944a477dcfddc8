// Walks of a body's topology.
#include "topology/body_walk.h"

#include <algorithm>
#include <unordered_set>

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
  for (const FaceSide& side : ShellSides(store, shell)) AddOnce(faces, seen, side.face);
  return faces;
}

BodyContents WalkBody(const Store& store, int body) {
  BodyContents c;
  const Body* b = store.Get<Body>(body);
  if (!b) return c;
  std::unordered_set<int> faces_seen, edges_seen, vertices_seen;
  c.regions = b->regions;
  for (int r : b->regions) {
    const Region* region = store.Get<Region>(r);
    if (!region) continue;
    for (int sh : region->shells) {
      c.shells.push_back(sh);
      const Shell* shell = store.Get<Shell>(sh);
      if (!shell) continue;
      for (const FaceSide& side : ShellSides(store, sh)) AddOnce(c.faces, faces_seen, side.face);
      for (int e : shell->wire_edges) AddOnce(c.edges, edges_seen, e);
      AddOnce(c.vertices, vertices_seen, shell->acorn_vertex);
    }
  }
  for (int f : c.faces) {
    const Face* face = store.Get<Face>(f);
    if (!face) continue;
    for (int l : face->loops) {
      c.loops.push_back(l);
      const Loop* loop = store.Get<Loop>(l);
      if (!loop) continue;
      AddOnce(c.vertices, vertices_seen, loop->vertex);
      for (int ce : loop->coedges) {
        c.coedges.push_back(ce);
        if (const Coedge* coedge = store.Get<Coedge>(ce))
          AddOnce(c.edges, edges_seen, coedge->edge);
      }
    }
  }
  for (int e : c.edges)
    if (const Edge* edge = store.Get<Edge>(e)) {
      AddOnce(c.vertices, vertices_seen, edge->vertices[0]);
      AddOnce(c.vertices, vertices_seen, edge->vertices[1]);
    }
  std::sort(c.edges.begin(), c.edges.end());
  std::sort(c.vertices.begin(), c.vertices.end());
  return c;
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
