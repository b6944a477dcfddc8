// ZILKMIL entity functions: class, liveness, deletion and copy.
#include <algorithm>
#include <unordered_set>

#include "api/api_support.h"
#include "api/built_owner.h"
#include "assembly/assembly_copy.h"
#include "attrib/attrib_model.h"
#include "store/assembly_records.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "zilkmil/zilkmil_entity.h"

using namespace zilkmil;
using namespace zilkmil::store;

// A tag for which ClassOf gives 0 ends the call before the output is written, so the caller's
// variable keeps its old value on failure.
ZILKMILResult ZILKMILEntityGetClass(int entity, int* entity_class) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!entity_class) return kResultBadArgument;
  const int c = s->store.ClassOf(entity);
  if (c == 0) return kResultNotAnEntity;
  *entity_class = c;
  return kResultOk;
}

// A tag without a class is an ordinary answer here, 0 with kResultOk, where the class query
// returns kResultNotAnEntity for the same tag.
ZILKMILResult ZILKMILIsEntity(int entity, ZILKMILLogical* is_entity) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!is_entity) return kResultBadArgument;
  *is_entity = s->store.ClassOf(entity) != 0 ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILEntityIsCurve(int entity, ZILKMILLogical* is_curve) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!is_curve) return kResultBadArgument;
  // The class is tested twice below: a pcurve answers 0 whatever IsCurveClass says of it, while a
  // tag that is no entity is an error and not a 0.
  const int c = s->store.ClassOf(entity);
  if (c == 0) return kResultNotAnEntity;
  *is_curve = IsCurveClass(c) && c != kClassPCurve ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILEntityIsSurface(int entity, ZILKMILLogical* is_surface) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!is_surface) return kResultBadArgument;
  const int c = s->store.ClassOf(entity);
  if (c == 0) return kResultNotAnEntity;
  *is_surface = IsSurfaceClass(c) ? 1 : 0;
  return kResultOk;
}

namespace {
// Why an entity cannot be deleted with the others of the list (0 when it can).
ZILKMILResult DeletionRefusal(const Store& store, int tag, const std::unordered_set<int>& list) {
  const Entity* e = store.Find(tag);
  if (!e) return kResultNotAnEntity;
  switch (e->entity_class()) {
    case kClassBody:
    case kClassAssembly:
    case kClassInstance:
    case kClassGroup:
    case kClassAttribute:
      return kResultOk;
    // Parts of a body's topology are refused even when their body is in the same list, and one
    // refusal stops the whole call.
    case kClassRegion:
    case kClassShell:
    case kClassFace:
    case kClassLoop:
    case kClassEdge:
    case kClassCoedge:
    case kClassVertex:
    case kClassAttribDef:
      return kResultWrongEntityType;
    default:
      break;
  }
  // Geometry classes have no case of their own above; they are recognised by their GeometryUse
  // base. The users test comes first and ignores the list, so a curve still attached to an edge is
  // refused even if the body that holds it is listed too.
  if (const auto* use = dynamic_cast<const GeometryUse*>(e)) {
    // Attached geometry goes with its topology; geometry built on it must go in the same call.
    if (!use->users.empty()) return kResultEntityInUse;
    // Example: if curve 11 is built on surface 10, the list {10} is refused, while {10, 11} and
    // {11, 10} both pass, because the list is looked up as a set.
    for (int d : use->dependents)
      if (!list.count(d)) return kResultEntityInUse;
    return kResultOk;
  }
  return kResultWrongEntityType;
}

// Expects a tag that DeletionRefusal has passed and reports no errors itself. Groups, instances
// and attributes are first taken out of their owner's list, then leave the switch for the shared
// ending; bodies and geometry return early, as their topology functions do the whole deletion. A
// tag listed twice is simply not found the second time.
void DeleteOne(Store& store, int tag) {
  const Entity* e = store.Find(tag);
  if (!e) return;  // went with an earlier entity of the list
  switch (e->entity_class()) {
    case kClassBody:
      topology::DeleteBody(store, tag);
      return;
    case kClassAssembly: {
      // The list is copied so that the loop does not walk a vector inside a record while the store
      // is changing. The assembly's own list is not trimmed, since the assembly goes as well.
      const std::vector<int> instances = store.Get<Assembly>(tag)->instances;
      for (int i : instances) {
        topology::DeleteOwnedAttributes(store, i);
        store.Delete(i);
      }
      const std::vector<int> groups = store.Get<Assembly>(tag)->groups;
      for (int g : groups) {
        topology::DeleteOwnedAttributes(store, g);
        store.Delete(g);
      }
      break;
    }
    case kClassGroup: {
      // The owner may be a body or an assembly. Get gives null for the class that does not match,
      // so at most one of the two lists is edited.
      const int owner = store.Get<Group>(tag)->owner;
      auto drop = [tag](std::vector<int>& list) {
        list.erase(std::remove(list.begin(), list.end(), tag), list.end());
      };
      if (store.Get<Body>(owner)) drop(store.Edit<Body>(owner)->groups);
      if (store.Get<Assembly>(owner)) drop(store.Edit<Assembly>(owner)->groups);
      break;
    }
    case kClassInstance: {
      const Instance* inst = store.Get<Instance>(tag);
      if (const Assembly* a = store.Get<Assembly>(inst->assembly)) {
        std::vector<int> kept = a->instances;
        kept.erase(std::remove(kept.begin(), kept.end(), tag), kept.end());
        store.Edit<Assembly>(inst->assembly)->instances = kept;
      }
      break;
    }
    case kClassAttribute: {
      const Attribute* a = store.Get<Attribute>(tag);
      // The attribute list belongs to the Entity base, so one path serves owners of every class.
      if (const Entity* owner = store.Find(a->owner)) {
        std::vector<int> kept = owner->attribs;
        kept.erase(std::remove(kept.begin(), kept.end(), tag), kept.end());
        store.EditAttribList(a->owner)->attribs = kept;
      }
      break;
    }
    default:
      if (dynamic_cast<const GeometryUse*>(e)) {
        topology::DeleteGeometry(store, tag);
        return;
      }
      break;
  }
  // Assemblies, groups, instances and attributes end here; their own attributes go while the
  // record still exists.
  topology::DeleteOwnedAttributes(store, tag);
  store.Delete(tag);
}
}  // namespace

