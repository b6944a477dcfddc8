// ZILKMIL attribute definition functions: creation in both forms, look-up, description and
// callback registration.
#include <algorithm>
#include <cstring>
#include <string>

#include "api/api_support.h"
#include "attrib/attrib_model.h"
#include "store/assembly_records.h"
#include "topology/body_walk.h"
#include "zilkmil/zilkmil_attributes.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// The parts both description forms share.
struct Description {
  // These are pointers borrowed from the caller's own description. CreateDefinition copies what
  // they point at into the record before it returns, so a Description must not be kept beyond the
  // call.
  const char* name;
  int def_class;
  int n_owners;
  const int* owners;
  int n_fields;
  const int* field_types;
  const char* const* field_names;  // null in the plain form
};

// Shared by both creation calls. Every check comes before CreateIn, so a refused description
// leaves no half-filled definition in the store.
ZILKMILResult CreateDefinition(const Description& d, int* def) {
  ZILKMIL_SESSION(s);
  if (!def || !d.name || d.name[0] == '\0') return kResultBadArgument;
  attrib::EnsureBuiltinDefinitions(s->store);
  // FindDefinition gives 0 when no definition has the name. This test comes before the class,
  // count and type checks, so a name already taken answers kResultAttribDefExists even when the
  // rest of the description is bad.
  if (const int existing = attrib::FindDefinition(s->store, d.name)) {
    *def = existing;
    // The caller gets the existing tag along with this code, so it can carry on with that
    // definition.
    return kResultAttribDefExists;
  }
  if (d.def_class != kAttribDefClassSingle && d.def_class != kAttribDefClassMultiple)
    return kResultBadArgument;
  // A null array is accepted only with a zero count. The same rule holds for the field types
  // below, and it keeps the loops and the assign calls from reading through null.
  if (d.n_owners < 0 || (d.n_owners > 0 && !d.owners)) return kResultBadArgument;
  if (d.n_fields < 0 || (d.n_fields > 0 && !d.field_types)) return kResultBadArgument;
  for (int i = 0; i < d.n_owners; ++i)
    if (!attrib::IsOwnerClass(d.owners[i])) return kResultBadArgument;
  for (int i = 0; i < d.n_fields; ++i)
    if (!attrib::IsFieldType(d.field_types[i])) return kResultBadArgument;

  AttribDef* record = s->store.CreateIn<AttribDef>(0);
  record->name = d.name;
  record->def_class = d.def_class;
  record->owner_classes.assign(d.owners, d.owners + d.n_owners);
  record->field_types.assign(d.field_types, d.field_types + d.n_fields);
  // Keeps field_names as long as field_types, with an empty string for each unnamed field. With
  // three fields and the names {"a", null}, the record holds "a", "" and "".
  record->field_names.assign(d.n_fields, std::string());
  // The name list may hold more entries than there are fields, or end early with a null: only
  // the names of real fields are kept.
  for (int i = 0; d.field_names && i < d.n_fields && d.field_names[i]; ++i)
    record->field_names[i] = d.field_names[i];
  *def = record->tag();
  return kResultOk;
}

// The callers below take a null return to mean that the tag is not a definition, and answer
// kResultNotAnEntity.
const AttribDef* DefinitionOf(core::Session* s, int def) {
  return s->store.Get<AttribDef>(def);
}

