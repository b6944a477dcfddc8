// Topological edits of a body.
#include "topology/euler_ops.h"

#include <algorithm>
#include <utility>

#include "store/assembly_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/body_walk.h"
#include "topology/shell_sides.h"

namespace zilkmil::topology {

using namespace store;

namespace {

// Tells a live entity of another class from a tag that is no live entity. kResultOk counts as
// false, so the callers' `if (r = ...) return r` leaves only on a refusal.
template <class T>
ZILKMILResult Refusal(const Store& store, int tag) {
  if (store.Get<T>(tag)) return kResultOk;
  return store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
}

// Removes all entries equal to the value and keeps the order of the rest; a value that is not in
// the list changes nothing.
template <class V>
void Erase(std::vector<V>& list, const V& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Drops a geometry use; geometry nothing else uses goes with it.
void ReleaseGeometry(Store& store, int geometry, int user) {
  // The use is dropped before the test, so that this user does not keep the geometry alive.
  // DetachGeometry differs in that it drops the use and leaves the geometry in the store.
  if (!geometry) return;
  RemoveGeometryUser(store, geometry, user);
  if (GeometryIsFree(store, geometry)) DeleteGeometry(store, geometry);
}

void DeleteRecord(Store& store, int tag) {
  DeleteOwnedAttributes(store, tag);
  store.Delete(tag);
}

// A vertex is held by its edges, by an isolated loop or by a shell that has it as its acorn
// vertex. Callers that delete one of these holders must clear the link first, or the vertex stays.
bool VertexInUse(const Store& store, int vertex) {
  const Vertex* v = store.Get<Vertex>(vertex);
  return v && (!v->edges.empty() || v->loop || v->acorn_shell);
}

// May be called with 0 or with a vertex that is already gone, so callers need not check for
// either.
void DeleteVertexIfUnused(Store& store, int vertex) {
  if (!vertex || !store.IsLive(vertex) || VertexInUse(store, vertex)) return;
  ReleaseGeometry(store, store.Get<Vertex>(vertex)->point, vertex);
  DeleteRecord(store, vertex);
}

// Deletes an edge that no coedge and no wire shell uses any more, and its loose vertices.
void DeleteEdgeIfUnused(Store& store, int edge) {
  // A tag already deleted gives null here, so an edge listed twice by a caller is handled once.
  const Edge* e = store.Get<Edge>(edge);
  if (!e || !e->coedges.empty() || e->wire_shell) return;
  // The ends are copied because they are still needed after the edge record has gone.
  const int v0 = e->vertices[0], v1 = e->vertices[1];
  for (int v : {v0, v1})
    if (v && store.Get<Vertex>(v)) {
      // The edge must leave its vertices' lists before the vertex checks below, which would
      // otherwise still count it as a use.
      const std::vector<int>& at = store.Get<Vertex>(v)->edges;
      if (std::find(at.begin(), at.end(), edge) != at.end())
        Erase(store.Edit<Vertex>(v)->edges, edge);
    }
  ReleaseGeometry(store, e->curve, edge);
  DeleteRecord(store, edge);
  DeleteVertexIfUnused(store, v0);
  // A closed edge has the same vertex at both ends, which the line above has dealt with.
  if (v1 != v0) DeleteVertexIfUnused(store, v1);
}

// Unlinks the coedge from its edge and its loop but leaves both in place, even when they end up
// with no coedges; clearing those up is the caller's task.
void DeleteCoedge(Store& store, int coedge) {
  const Coedge* c = store.Get<Coedge>(coedge);
  if (!c) return;
  const int edge = c->edge, loop = c->loop, curve = c->curve;
  if (store.Get<Edge>(edge)) Erase(store.Edit<Edge>(edge)->coedges, coedge);
  if (store.Get<Loop>(loop)) Erase(store.Edit<Loop>(loop)->coedges, coedge);
  ReleaseGeometry(store, curve, coedge);
  DeleteRecord(store, coedge);
}

}  // namespace

// Collapses the edge onto its other end: `vertex` is the one that goes, and what hung on it is
// relinked to `other` before its record is deleted. A closed edge is refused because it has no
// second vertex to keep.
ZILKMILResult MergeEdgeVertices(Store& store, int edge, int vertex) {
  if (ZILKMILResult r = Refusal<Edge>(store, edge)) return r;
  if (ZILKMILResult r = Refusal<Vertex>(store, vertex)) return r;
  const Edge* e = store.Get<Edge>(edge);
  if (e->vertices[0] != vertex && e->vertices[1] != vertex) return kResultVertexNotOfEdge;
  if (e->vertices[0] == e->vertices[1]) return kResultEdgeIsClosed;
  const int other = e->vertices[0] == vertex ? e->vertices[1] : e->vertices[0];
  // A copy, since each DeleteCoedge below takes its coedge out of the edge's own list.
  const std::vector<int> coedges = e->coedges;
  const int wire_shell = e->wire_shell;

  for (int c : coedges) DeleteCoedge(store, c);
  if (wire_shell) Erase(store.Edit<Shell>(wire_shell)->wire_edges, edge);
  Erase(store.Edit<Vertex>(other)->edges, edge);
  // Every other edge at the vertex moves to the remaining vertex.
  const std::vector<int> moving = store.Get<Vertex>(vertex)->edges;
  for (int m : moving) {
    if (m == edge) continue;
    Edge* me = store.Edit<Edge>(m);
    // Both ends are tested, as a closed edge at the vertex must move with its two ends together.
    for (int& end : me->vertices)
      if (end == vertex) end = other;
    std::vector<int>& at = store.Edit<Vertex>(other)->edges;
    // A vertex lists an edge once, even when both ends lie there. An edge that already ran from
    // `vertex` to `other` becomes closed and is in the list by now, so it is not added again.
    if (std::find(at.begin(), at.end(), m) == at.end()) at.push_back(m);
  }
  if (const int lone = store.Get<Vertex>(vertex)->loop) {
    // An isolated loop at the vertex moves with it (the kept vertex has none: it has edges).
    store.Edit<Loop>(lone)->vertex = other;
    store.Edit<Vertex>(other)->loop = lone;
  }
  ReleaseGeometry(store, store.Get<Edge>(edge)->curve, edge);
  DeleteRecord(store, edge);
  ReleaseGeometry(store, store.Get<Vertex>(vertex)->point, vertex);
  DeleteRecord(store, vertex);
  return kResultOk;
}

// One solid region anywhere in the body is enough for a refusal, even if this face does not bound
// it.
ZILKMILResult DeleteSheetFace(Store& store, int face) {
  if (ZILKMILResult r = Refusal<Face>(store, face)) return r;
  const Face* f = store.Get<Face>(face);
  for (int r : store.Get<Body>(f->body)->regions)
    if (store.Get<Region>(r)->solid) return kResultWrongEntityType;
  RemoveFace(store, face);
  return kResultOk;
}

namespace {

// Works from the outside in: the sides leave their shells, then each loop goes with its coedges,
// edges and vertices, then the surface and the face, and last the shells with nothing left in
// them.
void RemoveFaceRecords(Store& store, int face) {
  const Face* f = store.Get<Face>(face);
  const std::vector<int> loops = f->loops;
  const int surface = f->surface;
  RemoveSide(store, f->front_shell, FaceSide{face, true});
  RemoveSide(store, f->back_shell, FaceSide{face, false});
  for (int l : loops) {
    const Loop* loop = store.Get<Loop>(l);
    const std::vector<int> coedges = loop->coedges;
    const int lone = loop->vertex;
    std::vector<int> edges;
    // The edges are noted while the coedges can still name them. An edge the loop runs along twice
    // is noted twice, which DeleteEdgeIfUnused tolerates.
    for (int c : coedges) edges.push_back(store.Get<Coedge>(c)->edge);
    for (int c : coedges) DeleteCoedge(store, c);
    // Without clearing this link the vertex would still count as used by the loop and would
    // outlive it.
    if (lone) store.Edit<Vertex>(lone)->loop = 0;
    DeleteRecord(store, l);
    for (int e : edges) DeleteEdgeIfUnused(store, e);
    DeleteVertexIfUnused(store, lone);
  }
  ReleaseGeometry(store, surface, face);
  const int front = f->front_shell, back = f->back_shell;
  DeleteRecord(store, face);
  for (int shell : {front, back}) {
    // When both sides lay in one shell, the second pass finds it already deleted and skips it.
    // Wire edges or an acorn vertex keep a shell that has no sides left.
    const Shell* s = store.Get<Shell>(shell);
    if (!s || s->n_sides || !s->wire_edges.empty() || s->acorn_vertex) continue;
    Erase(store.Edit<Region>(s->region)->shells, shell);
    DeleteRecord(store, shell);
  }
}

}  // namespace

void RemoveFace(Store& store, int face) {
  RemoveFaceRecords(store, face);
}

// All conditions are tested before the first edit: one loop, two coedges on two different edges,
// `edge` being one of them, and the same two end vertices.
ZILKMILResult UnslitFace(Store& store, int face, int edge) {
  if (ZILKMILResult r = Refusal<Face>(store, face)) return r;
  if (ZILKMILResult r = Refusal<Edge>(store, edge)) return r;
  const Face* f = store.Get<Face>(face);
  if (f->loops.size() != 1) return kResultBadArgument;
  const Loop* loop = store.Get<Loop>(f->loops[0]);
  if (loop->coedges.size() != 2) return kResultBadArgument;
  const int e0 = store.Get<Coedge>(loop->coedges[0])->edge;
  const int e1 = store.Get<Coedge>(loop->coedges[1])->edge;
  if (e0 == e1 || (edge != e0 && edge != e1)) return kResultBadArgument;
  const int other = edge == e0 ? e1 : e0;
  const Edge* kept = store.Get<Edge>(edge);
  const Edge* gone = store.Get<Edge>(other);
  // The two edges may run the same way or opposite ways between their vertices; this decides
  // whether the moved coedges must flip.
  const bool same_way =
      gone->vertices[0] == kept->vertices[0] && gone->vertices[1] == kept->vertices[1];
  const bool reversed =
      gone->vertices[0] == kept->vertices[1] && gone->vertices[1] == kept->vertices[0];
  if (!same_way && !reversed) return kResultBadArgument;  // not a slit: other ends
  // A wire shell still lists the other edge, and only its coedges are moved over, so it cannot be
  // dropped here.
  if (gone->wire_shell) return kResultBadArgument;
  // Every coedge of the other edge (the slit's own and those of the faces beside it) runs on
  // the kept edge; the face then goes with its coedges, and the other edge with nothing on it.
  const std::vector<int> moving = gone->coedges;
  for (int c : moving) {
    Coedge* ce = store.Edit<Coedge>(c);
    ce->edge = edge;
    ce->ForgetRange();  // it was given against the other edge's range
    // Keeps the direction in which the loop is walked. If the kept edge runs A to B and the other
    // B to A, a forward coedge on the other goes from B to A, which is against the kept edge.
    if (!same_way) ce->forward = !ce->forward;
    store.Edit<Edge>(edge)->coedges.push_back(c);
  }
  // The list must be empty, or DeleteEdgeIfUnused would take the edge as still in use. The shared
  // vertices stay, since the kept edge is in their lists.
  store.Edit<Edge>(other)->coedges.clear();
  DeleteEdgeIfUnused(store, other);
  // This deletes the face's two coedges, both now on the kept edge. That edge survives if a
  // neighbouring face or a wire shell also uses it; otherwise it goes with the face.
  RemoveFaceRecords(store, face);
  return kResultOk;
}

ZILKMILResult DeleteIsolatedLoop(Store& store, int loop) {
  if (ZILKMILResult r = Refusal<Loop>(store, loop)) return r;
  const Loop* l = store.Get<Loop>(loop);
  // A loop without a vertex of its own is made of coedges and is refused.
  if (!l->vertex) return kResultWrongEntityType;
  const int vertex = l->vertex;
  Erase(store.Edit<Face>(l->face)->loops, loop);
  store.Edit<Vertex>(vertex)->loop = 0;
  DeleteRecord(store, loop);
  // The vertex stays if edges or an acorn shell still hold it.
  DeleteVertexIfUnused(store, vertex);
  return kResultOk;
}

ZILKMILResult ReverseBody(Store& store, int body) {
  if (ZILKMILResult r = Refusal<Body>(store, body)) return r;
  // The faces turn over against their surfaces; their sides stay in their shells (a solid region
  // keeps the faces' backs), so a sound solid comes out inside out and an inside-out one sound.
  const BodyContents c = WalkBody(store, body);
  for (int f : c.faces) {
    Face* face = store.Edit<Face>(f);
    face->sense = !face->sense;
    for (int l : std::vector<int>(face->loops)) {
      Loop* loop = store.Edit<Loop>(l);
      // A loop is walked the other way by turning round both its order and each coedge: a forward,
      // b forward, c backward becomes c forward, b backward, a backward. Doing one without the
      // other would break the chain of end vertices.
      std::reverse(loop->coedges.begin(), loop->coedges.end());
      for (int ce : std::vector<int>(loop->coedges)) {
        Coedge* coedge = store.Edit<Coedge>(ce);
        coedge->forward = !coedge->forward;
      }
    }
  }
  return kResultOk;
}

// Turns the edge record round while the geometry and the loops stay as they were: an edge from A
// to B with range 0 to 2 becomes B to A with range 2 to 0.
ZILKMILResult ReverseEdge(Store& store, int edge) {
  if (ZILKMILResult r = Refusal<Edge>(store, edge)) return r;
  Edge* e = store.Edit<Edge>(edge);
  std::swap(e->vertices[0], e->vertices[1]);
  std::swap(e->range[0], e->range[1]);  // the parameters stay with their vertices
  e->curve_sense = !e->curve_sense;
  for (int ce : std::vector<int>(e->coedges)) {
    Coedge* coedge = store.Edit<Coedge>(ce);
    // The flipped sense cancels the flipped edge, so each loop is still walked in the same
    // direction. The coedge's range follows the edge's direction and is swapped with it.
    coedge->forward = !coedge->forward;
    std::swap(coedge->range[0], coedge->range[1]);
  }
  return kResultOk;
}

ZILKMILResult SetRegionSolid(Store& store, int region, bool solid) {
  if (ZILKMILResult r = Refusal<Region>(store, region)) return r;
  const Region* r = store.Get<Region>(region);
  const Body* b = store.Get<Body>(r->body);
  // The first region in a body's list is its exterior. Setting it void is accepted and changes
  // nothing when it is void already.
  if (solid && b && !b->regions.empty() && b->regions.front() == region)
    return kResultBadState;  // the exterior region stays void
  if (r->solid != solid) store.Edit<Region>(region)->solid = solid;
  return kResultOk;
}

ZILKMILResult SetEdgeTolerance(Store& store, int edge, double tolerance,
                               std::vector<int>* changed) {
  if (ZILKMILResult r = Refusal<Edge>(store, edge)) return r;
  // Written as a negated test so that a NaN is refused along with negative values.
  if (!(tolerance >= 0.0)) return kResultBadArgument;
  store.Edit<Edge>(edge)->tolerance = tolerance;
  const Edge* e = store.Get<Edge>(edge);
  for (int i = 0; i < 2; ++i) {
    const int v = e->vertices[i];
    // Skips the missing ends of a ring edge and the repeated end of a closed one, so that a vertex
    // is not reported twice.
    if (!v || (i == 1 && v == e->vertices[0])) continue;
    // A vertex is at least as tolerant as its edges.
    if (store.Get<Vertex>(v)->tolerance < tolerance) {
      // Tolerances are only raised here. With an edge set to 0.01 and vertices at 0.001 and 0.05,
      // the first goes to 0.01 and is listed, the second keeps 0.05. Lowering an edge leaves its
      // vertices alone.
      store.Edit<Vertex>(v)->tolerance = tolerance;
      if (changed) changed->push_back(v);
    }
  }
  return kResultOk;
}

ZILKMILResult SetVertexTolerance(Store& store, int vertex, double tolerance) {
  if (ZILKMILResult r = Refusal<Vertex>(store, vertex)) return r;
  if (!(tolerance >= 0.0)) return kResultBadArgument;
  // Refuses instead of lowering the edges, which keeps each vertex at least as tolerant as the
  // edges it ends.
  for (int e : store.Get<Vertex>(vertex)->edges)
    if (store.Get<Edge>(e)->tolerance > tolerance) return kResultToleranceTooLarge;
  store.Edit<Vertex>(vertex)->tolerance = tolerance;
  return kResultOk;
}

void ForgetRangesAt(Store& store, int vertex) {
  const Vertex* v = store.Get<Vertex>(vertex);
  if (!v) return;
  // Edges without a kept range are passed over, so they are not edited needlessly.
  for (int e : std::vector<int>(v->edges))
    if (const Edge* edge = store.Get<Edge>(e); edge && edge->has_range)
      store.Edit<Edge>(e)->ForgetRange();
}

// Clears the link on the topology side first and then the use on the geometry side. An entity that
// has no geometry attached still gives kResultOk.
ZILKMILResult DetachGeometry(Store& store, int entity) {
  const Entity* e = store.Find(entity);
  if (!e) return kResultNotAnEntity;
  int geometry = 0;
  switch (e->entity_class()) {
    case kClassFace:
      geometry = std::exchange(store.Edit<Face>(entity)->surface, 0);
      break;
    case kClassEdge: {
      Edge* edge = store.Edit<Edge>(entity);
      // The kept range is in the parameters of the curve being removed and would mean nothing on
      // another one.
      edge->ForgetRange();
      geometry = std::exchange(edge->curve, 0);
      break;
    }
    case kClassCoedge: {
      Coedge* coedge = store.Edit<Coedge>(entity);
      coedge->ForgetRange();
      geometry = std::exchange(coedge->curve, 0);
      break;
    }
    case kClassVertex:
      geometry = std::exchange(store.Edit<Vertex>(entity)->point, 0);
      // The edge ranges were tied to the position of this vertex. AttachPoint relies on this step,
      // as it has no call of its own for it.
      ForgetRangesAt(store, entity);
      break;
    default:
      return kResultWrongEntityType;
  }
  if (geometry) RemoveGeometryUser(store, geometry, entity);
  return kResultOk;
}

namespace {
// Checks the topology's class, that the geometry tag is live and that both lie in one partition.
// Whether the geometry has the right class is left to each Attach function.
template <class T>
ZILKMILResult CheckAttach(const Store& store, int topology, int geometry) {
  if (ZILKMILResult r = Refusal<T>(store, topology)) return r;
  const Entity* g = store.Find(geometry);
  if (!g) return kResultNotAnEntity;
  if (g->partition() != store.Find(topology)->partition()) return kResultWrongPartition;
  return kResultOk;
}
}  // namespace

ZILKMILResult AttachSurface(Store& store, int face, int surface, bool sense) {
  if (ZILKMILResult r = CheckAttach<Face>(store, face, surface)) return r;
  if (!store.Get<Surface>(surface)) return kResultWrongEntityType;
  // Detaching keeps the old surface alive, so attaching the surface the face already has works
  // too: its use is removed here and added again below.
  if (ZILKMILResult r = DetachGeometry(store, face)) return r;
  Face* f = store.Edit<Face>(face);
  f->surface = surface;
  f->sense = sense;
  AddGeometryUser(store, surface, face);
  return kResultOk;
}

ZILKMILResult AttachEdgeCurve(Store& store, int edge, int curve) {
  if (ZILKMILResult r = CheckAttach<Edge>(store, edge, curve)) return r;
  if (!store.Get<Curve>(curve)) return kResultWrongEntityType;
  if (ZILKMILResult r = DetachGeometry(store, edge)) return r;
  Edge* e = store.Edit<Edge>(edge);
  e->curve = curve;
  // The edge runs along its new curve, whatever sense it had against the old one.
  e->curve_sense = true;
  AddGeometryUser(store, curve, edge);
  return kResultOk;
}

ZILKMILResult AttachCoedgeCurve(Store& store, int coedge, int curve) {
  if (ZILKMILResult r = CheckAttach<Coedge>(store, coedge, curve)) return r;
  // A coedge takes either a space curve or a parameter curve, where an edge accepts the first kind
  // alone.
  if (!store.Get<Curve>(curve) && !store.Get<PCurve>(curve)) return kResultWrongEntityType;
  if (ZILKMILResult r = DetachGeometry(store, coedge)) return r;
  store.Edit<Coedge>(coedge)->curve = curve;
  AddGeometryUser(store, curve, coedge);
  return kResultOk;
}

ZILKMILResult AttachPoint(Store& store, int vertex, int point) {
  if (ZILKMILResult r = CheckAttach<Vertex>(store, vertex, point)) return r;
  if (!store.Get<Point>(point)) return kResultWrongEntityType;
  if (ZILKMILResult r = DetachGeometry(store, vertex)) return r;
  store.Edit<Vertex>(vertex)->point = point;
  AddGeometryUser(store, point, vertex);
  return kResultOk;
}

ZILKMILResult MoveBody(Store& store, int body, int partition) {
  if (ZILKMILResult r = Refusal<Body>(store, body)) return r;
  if (partition == 0 || !store.IsPartition(partition)) return kResultNotAnEntity;
  const BodyContents c = WalkBody(store, body);
  // The full list of tags is made before anything moves, from the body down to its geometry and
  // groups.
  std::vector<int> all{body};
  for (const std::vector<int>* list :
       {&c.regions, &c.shells, &c.faces, &c.loops, &c.coedges, &c.edges, &c.vertices})
    all.insert(all.end(), list->begin(), list->end());
  for (int g : BodyGeometry(store, c)) all.push_back(g);
  for (int g : store.Get<Body>(body)->groups) all.push_back(g);
  // Attributes go into a list of their own because adding to `all` while looping over it would
  // invalidate the loop's iterators.
  std::vector<int> attribs;
  for (int t : all) {
    const std::vector<int>& a = store.Find(t)->attribs;
    attribs.insert(attribs.end(), a.begin(), a.end());
  }
  all.insert(all.end(), attribs.begin(), attribs.end());
  for (int t : all)
    if (ZILKMILResult r = store.MoveToPartition(t, partition)) return r;
  return kResultOk;
}

ZILKMILResult SplitEdge(Store& store, int edge, int point, int* vertex, int* new_edge) {
  if (ZILKMILResult r = Refusal<Edge>(store, edge)) return r;
  if (ZILKMILResult r = Refusal<Point>(store, point)) return r;
  // The point must be free, as the new vertex becomes its user.
  if (!store.Get<Point>(point)->users.empty()) return kResultEntityInUse;
  const Edge e = *store.Get<Edge>(edge);  // a copy: the record changes below
  if (store.Find(point)->partition() != store.Find(edge)->partition()) return kResultWrongPartition;
  const int partition = store.Find(edge)->partition();

  Vertex* nv = store.CreateIn<Vertex>(partition);
  nv->body = e.body;
  // Taking the edge's tolerance keeps the rule that a vertex is at least as tolerant as its edges.
  nv->tolerance = e.tolerance;
  const int v = nv->tag();
  store.Edit<Vertex>(v)->point = point;
  AddGeometryUser(store, point, v);

  // Both pieces have new ends: their ranges are found again from the vertices.
  store.Edit<Edge>(edge)->ForgetRange();
  for (int c : e.coedges) store.Edit<Coedge>(c)->ForgetRange();
  if (e.vertices[0] == 0) {
    // A ring edge closes on the new vertex.
    Edge* re = store.Edit<Edge>(edge);
    // Both ends are the new vertex, yet the edge is entered once in the vertex's list, as for
    // other closed edges.
    re->vertices[0] = re->vertices[1] = v;
    store.Edit<Vertex>(v)->edges.push_back(edge);
    *vertex = v;
    *new_edge = 0;
    return kResultOk;
  }

  Edge* ne = store.CreateIn<Edge>(partition);
  ne->body = e.body;
  ne->vertices[0] = v;
  ne->vertices[1] = e.vertices[1];
  ne->tolerance = e.tolerance;
  ne->curve_sense = e.curve_sense;
  ne->wire_shell = e.wire_shell;
  const int e2 = ne->tag();
  if (e.curve) {
    // Each edge gets its own curve, so a later change or release of one does not touch the other.
    const int curve = CopyGeometry(store, e.curve, partition);
    store.Edit<Edge>(e2)->curve = curve;
    AddGeometryUser(store, curve, e2);
  }
  // From here the old edge runs from its start to v and the new one from v to the old end. An edge
  // from A to B becomes A to v and v to B.
  store.Edit<Edge>(edge)->vertices[1] = v;
  store.Edit<Vertex>(v)->edges = {edge, e2};
  {
    std::vector<int>& at = store.Edit<Vertex>(e.vertices[1])->edges;
    if (e.vertices[1] == e.vertices[0]) {
      at.push_back(e2);  // a closed edge: its one vertex now ends the new edge too
    } else {
      // The old edge no longer reaches this end, so the new one takes its place in the list.
      std::replace(at.begin(), at.end(), edge, e2);
    }
  }
  if (e.wire_shell) {
    std::vector<int>& wire = store.Edit<Shell>(e.wire_shell)->wire_edges;
    // Puts the new edge directly after the old one, so the wire list keeps its order along the
    // edge.
    wire.insert(std::find(wire.begin(), wire.end(), edge) + 1, e2);
  }
  // Runs over the copied list, one new coedge for each old one. An edge used twice in the same
  // loop is therefore split at both places.
  for (int c : e.coedges) {
    const Coedge old = *store.Get<Coedge>(c);
    Coedge* nc = store.CreateIn<Coedge>(partition);
    nc->body = e.body;
    nc->loop = old.loop;
    nc->edge = e2;
    nc->forward = old.forward;
    const int c2 = nc->tag();
    if (old.curve) {
      const int curve = CopyGeometry(store, old.curve, partition);
      store.Edit<Coedge>(c2)->curve = curve;
      AddGeometryUser(store, curve, c2);
    }
    store.Edit<Edge>(e2)->coedges.push_back(c2);
    // Along the edge the new part follows; against it, the new part comes first.
    std::vector<int>& loop = store.Edit<Loop>(old.loop)->coedges;
    auto at = std::find(loop.begin(), loop.end(), c);
    // For a loop c, d the result is c, c2, d when c runs forward and c2, c, d when it runs
    // backward, so consecutive coedges still meet at their vertices.
    loop.insert(old.forward ? at + 1 : at, c2);
  }
  *vertex = v;
  *new_edge = e2;
  return kResultOk;
}

ZILKMILResult CombineBodies(Store& store, int region, int body) {
  if (ZILKMILResult r = Refusal<Region>(store, region)) return r;
  if (ZILKMILResult r = Refusal<Body>(store, body)) return r;
  const Region* target_region = store.Get<Region>(region);
  const int target = target_region->body;
  // A body cannot be combined into one of its own regions.
  if (target == body) return kResultBadArgument;
  if (target_region->solid) return kResultWrongEntityType;
  if (store.Find(region)->partition() != store.Find(body)->partition())
    return kResultWrongPartition;

  // The contents are gathered while the body still has its regions; the loop below takes them
  // away, and the lists are needed afterwards to set the new owner.
  const BodyContents c = WalkBody(store, body);
  const std::vector<int> regions = store.Get<Body>(body)->regions;
  for (size_t i = 0; i < regions.size(); ++i) {
    const int r = regions[i];
    // The first region is the exterior. It is not carried over, because the target region takes
    // its place around the incoming shells.
    if (i == 0) {
      // The exterior's shells join the target region; the exterior region itself goes.
      for (int sh : std::vector<int>(store.Get<Region>(r)->shells)) {
        store.Edit<Shell>(sh)->region = region;
        store.Edit<Region>(region)->shells.push_back(sh);
      }
      DeleteRecord(store, r);
    } else {
      store.Edit<Region>(r)->body = target;
      store.Edit<Body>(target)->regions.push_back(r);
    }
  }
  // Each record names its body directly, so moving the regions alone would leave all of these
  // pointing at the deleted body.
  for (int t : c.shells) store.Edit<Shell>(t)->body = target;
  for (int t : c.faces) store.Edit<Face>(t)->body = target;
  for (int t : c.loops) store.Edit<Loop>(t)->body = target;
  for (int t : c.coedges) store.Edit<Coedge>(t)->body = target;
  for (int t : c.edges) store.Edit<Edge>(t)->body = target;
  for (int t : c.vertices) store.Edit<Vertex>(t)->body = target;
  for (int g : std::vector<int>(store.Get<Body>(body)->groups)) {
    store.Edit<Group>(g)->owner = target;
    store.Edit<Body>(target)->groups.push_back(g);
  }
  // Last, since its region and group lists are read above; its own attributes are deleted with it.
  DeleteRecord(store, body);
  return kResultOk;
}

}  // namespace zilkmil::topology
