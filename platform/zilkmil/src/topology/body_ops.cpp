// Whole-body operations: deletion and copy.
#include "topology/body_ops.h"

#include <algorithm>
#include <unordered_map>

#include "attrib/attrib_model.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "topology/shell_sides.h"

namespace zilkmil::topology {

using namespace store;

namespace {
// The geometry part of a record, or null. The record types that hold one are told by their kind
// (one comparison each); a cross-cast to GeometryUse would cost a full dynamic_cast per record,
// which a body deletion pays for every curve, surface and point of the body.
const GeometryUse* UseOf(const Entity* e) {
  if (!e) return nullptr;
  // Comparing kind pointers settles the exact record type, so the static_casts below are exact.
  // Each goes to the concrete type first; the conversion on return then moves the pointer to that
  // record's GeometryUse part.
  const void* kind = e->kind();
  if (kind == EntityOf<Curve>::Kind()) return static_cast<const Curve*>(e);
  if (kind == EntityOf<PCurve>::Kind()) return static_cast<const PCurve*>(e);
  if (kind == EntityOf<Surface>::Kind()) return static_cast<const Surface*>(e);
  if (kind == EntityOf<Point>::Kind()) return static_cast<const Point*>(e);
  if (kind == EntityOf<Transform>::Kind()) return static_cast<const Transform*>(e);
  // Reached by records of other kinds, which give null here unless they do have a GeometryUse
  // part. Callers use that null as the test for "not geometry".
  return dynamic_cast<const GeometryUse*>(e);
}
// The const_cast only undoes the const that UseOf adds: EditUses handed out a mutable record.
// Because it goes through EditUses, use this for the users, dependents and bases lists alone; a
// change to the shape or to a pcurve's surface needs Edit, which moves shape_revision().
GeometryUse* EditUse(Store& store, int geometry) {
  return const_cast<GeometryUse*>(UseOf(store.EditUses(geometry)));
}
const GeometryUse* GetUse(const Store& store, int geometry) {
  return UseOf(store.Find(geometry));
}
}  // namespace

// Writes only the geometry's side of the link; the caller sets the face, edge, coedge or vertex
// field itself. There is no duplicate check, so two calls for one user leave two entries. A dead
// tag or a record that is not geometry is passed over.
void AddGeometryUser(Store& store, int geometry, int user) {
  if (GeometryUse* use = EditUse(store, geometry)) use->users.push_back(user);
}

// Looks at the const record first, so that asking to remove something that is not a user makes no
// edit and leaves revision() alone. One call takes out one entry, the first.
void RemoveGeometryUser(Store& store, int geometry, int user) {
  const GeometryUse* current = GetUse(store, geometry);
  if (!current ||
      std::find(current->users.begin(), current->users.end(), user) == current->users.end())
    return;
  GeometryUse* use = EditUse(store, geometry);
  // The search is repeated because erase needs an iterator of the mutable record's own list.
  use->users.erase(std::find(use->users.begin(), use->users.end(), user));
}

void AddGeometryDependency(Store& store, int dependent, int base) {
  GeometryUse* d = EditUse(store, dependent);
  GeometryUse* b = EditUse(store, base);
  // Both records are fetched before either list is written, so a missing one cannot leave a link
  // known to one side only.
  if (!d || !b) return;
  d->bases.push_back(base);
  b->dependents.push_back(dependent);
}

// Does not ask whether the geometry still has users or dependents: the caller decides that. It
// unlinks the record from its bases, deletes it, then recurses into bases that became free. For
// example, deleting pcurve 50 on a made_as_base surface 40 with no users and no other dependents
// empties 40's dependents, and 40 goes too.
void DeleteGeometry(Store& store, int geometry) {
  const GeometryUse* use = GetUse(store, geometry);
  if (!use) return;
  // Copied because the list is still needed after the record holding it has been deleted.
  const std::vector<int> bases = use->bases;
  for (int base : bases) {
    const GeometryUse* b = GetUse(store, base);
    if (!b) continue;
    std::vector<int> kept = b->dependents;
    // Takes out every entry for this geometry, so a dependency that was recorded twice leaves
    // nothing behind.
    kept.erase(std::remove(kept.begin(), kept.end(), geometry), kept.end());
    EditUse(store, base)->dependents = kept;
  }
  DeleteOwnedAttributes(store, geometry);
  store.Delete(geometry);
  // A base the library made for its dependents goes with the last of them.
  for (int base : bases)
    if (const GeometryUse* b = GetUse(store, base);
        b && b->made_as_base && GeometryIsFree(store, base))
      DeleteGeometry(store, base);
}

// A dead tag answers false, which lets callers ask about geometry that an earlier step may already
// have deleted.
bool GeometryIsFree(const Store& store, int geometry) {
  const GeometryUse* use = GetUse(store, geometry);
  return use && use->users.empty() && use->dependents.empty();
}

// Must run before the entity itself is deleted, while its attribute list can still be read. An
// entity without attributes returns early and fires no event.
void DeleteOwnedAttributes(Store& store, int entity) {
  const Entity* e = store.Find(entity);
  if (!e || e->attribs.empty()) return;
  // The definitions that asked for it hear of the deletion while the attributes still live.
  attrib::Fire(store, attrib::Event::kDelete, entity);
  // Looked up again because Fire hands control to others, who may have changed the entity's
  // attributes or removed the entity; the earlier pointer is not relied on.
  e = store.Find(entity);
  if (!e) return;
  const std::vector<int> attribs = e->attribs;
  for (int a : attribs) store.Delete(a);
  // Leaves no dead attribute tags in the entity, which may go on living after this call.
  store.EditEntity(entity)->attribs.clear();
}

namespace {
// The geometry attached to a body's entities, each once, in tag order (BodyGeometry keeps the
// order of the topology, at the price of a hash set).
std::vector<int> AttachedGeometry(const Store& store, const BodyContents& c) {
  std::vector<int> geometry;
  // An upper bound: each of these entities refers to at most one geometry.
  geometry.reserve(c.faces.size() + c.coedges.size() + c.edges.size() + c.vertices.size());
  for (int f : c.faces)
    if (const Face* face = store.Get<Face>(f)) geometry.push_back(face->surface);
  for (int ce : c.coedges)
    if (const Coedge* coedge = store.Get<Coedge>(ce)) geometry.push_back(coedge->curve);
  for (int e : c.edges)
    if (const Edge* edge = store.Get<Edge>(e)) geometry.push_back(edge->curve);
  for (int v : c.vertices)
    if (const Vertex* vertex = store.Get<Vertex>(v)) geometry.push_back(vertex->point);
  // Entities without geometry contribute 0, and since tags are positive the zeros sort to the
  // front. For example 12, 0, 15, 12, 0 becomes 0, 12, 15 after sort and unique, and the erase
  // below leaves 12, 15.
  std::sort(geometry.begin(), geometry.end());
  geometry.erase(std::unique(geometry.begin(), geometry.end()), geometry.end());
  if (!geometry.empty() && geometry.front() == 0) geometry.erase(geometry.begin());
  return geometry;
}
}  // namespace

// The order matters: the contents and geometry are gathered while the topology can still be
// walked, users are settled next, then the entities go, and geometry goes last. The tag must be a
// live body, since its record is read without a check.
void DeleteBody(Store& store, int body) {
  const BodyContents c = WalkBody(store, body);
  const std::vector<int> geometry = AttachedGeometry(store, c);
  std::vector<int> all;
  all.reserve(c.regions.size() + c.shells.size() + c.faces.size() + c.loops.size() +
              c.coedges.size() + c.edges.size() + c.vertices.size() + 1);
  for (const std::vector<int>* list :
       {&c.regions, &c.shells, &c.faces, &c.loops, &c.coedges, &c.edges, &c.vertices})
    all.insert(all.end(), list->begin(), list->end());
  all.push_back(body);
  // The body's entities sorted, so that a geometry's users are told apart by a binary search
  // (a body of n entities with shared geometry would otherwise cost n searches of n tags).
  std::vector<int> members(all);
  std::sort(members.begin(), members.end());
  auto in_body = [&members](int tag) {
    return std::binary_search(members.begin(), members.end(), tag);
  };
  // Geometry this body alone uses goes whole below (its undo image keeps its users); geometry
  // shared with other bodies keeps the users that stay.
  std::vector<int> unused;
  for (int g : geometry) {
    const GeometryUse* use = GetUse(store, g);
    if (!use) continue;
    std::vector<int> kept;
    for (int u : use->users)
      if (!in_body(u)) kept.push_back(u);
    // No user belongs to this body, so the list stays as it is and the geometry is not edited.
    if (kept.size() == use->users.size()) continue;
    // With body faces 20 and 21 and another body's face 90, users {20, 90} are written back as
    // {90}, while users {20, 21} make the geometry unused if nothing depends on it. Geometry with
    // dependents gets its emptied list written, so that the last loop can find it free.
    if (kept.empty() && use->dependents.empty())
      unused.push_back(g);
    else
      EditUse(store, g)->users = std::move(kept);
  }
  // Groups are added after `members` was built, so they do not count as the body's entities in the
  // search above. They follow the body in `all`, and their tags are read here because the body's
  // record will be gone by then.
  for (int group : store.Get<Body>(body)->groups) all.push_back(group);
  for (int tag : all) {
    if (!store.IsLive(tag)) continue;  // a group deleted before its owner
    // Attributes go first, so that the deletion event finds the entity and its attributes still in
    // the store.
    DeleteOwnedAttributes(store, tag);
    store.Delete(tag);
  }
  for (int g : unused) DeleteGeometry(store, g);
  // Catches geometry that became free only through the loop above. A surface used by one face of
  // this body and carrying a pcurve of it is not in `unused`, because of that dependent; once the
  // pcurve is deleted the surface has neither users nor dependents and goes here. Tags already
  // deleted are not free and are skipped.
  for (int g : geometry)
    if (GeometryIsFree(store, g)) DeleteGeometry(store, g);
}

// A copy of a geometry record in the partition, sharing its immutable shape; users cleared.
int CopyGeometry(Store& store, int geometry, int partition) {
  const Entity* e = store.Find(geometry);
  if (!e) return 0;
  // The fields are read from a private clone, so nothing below depends on the store's own record
  // while a new one is being created.
  std::unique_ptr<Entity> image = e->Clone();
  // Stays 0 for a kind without a branch below, such as Transform; callers must take 0 as "no
  // copy".
  int copy = 0;
  if (auto* c = dynamic_cast<Curve*>(image.get())) {
    // The class code is passed on because one Curve record type serves several curve classes;
    // Surface below does the same.
    Curve* n = store.CreateIn<Curve>(partition, c->entity_class());
    n->geom = c->geom;
    n->image = c->image;
    copy = n->tag();
  } else if (auto* s = dynamic_cast<Surface*>(image.get())) {
    Surface* n = store.CreateIn<Surface>(partition, s->entity_class());
    n->geom = s->geom;
    copy = n->tag();
  } else if (auto* p = dynamic_cast<PCurve*>(image.get())) {
    PCurve* n = store.CreateIn<PCurve>(partition);
    n->geom = p->geom;
    // Still the original's surface tag. CarryGeometryBases replaces it once all the geometry has
    // been copied, and also gives the copy its bases, which are not set here.
    n->surface = p->surface;
    copy = n->tag();
  } else if (auto* pt = dynamic_cast<Point*>(image.get())) {
    Point* n = store.CreateIn<Point>(partition);
    std::copy(pt->position, pt->position + 3, n->position);
    copy = n->tag();
  }
  return copy;
}

namespace {
// Gives `copy` the bases of `original`, the geometry it is built on: a base copied along with it
// (`copied` answers its copy, 0 for none) is replaced by that copy, so that a pcurve of a copied
// face lies on the copy of the face's surface and not on the original's, which may go with the
// original body; a base not copied is kept where it lies in the copy's partition. The copy is a
// dependent of each, as the original is of its own, so that none goes while the copy lives.
template <class Copied>
void CarryGeometryBases(Store& store, int original, int copy, Copied copied) {
  const GeometryUse* use = GetUse(store, original);
  const Entity* made = store.Find(copy);
  // Also ends the work for geometry that CopyGeometry could not copy, whose copy tag is 0.
  if (!use || !made) return;
  const int partition = made->partition();
  // If base 40 was copied as 71 the answer is 71. If 41 was not copied, the answer is 41 when it
  // lies in the copy's partition and 0 otherwise, so that no link crosses partitions.
  const auto carried = [&](int base) {
    if (const int c = copied(base)) return c;
    const Entity* b = store.Find(base);
    return b && b->partition() == partition ? base : 0;
  };
  for (int base : std::vector<int>(use->bases))
    if (const int b = carried(base)) AddGeometryDependency(store, copy, b);
  // A pcurve names its surface in a field of its own besides the bases list, so it is mapped by
  // the same rule. This is a change to what the pcurve is, hence Edit and not EditUses.
  if (const PCurve* p = store.Get<PCurve>(original)) {
    const int surface = p->surface ? carried(p->surface) : 0;
    store.Edit<PCurve>(copy)->surface = surface;
  }
}
}  // namespace

// Answers the new body's tag, or 0 when the source is dead or not a body. Attributes, groups,
// approximation requests and kept face spans are not carried over.
int CopyBody(Store& store, int body, int partition) {
  const Body* source = store.Get<Body>(body);
  if (!source) return 0;
  const BodyContents c = WalkBody(store, body);
  std::unordered_map<int, int> map;  // old tag -> new tag
  // Answers 0 for a tag that was not copied, and so also for 0 itself: an empty reference stays
  // empty, and no field of the copy points back into the source topology.
  auto to = [&map](int tag) {
    auto it = map.find(tag);
    return it == map.end() ? 0 : it->second;
  };

  // Make every record first (so that references can be mapped), then fill them.
  Body* nb = store.CreateIn<Body>(partition);
  map[body] = nb->tag();
  for (int t : c.regions) map[t] = store.CreateIn<Region>(partition)->tag();
  for (int t : c.shells) map[t] = store.CreateIn<Shell>(partition)->tag();
  for (int t : c.faces) map[t] = store.CreateIn<Face>(partition)->tag();
  for (int t : c.loops) map[t] = store.CreateIn<Loop>(partition)->tag();
  for (int t : c.edges) map[t] = store.CreateIn<Edge>(partition)->tag();
  for (int t : c.coedges) map[t] = store.CreateIn<Coedge>(partition)->tag();
  for (int t : c.vertices) map[t] = store.CreateIn<Vertex>(partition)->tag();
  const std::vector<int> geometry = BodyGeometry(store, c);
  for (int g : geometry) map[g] = CopyGeometry(store, g, partition);
  // A separate pass, because a pcurve can come before its surface in the list; the surface's copy
  // has to be in the map before the pcurve's bases are looked up.
  for (int g : geometry) CarryGeometryBases(store, g, map[g], to);
  // Keeps order and length: an entry without a copy becomes 0 instead of dropping out.
  auto map_list = [&](const std::vector<int>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (int t : list) out.push_back(to(t));
    return out;
  };
  // Copied geometry starts without users, so each copied entity has to register itself here;
  // otherwise GeometryIsFree would report geometry that is in use as free.
  auto add_user = [&](int geometry, int user) {
    if (geometry) AddGeometryUser(store, geometry, user);
  };

  {
    Body* b = store.Edit<Body>(map[body]);
    b->regions = map_list(source->regions);
    b->minimum = source->minimum;
  }
  for (int t : c.regions) {
    const Region* r = store.Get<Region>(t);
    Region* n = store.Edit<Region>(map[t]);
    n->body = to(r->body);
    n->solid = r->solid;
    n->shells = map_list(r->shells);
  }
  for (int t : c.shells) {
    const Shell* s = store.Get<Shell>(t);
    Shell* n = store.Edit<Shell>(map[t]);
    n->body = to(s->body);
    n->region = to(s->region);
    // The side list is copied by renaming faces, not by appending sides again: with face 12 copied
    // as 57, {12, true} becomes {57, true}. The links in the faces below are renamed the same way,
    // so the order and n_sides stay right, and the face 0 that ends the list stays 0.
    n->first_side = FaceSide{to(s->first_side.face), s->first_side.front};
    n->last_side = FaceSide{to(s->last_side.face), s->last_side.front};
    n->n_sides = s->n_sides;
    n->wire_edges = map_list(s->wire_edges);
    n->acorn_vertex = to(s->acorn_vertex);
  }
  for (int t : c.faces) {
    const Face* f = store.Get<Face>(t);
    Face* n = store.Edit<Face>(map[t]);
    n->body = to(f->body);
    n->front_shell = to(f->front_shell);
    n->back_shell = to(f->back_shell);
    n->loops = map_list(f->loops);
    n->surface = to(f->surface);
    n->sense = f->sense;
    for (int i = 0; i < 2; ++i) {
      n->next_side[i] = FaceSide{to(f->next_side[i].face), f->next_side[i].front};
      n->prev_side[i] = FaceSide{to(f->prev_side[i].face), f->prev_side[i].front};
    }
    add_user(n->surface, n->tag());
  }
  for (int t : c.loops) {
    const Loop* l = store.Get<Loop>(t);
    Loop* n = store.Edit<Loop>(map[t]);
    n->body = to(l->body);
    n->face = to(l->face);
    n->coedges = map_list(l->coedges);
    n->vertex = to(l->vertex);
  }
  for (int t : c.coedges) {
    const Coedge* ce = store.Get<Coedge>(t);
    Coedge* n = store.Edit<Coedge>(map[t]);
    n->body = to(ce->body);
    n->loop = to(ce->loop);
    n->edge = to(ce->edge);
    n->forward = ce->forward;
    n->curve = to(ce->curve);
    // The range can be taken over as it is, because the copied curve shares the original's shape
    // and so has the same parameters.
    n->has_range = ce->has_range;
    std::copy(ce->range, ce->range + 2, n->range);
    add_user(n->curve, n->tag());
  }
  for (int t : c.edges) {
    const Edge* e = store.Get<Edge>(t);
    Edge* n = store.Edit<Edge>(map[t]);
    n->body = to(e->body);
    n->vertices[0] = to(e->vertices[0]);
    n->vertices[1] = to(e->vertices[1]);
    n->coedges = map_list(e->coedges);
    n->wire_shell = to(e->wire_shell);
    n->curve = to(e->curve);
    n->curve_sense = e->curve_sense;
    n->tolerance = e->tolerance;
    n->has_range = e->has_range;
    std::copy(e->range, e->range + 2, n->range);
    add_user(n->curve, n->tag());
  }
  for (int t : c.vertices) {
    const Vertex* v = store.Get<Vertex>(t);
    Vertex* n = store.Edit<Vertex>(map[t]);
    n->body = to(v->body);
    n->point = to(v->point);
    n->tolerance = v->tolerance;
    n->edges = map_list(v->edges);
    n->loop = to(v->loop);
    n->acorn_shell = to(v->acorn_shell);
    add_user(n->point, n->tag());
  }
  return map[body];
}

// Builds a body with one region, left void, and one shell holding both sides of each copied face.
// Edges and vertices go through `map`, so faces that met at an edge still share it. The tags in
// `faces` must be live faces. `copies`, when given, receives old and new tags of faces, edges and
// vertices, but not of loops, coedges or geometry.
int CopyFacesAsSheet(Store& store, const std::vector<int>& faces, int partition,
                     std::vector<std::pair<int, int>>* copies) {
  std::unordered_map<int, int> map;  // old tag -> new tag
  std::vector<int> geometry;         // the geometry copied, in copy order
  auto copy_geometry = [&](int original) {
    if (!original) return 0;
    auto it = map.find(original);
    if (it == map.end()) {
      // A result of 0 is remembered too, so geometry that cannot be copied is tried once. Callers
      // test for 0 before linking.
      it = map.emplace(original, CopyGeometry(store, original, partition)).first;
      geometry.push_back(original);
    }
    return it->second;
  };
  const int body = store.CreateIn<Body>(partition)->tag();
  Region* region = store.CreateIn<Region>(partition);
  region->body = body;
  // From here on the tags are kept and the records fetched again through Edit, since a mutable
  // pointer must not be held across another Create.
  const int r = region->tag();
  store.Edit<Body>(body)->regions.push_back(r);
  Shell* shell_record = store.CreateIn<Shell>(partition);
  shell_record->body = body;
  shell_record->region = r;
  const int shell = shell_record->tag();
  store.Edit<Region>(r)->shells.push_back(shell);

  auto vertex_copy = [&](int vertex) {
    if (!vertex) return 0;
    auto it = map.find(vertex);
    if (it != map.end()) return it->second;
    const Vertex* v = store.Get<Vertex>(vertex);
    Vertex* n = store.CreateIn<Vertex>(partition);
    n->body = body;
    n->tolerance = v->tolerance;
    const int tag = n->tag();
    // Entered in the map before the point is copied, so later edges and loops at this vertex find
    // the same copy.
    map[vertex] = tag;
    if (copies) copies->push_back({vertex, tag});
    if (const int point = copy_geometry(v->point)) {
      store.Edit<Vertex>(tag)->point = point;
      AddGeometryUser(store, point, tag);
    }
    return tag;
  };
  auto edge_copy = [&](int edge) {
    auto it = map.find(edge);
    if (it != map.end()) return it->second;
    const Edge* e = store.Get<Edge>(edge);
    // The end vertices are made before the edge, so that no Create comes between making the edge
    // record and filling it.
    const int v0 = vertex_copy(e->vertices[0]);
    const int v1 = vertex_copy(e->vertices[1]);
    Edge* n = store.CreateIn<Edge>(partition);
    n->body = body;
    n->vertices[0] = v0;
    n->vertices[1] = v1;
    n->tolerance = e->tolerance;
    n->curve_sense = e->curve_sense;
    n->has_range = e->has_range;
    std::copy(e->range, e->range + 2, n->range);
    const int tag = n->tag();
    map[edge] = tag;
    if (copies) copies->push_back({edge, tag});
    for (int v : {v0, v1})
      if (v) {
        std::vector<int>& at = store.Edit<Vertex>(v)->edges;
        // A closed edge has the same vertex at both ends. With v0 = v1 = 80, the first pass adds
        // the edge to vertex 80 and the second finds it there, which keeps each edge listed once.
        if (std::find(at.begin(), at.end(), tag) == at.end()) at.push_back(tag);
      }
    if (const int curve = copy_geometry(e->curve)) {
      store.Edit<Edge>(tag)->curve = curve;
      AddGeometryUser(store, curve, tag);
    }
    return tag;
  };

  for (int f : faces) {
    const Face* face = store.Get<Face>(f);
    Face* nf = store.CreateIn<Face>(partition);
    nf->body = body;
    // The sheet has the same region on either side, so the front and back shells are one and the
    // same.
    nf->front_shell = shell;
    nf->back_shell = shell;
    nf->sense = face->sense;
    const int new_face = nf->tag();
    if (copies) copies->push_back({f, new_face});
    if (const int surface = copy_geometry(face->surface)) {
      store.Edit<Face>(new_face)->surface = surface;
      AddGeometryUser(store, surface, new_face);
    }
    std::vector<int> loops;
    for (int l : face->loops) {
      const Loop* loop = store.Get<Loop>(l);
      Loop* nl = store.CreateIn<Loop>(partition);
      nl->body = body;
      nl->face = new_face;
      const int new_loop = nl->tag();
      loops.push_back(new_loop);
      if (loop->vertex) {
        const int v = vertex_copy(loop->vertex);
        store.Edit<Loop>(new_loop)->vertex = v;
        // An isolated loop and its lone vertex refer to each other, so both records are written.
        store.Edit<Vertex>(v)->loop = new_loop;
      }
      std::vector<int> coedges;
      for (int ce : loop->coedges) {
        const Coedge* c = store.Get<Coedge>(ce);
        // Fetched before the coedge is created, because edge_copy may itself create an edge,
        // vertices and geometry.
        const int edge = edge_copy(c->edge);
        Coedge* nc = store.CreateIn<Coedge>(partition);
        nc->body = body;
        nc->loop = new_loop;
        nc->edge = edge;
        nc->forward = c->forward;
        nc->has_range = c->has_range;
        std::copy(c->range, c->range + 2, nc->range);
        const int new_coedge = nc->tag();
        coedges.push_back(new_coedge);
        // The copied edge lists only coedges of the faces being copied, in the order they are
        // visited; an edge shared with a face left out ends up with fewer coedges than its
        // original.
        store.Edit<Edge>(edge)->coedges.push_back(new_coedge);
        if (const int curve = copy_geometry(c->curve)) {
          store.Edit<Coedge>(new_coedge)->curve = curve;
          AddGeometryUser(store, curve, new_coedge);
        }
      }
      // The list was gathered locally and is written once, after the Creates of the inner loop are
      // over.
      store.Edit<Loop>(new_loop)->coedges = coedges;
    }
    store.Edit<Face>(new_face)->loops = loops;
    // Each face adds its front side and then its back side; AppendSide keeps the shell's linked
    // list, so the sides follow the order of `faces`.
    AppendSide(store, shell, FaceSide{new_face, true});
    AppendSide(store, shell, FaceSide{new_face, false});
  }
  const auto copied = [&map](int tag) {
    auto it = map.find(tag);
    return it == map.end() ? 0 : it->second;
  };
  // Left to the end because a surface may be copied after a pcurve that lies on it; by now every
  // copy that will be made is in the map.
  for (int g : geometry) CarryGeometryBases(store, g, map[g], copied);
  return body;
}

}  // namespace zilkmil::topology