// The copy takes size() + 1 bytes so that the terminator comes along: "abc" copies 4 bytes. The
// block comes from core::Allocate and is not released here; it leaves with the description.
char* CopyText(const std::string& text) {
  char* out = static_cast<char*>(core::Allocate(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// The entities whose attributes count as the part's: a body's whole topology, an assembly's
// instances, or the entity alone.
std::vector<int> PartEntities(const Store& store, int entity) {
  // The entity goes in first, so attributes on the body or assembly itself are counted before
  // those of its parts.
  std::vector<int> out{entity};
  const int c = store.ClassOf(entity);
  if (c == kClassBody) {
    const topology::BodyContents b = topology::WalkBody(store, entity);
    for (const std::vector<int>* list :
         {&b.regions, &b.shells, &b.faces, &b.loops, &b.coedges, &b.edges, &b.vertices})
      out.insert(out.end(), list->begin(), list->end());
  } else if (const Assembly* a = store.Get<Assembly>(entity)) {
    out.insert(out.end(), a->instances.begin(), a->instances.end());
  }
  return out;
}
}  // namespace

// The plain form has no field names. The null passed on for them makes CreateDefinition leave
// every name empty.
ZILKMILResult ZILKMILCreateAttribDef(const ZILKMILAttribDefnDef* description, int* def) {
  ZILKMIL_ENTRY();
  if (!description) return kResultBadArgument;
  const Description d{description->name,
                      description->def_class,
                      description->n_owner_types,
                      description->owner_types,
                      description->n_fields,
                      description->field_types,
                      nullptr};
  return CreateDefinition(d, def);
}

ZILKMILResult ZILKMILCreateAttribDef_2(const ZILKMILAttribDef2ndDef* description, int* def) {
  ZILKMIL_ENTRY();
  if (!description) return kResultBadArgument;
  const Description d{description->name,        description->def_class, description->n_owner_types,
                      description->owner_types, description->n_fields,  description->field_types,
                      description->field_names};
  return CreateDefinition(d, def);
}

// A name that is not found is no error: the call succeeds with *def at 0, so callers must test the
// tag as well as the result code.
ZILKMILResult ZILKMILGetAttribDefByName(const char* name, int* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!name || !def) return kResultBadArgument;
  attrib::EnsureBuiltinDefinitions(s->store);
  *def = attrib::FindDefinition(s->store, name);
  return kResultOk;
}

// Pointers already in the description are overwritten without being read or released. Field names
// and callbacks are not reported by this form.
ZILKMILResult ZILKMILGetAttribDef(int def, ZILKMILAttribDefnDef* description) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!description) return kResultBadArgument;
  const AttribDef* d = DefinitionOf(s, def);
  if (!d) return kResultNotAnEntity;
  description->name = CopyText(d->name);
  description->def_class = d->def_class;
  description->n_owner_types = static_cast<int>(d->owner_classes.size());
  description->owner_types = core::AllocateCopy(d->owner_classes);
  description->n_fields = static_cast<int>(d->field_types.size());
  description->field_types = core::AllocateCopy(d->field_types);
  return kResultOk;
}

// Lists each definition once, in the order first met. If the attributes found have definitions 7,
// 9 and 7, the answer is 7, 9.
ZILKMILResult ZILKMILPartGetAllAttribDefs(int entity, int* n, int** defs) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  if (!s->store.Find(entity)) return kResultNotAnEntity;
  std::vector<int> found;
  for (int e : PartEntities(s->store, entity))
    for (int a : attrib::AttribsOf(s->store, e, 0)) {
      const int d = s->store.Get<Attribute>(a)->def;
      if (std::find(found.begin(), found.end(), d) == found.end()) found.push_back(d);
    }
  core::OutputList(found, n, defs);
  return kResultOk;
}

// Looks at the entity's class only, not at what it already carries. After an answer of 1,
// ZILKMILCreateEmptyAttrib can still refuse a second attribute of a single-class definition.
ZILKMILResult ZILKMILEntityCanOwnAttribDefn(int entity, int def, ZILKMILLogical* can_own) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!can_own) return kResultBadArgument;
  const Entity* e = s->store.Find(entity);
  const AttribDef* d = DefinitionOf(s, def);
  if (!e || !d) return kResultNotAnEntity;
  *can_own = attrib::CanOwn(*d, e->entity_class()) ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILAttribDefRegisterCallbacks(
    int def, const ZILKMILAttribDefCallbackFunctions* functions) {
  ZILKMIL_ENTRY();
  // With null options the functions are stored, but the callback flags and session_only stay as
  // they were.
  return ZILKMILAttribDefRegisterCB(def, functions, nullptr);
}

ZILKMILResult ZILKMILAttribDefRegisterCB(int def,
                                         const ZILKMILAttribDefCallbackFunctions* functions,
                                         const ZILKMILAttDefRegisterCB* options) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!functions) return kResultBadArgument;
  if (!DefinitionOf(s, def)) return kResultNotAnEntity;
  AttribDef* d = s->store.Edit<AttribDef>(def);
  // Replaces the whole table, so a function registered earlier is dropped if the new table leaves
  // it null.
  d->callbacks = *functions;
  // Flags are only switched on here. A table with just a copy function sets on.copy and leaves the
  // other flags at their earlier values.
  if (options && options->enable_registered == 1) {
    ZILKMILAttribDefCallbackFlags& on = d->callback_flags;
    if (functions->copy) on.copy = 1;
    if (functions->del) on.del = 1;
    if (functions->split) on.split = 1;
    if (functions->merge) on.merge = 1;
    if (functions->transmit) on.transmit = 1;
    if (functions->receive) on.receive = 1;
  }
  if (options && options->session_only == 1) d->session_only = true;
  return kResultOk;
}

ZILKMILResult ZILKMILAttribDefSetCallbacksFlags(int def,
                                                const ZILKMILAttribDefCallbackFlags* flags) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!flags) return kResultBadArgument;
  if (!DefinitionOf(s, def)) return kResultNotAnEntity;
  // Overwrites the whole set, so this call can switch flags off as well as on, unlike
  // ZILKMILAttribDefRegisterCB.
  s->store.Edit<AttribDef>(def)->callback_flags = *flags;
  return kResultOk;
}