ZILKMILResult ZILKMILDeleteEntity(int n, const int* entities) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 0 || (n > 0 && !entities)) return kResultBadArgument;
  // All or nothing: every entity is checked before the first goes.
  const std::unordered_set<int> list(entities, entities + n);
  // With n of 0 both loops are skipped and the call succeeds, even with a null list.
  for (int i = 0; i < n; ++i)
    if (ZILKMILResult r = DeletionRefusal(s->store, entities[i], list)) return r;
  for (int i = 0; i < n; ++i) DeleteOne(s->store, entities[i]);
  api::ForgetStaleBuiltShapes(*s);
  return kResultOk;
}

ZILKMILResult ZILKMILCopyEntity(int entity, int* copy) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!copy) return kResultBadArgument;
  Store& store = s->store;
  const Entity* e = store.Find(entity);
  if (!e) return kResultNotAnEntity;
  // An assembly copy shares the original's parts; it has no geometry bases to carry.
  if (e->entity_class() == kClassAssembly) return assembly::CopyAssembly(store, entity, copy);
  const int partition = store.current_partition();
  int made = 0;
  if (e->entity_class() == kClassBody) {
    made = topology::CopyBody(store, entity, partition);
  } else if (const Transform* t = store.Get<Transform>(entity)) {
    Transform* n = store.Create<Transform>();
    std::copy(&t->matrix[0][0], &t->matrix[0][0] + 16, &n->matrix[0][0]);
    made = n->tag();
  } else if (const Point* p = store.Get<Point>(entity)) {
    Point* n = store.Create<Point>();
    std::copy(p->position, p->position + 3, n->position);
    made = n->tag();
  } else if (const Curve* c = store.Get<Curve>(entity)) {
    Curve* n = store.Create<Curve>(c->entity_class());
    // The copy takes the same geom reference, so it compares equal to the original's geom in tests
    // such as the one an edge's kept range depends on.
    n->geom = c->geom;
    n->parameter_plane = c->parameter_plane;
    n->image = c->image;
    made = n->tag();
  } else if (const Surface* sf = store.Get<Surface>(entity)) {
    Surface* n = store.Create<Surface>(sf->entity_class());
    n->geom = sf->geom;
    made = n->tag();
  } else if (const PCurve* pc = store.Get<PCurve>(entity)) {
    PCurve* n = store.Create<PCurve>();
    n->geom = pc->geom;
    // The surface is not copied: the new pcurve names the same one as the original.
    n->surface = pc->surface;
    made = n->tag();
  } else {
    return kResultWrongEntityType;
  }
  // CopyBody can hand back 0; stopping here keeps dependencies and attributes from being attached
  // to tag 0 and leaves the output unwritten.
  if (made == 0) return kResultFailure;
  // A copy of geometry built on other geometry (a trimmed curve, an offset, spun or swept
  // surface, a pcurve) is built on the same bases, which must stay while it lives.
  if (const auto* use = dynamic_cast<const GeometryUse*>(store.Find(entity)))
    for (int base : std::vector<int>(use->bases))
      topology::AddGeometryDependency(store, made, base);
  // Attributes go with the copy (pointer fields excepted); copy callbacks fire on the new owner.
  if (store.ClassOf(entity) == kClassBody)
    attrib::CopyBodyAttributes(store, entity, made);
  else
    attrib::CopyAttributes(store, entity, made);
  *copy = made;
  return kResultOk;
}
