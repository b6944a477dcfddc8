// Whole-body operations: deletion and copy.
#include "topology/body_ops.h"

#include <algorithm>
#include <unordered_map>

#include "attrib/attrib_model.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"

namespace zilkmil::topology {

using namespace store;

namespace {
GeometryUse* EditUse(Store& store, int geometry) {
  Entity* e = store.EditEntity(geometry);
  return dynamic_cast<GeometryUse*>(e);
}
const GeometryUse* GetUse(const Store& store, int geometry) {
  return dynamic_cast<const GeometryUse*>(store.Find(geometry));
}
}  // namespace

void AddGeometryUser(Store& store, int geometry, int user) {
  if (GeometryUse* use = EditUse(store, geometry)) use->users.push_back(user);
}

void RemoveGeometryUser(Store& store, int geometry, int user) {
  const GeometryUse* current = GetUse(store, geometry);
  if (!current ||
      std::find(current->users.begin(), current->users.end(), user) == current->users.end())
    return;
  GeometryUse* use = EditUse(store, geometry);
  use->users.erase(std::find(use->users.begin(), use->users.end(), user));
}

bool GeometryIsFree(const Store& store, int geometry) {
  const GeometryUse* use = GetUse(store, geometry);
  return use && use->users.empty() && use->dependents.empty();
}

void DeleteOwnedAttributes(Store& store, int entity) {
  const Entity* e = store.Find(entity);
  if (!e || e->attribs.empty()) return;
  // The definitions that asked for it hear of the deletion while the attributes still live.
  attrib::Fire(store, attrib::Event::kDelete, entity);
  e = store.Find(entity);
  if (!e) return;
  const std::vector<int> attribs = e->attribs;
  for (int a : attribs) store.Delete(a);
  store.EditEntity(entity)->attribs.clear();
}

void DeleteBody(Store& store, int body) {
  const BodyContents c = WalkBody(store, body);
  const std::vector<int> geometry = BodyGeometry(store, c);
  std::vector<int> all;
  for (const std::vector<int>* list :
       {&c.regions, &c.shells, &c.faces, &c.loops, &c.coedges, &c.edges, &c.vertices})
    all.insert(all.end(), list->begin(), list->end());
  all.push_back(body);
  for (int g : geometry) {
    const GeometryUse* use = GetUse(store, g);
    if (!use) continue;
    std::vector<int> kept;
    for (int u : use->users)
      if (std::find(all.begin(), all.end(), u) == all.end()) kept.push_back(u);
    if (kept.size() != use->users.size()) EditUse(store, g)->users = kept;
  }
  for (int tag : all) {
    DeleteOwnedAttributes(store, tag);
    store.Delete(tag);
  }
  for (int g : geometry)
    if (GeometryIsFree(store, g)) {
      DeleteOwnedAttributes(store, g);
      store.Delete(g);
    }
}

namespace {
// A copy of a geometry record in the partition, sharing its immutable shape; users cleared.
int CopyGeometry(Store& store, int geometry, int partition) {
  const Entity* e = store.Find(geometry);
  if (!e) return 0;
  std::unique_ptr<Entity> image = e->Clone();
  int copy = 0;
  if (auto* c = dynamic_cast<Curve*>(image.get())) {
    Curve* n = store.CreateIn<Curve>(partition, c->entity_class());
    n->geom = c->geom;
    copy = n->tag();
  } else if (auto* s = dynamic_cast<Surface*>(image.get())) {
    Surface* n = store.CreateIn<Surface>(partition, s->entity_class());
    n->geom = s->geom;
    copy = n->tag();
  } else if (auto* p = dynamic_cast<PCurve*>(image.get())) {
    PCurve* n = store.CreateIn<PCurve>(partition);
    n->geom = p->geom;
    n->surface = p->surface;
    copy = n->tag();
  } else if (auto* pt = dynamic_cast<Point*>(image.get())) {
    Point* n = store.CreateIn<Point>(partition);
    std::copy(pt->position, pt->position + 3, n->position);
    copy = n->tag();
  }
  return copy;
}
}  // namespace

int CopyBody(Store& store, int body, int partition) {
  const Body* source = store.Get<Body>(body);
  if (!source) return 0;
  const BodyContents c = WalkBody(store, body);
  std::unordered_map<int, int> map;  // old tag -> new tag
  auto to = [&map](int tag) { return tag == 0 ? 0 : map.at(tag); };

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
  for (int g : BodyGeometry(store, c)) map[g] = CopyGeometry(store, g, partition);
  auto map_list = [&](const std::vector<int>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (int t : list) out.push_back(to(t));
    return out;
  };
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
    for (const FaceSide& side : s->sides) n->sides.push_back(FaceSide{to(side.face), side.front});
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

}  // namespace zilkmil::topology
