// ZILKMIL groups: a set of entities of one part, owned by that part.
#include <algorithm>

#include "api/api_support.h"
#include "store/assembly_records.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_entity.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// The part an entity belongs to: a body for its topology, an assembly for its instances.
int PartOf(const Store& store, int tag) {
  const Entity* e = store.Find(tag);
  if (!e) return 0;
  switch (e->entity_class()) {
    case kClassBody:
    case kClassAssembly:
      return tag;
    case kClassInstance:
      // The class was matched by the case label, so the typed lookup is used without a null test;
      // the same holds for the cases below.
      return store.Get<Instance>(tag)->assembly;
    case kClassRegion:
      return store.Get<Region>(tag)->body;
    case kClassShell:
      return store.Get<Shell>(tag)->body;
    case kClassFace:
      return store.Get<Face>(tag)->body;
    case kClassLoop:
      return store.Get<Loop>(tag)->body;
    case kClassCoedge:
      return store.Get<Coedge>(tag)->body;
    case kClassEdge:
      return store.Get<Edge>(tag)->body;
    case kClassVertex:
      return store.Get<Vertex>(tag)->body;
    default:
      // Other classes, such as geometry, have no part here, and the caller then refuses them as
      // not matching the owner.
      return 0;
  }
}
}  // namespace

ZILKMILResult ZILKMILGroupCreateFromEntities(int owner_part, int group_class, int n,
                                             const int* members, int* group) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  Store& store = s->store;
  // A null member list is accepted when n is 0, which makes an empty group.
  if (!group || n < 0 || (n > 0 && !members)) return kResultBadArgument;
  const Entity* owner = store.Find(owner_part);
  if (!owner) return kResultNotAnEntity;
  const int c = owner->entity_class();
  if (c != kClassBody && c != kClassAssembly) return kResultWrongEntityType;
  std::vector<int> list;
  for (int i = 0; i < n; ++i) {
    if (!store.Find(members[i])) return kResultNotAnEntity;
    // A body or assembly counts as its own part, so the owner itself may be a member, but a
    // different body is refused in an assembly's group.
    if (PartOf(store, members[i]) != owner_part) return kResultWrongEntityType;
    // Repeats are dropped and first-seen order is kept: 5, 7, 5 is stored as 5, 7.
    if (std::find(list.begin(), list.end(), members[i]) == list.end()) list.push_back(members[i]);
  }
  // Created only after every member has passed, so a refused call leaves no partial group behind.
  // It goes into the owner's partition, which need not be the current one.
  Group* g = store.CreateIn<Group>(owner->partition());
  g->owner = owner_part;
  g->group_class = group_class;
  g->members = std::move(list);
  *group = g->tag();
  return kResultOk;
}
