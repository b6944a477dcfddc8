// Attribute definitions and attributes on the store.
#include "attrib/attrib_model.h"

#include <algorithm>
#include <unordered_map>

#include "store/geometry_records.h"
#include "topology/body_walk.h"

namespace zilkmil::attrib {

using namespace store;

namespace {
// Every class that may own attributes (the owner codes callers pass).
constexpr int kOwnerClasses[] = {kClassGroup,  kClassAssembly, kClassInstance, kClassRegion,
                                 kClassShell,  kClassFace,     kClassLoop,     kClassEdge,
                                 kClassCoedge, kClassVertex,   kClassSurface,  kClassCurve,
                                 kClassPoint,  kClassBody};

// Looking the name up first makes repeated calls harmless and keeps names unique among live
// definitions, which the cache in FindDefinition depends on. Definitions go into partition 0, the
// one the searches visit.
void MakeBuiltin(Store& store, const char* name, std::vector<int> field_types) {
  if (FindDefinition(store, name)) return;
  AttribDef* def = store.CreateIn<AttribDef>(0);
  def->name = name;
  def->def_class = kAttribDefClassSingle;
  def->owner_classes.assign(std::begin(kOwnerClasses), std::end(kOwnerClasses));
  def->field_types = std::move(field_types);
  // One empty name per field keeps field_names the same length as field_types.
  def->field_names.assign(def->field_types.size(), std::string());
}

// Gives the callback only when its flag is on; the result is still null when the flag is on but no
// function is registered, so callers test it before calling.
ZILKMILAttribCallback Slot(const AttribDef& def, Event event) {
  const ZILKMILAttribDefCallbackFunctions& f = def.callbacks;
  const ZILKMILAttribDefCallbackFlags& on = def.callback_flags;
  switch (event) {
    case Event::kCopy:
      return on.copy ? f.copy : nullptr;
    case Event::kDelete:
      return on.del ? f.del : nullptr;
    case Event::kSplit:
      return on.split ? f.split : nullptr;
    case Event::kMerge:
      return on.merge ? f.merge : nullptr;
    case Event::kTransmit:
      return on.transmit ? f.transmit : nullptr;
    case Event::kReceive:
      return on.receive ? f.receive : nullptr;
  }
  return nullptr;
}
}  // namespace

void EnsureBuiltinDefinitions(Store& store) {
  MakeBuiltin(store, kNameDefinition, {kFieldString});
  MakeBuiltin(store, kColourDefinition, {kFieldDoubles});
}

int FindDefinition(const Store& store, const std::string& name) {
  // The definition last found by each name on this thread, taken again while it is a live
  // definition of that name in the store asked: no two live definitions share a name (each maker
  // looks for one first), so it is the one a search would find. A search visits every record of
  // the store, and labelling a body's faces asks for the name and colour definitions per face.
  thread_local std::unordered_map<std::string, int> last;
  if (const auto at = last.find(name); at != last.end()) {
    // A dead tag or an entity of another class casts to null and falls through to the search, so a
    // stale cache entry costs time but does not give a wrong answer.
    const auto* def = dynamic_cast<const AttribDef*>(store.Find(at->second));
    if (def && def->partition() == 0 && def->name == name) return at->second;
  }
  int found = 0;
  store.ForEach(0, [&](const Entity& e) {
    // Returning ends this visit only, not the walk; the test keeps the first match and skips the
    // comparison for the remaining entities.
    if (found) return;
    if (const auto* def = dynamic_cast<const AttribDef*>(&e))
      if (def->name == name) found = def->tag();
  });
  // Misses are not remembered, so a definition made after a failed look-up is found by the next
  // one.
  if (found) last[name] = found;
  return found;
}

std::vector<int> AllDefinitions(const Store& store) {
  std::vector<int> out;
  store.ForEach(0, [&](const Entity& e) {
    if (e.entity_class() == kClassAttribDef) out.push_back(e.tag());
  });
  return out;
}

bool IsFieldType(int type) {
  // The range test counts every code from kFieldIntegers to kFieldAxes as valid, so a new code
  // placed between them is accepted without a change here; the other two types are tested on their
  // own.
  return (type >= kFieldIntegers && type <= kFieldAxes) || type == kFieldPointers ||
         type == kFieldUnicodeString;
}

// Compares codes exactly: the general surface and curve codes are in the list, while matching a
// specific surface or curve class to them is left to CanOwn.
bool IsOwnerClass(int entity_class) {
  return std::find(std::begin(kOwnerClasses), std::end(kOwnerClasses), entity_class) !=
         std::end(kOwnerClasses);
}

bool CanOwn(const AttribDef& def, int entity_class) {
  for (int c : def.owner_classes) {
    if (c == entity_class) return true;
    if (c == kClassSurface && IsSurfaceClass(entity_class)) return true;
    // A definition listing kClassCurve does not reach pcurves; they qualify only when kClassPCurve
    // itself is listed, through the exact match above. An empty owner list admits nothing.
    if (c == kClassCurve && IsCurveClass(entity_class) && entity_class != kClassPCurve) return true;
  }
  return false;
}

// The result is a separate list of tags, so a caller may add or delete attributes while going
// through it. An unknown owner gives an empty list, and tags that no longer name an attribute are
// left out.
std::vector<int> AttribsOf(const Store& store, int owner, int def) {
  std::vector<int> out;
  const Entity* e = store.Find(owner);
  if (!e) return out;
  for (int a : e->attribs) {
    const Attribute* attrib = store.Get<Attribute>(a);
    if (attrib && (def == 0 || attrib->def == def)) out.push_back(a);
  }
  return out;
}

// Returns 0 and makes nothing when the owner or the definition is missing. CanOwn is not consulted
// here, so the caller must have asked it. The attribute lives in its owner's partition, and is
// linked both ways: its record names the owner, and the owner's list holds its tag.
int CreateAttribute(Store& store, int owner, int def) {
  const Entity* o = store.Find(owner);
  const AttribDef* d = store.Get<AttribDef>(def);
  if (!o || !d) return 0;
  Attribute* a = store.CreateIn<Attribute>(o->partition());
  a->owner = owner;
  a->def = def;
  a->fields.resize(d->field_types.size());
  const int tag = a->tag();
  store.EditAttribList(owner)->attribs.push_back(tag);
  return tag;
}

void DeleteAttribute(Store& store, int attrib) {
  const Attribute* a = store.Get<Attribute>(attrib);
  if (!a) return;
  if (const Entity* owner = store.Find(a->owner)) {
    // The tag is taken off the owner's list before the record is deleted, so the list does not
    // name a dead attribute. No callback runs here; a caller that wants the delete event heard has
    // to use Fire itself.
    std::vector<int> kept = owner->attribs;
    kept.erase(std::remove(kept.begin(), kept.end(), attrib), kept.end());
    store.EditAttribList(a->owner)->attribs = kept;
  }
  store.Delete(attrib);
}

void Fire(Store& store, Event event, int owner) {
  const Entity* e = store.Find(owner);
  if (!e || e->attribs.empty()) return;
  Fire(store, event, owner, std::vector<int>(e->attribs));
}

// Grouping finishes before the first call. With attributes 11, 12 and 13 of definitions 5, 7 and
// 5, definition 5 is called first with count 2, the list 11, 13 and first tag 11, then definition
// 7 with count 1 and 12.
void Fire(Store& store, Event event, int owner, const std::vector<int>& attribs) {
  // Group by definition, in the order the definitions first appear on the owner.
  std::vector<std::pair<int, std::vector<int>>> by_def;
  for (int a : attribs) {
    const Attribute* attrib = store.Get<Attribute>(a);
    if (!attrib) continue;
    auto it = std::find_if(by_def.begin(), by_def.end(),
                           [&](const auto& p) { return p.first == attrib->def; });
    if (it == by_def.end()) {
      by_def.emplace_back(attrib->def, std::vector<int>{});
      // emplace_back may reallocate and invalidate the iterator, so it is taken again.
      it = by_def.end() - 1;
    }
    it->second.push_back(a);
  }
  for (const auto& [def_tag, list] : by_def) {
    // Looked up anew on each turn, since a callback run for an earlier group may have removed this
    // definition.
    const AttribDef* def = store.Get<AttribDef>(def_tag);
    if (!def) continue;
    // A group is created together with its first tag, so front() is valid. The array passed
    // belongs to this function and lasts only for the call.
    if (ZILKMILAttribCallback fn = Slot(*def, event))
      fn(owner, static_cast<int>(list.size()), list.data(), list.front());
  }
}

void CopyAttributes(Store& store, int from, int to) {
  const std::vector<int> source = AttribsOf(store, from, 0);
  if (source.empty() || !store.Find(to)) return;
  std::vector<int> made;
  for (int a : source) {
    const Attribute* original = store.Get<Attribute>(a);
    const int copy = CreateAttribute(store, to, original->def);
    // 0 means the definition is gone; that attribute is skipped and the rest are still copied.
    if (!copy) continue;
    original = store.Get<Attribute>(a);  // records may have moved
    std::vector<AttribField> fields = original->fields;
    // Only the contents are emptied; the field itself stays, so the copy still has as many fields
    // as the original.
    for (AttribField& f : fields) f.pointers.clear();
    store.Edit<Attribute>(copy)->fields = std::move(fields);
    made.push_back(copy);
  }
  // Fired once, after all copies exist, and with the new tags only: attributes that the target
  // already had are not reported.
  Fire(store, Event::kCopy, to, made);
}

void CopyBodyAttributes(Store& store, int from_body, int to_body) {
  // Both walks are taken before anything is copied, because each CopyAttributes call may run
  // callbacks that change the store.
  const topology::BodyContents a = topology::WalkBody(store, from_body);
  const topology::BodyContents b = topology::WalkBody(store, to_body);
  CopyAttributes(store, from_body, to_body);
  auto pair_up = [&](const std::vector<int>& x, const std::vector<int>& y) {
    // Entities are matched by position alone, so the two bodies must walk in the same order. Where
    // the lengths differ the shorter list ends the pairing: 6 faces against 5 pairs the first 5.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) CopyAttributes(store, x[i], y[i]);
  };
  pair_up(a.regions, b.regions);
  pair_up(a.shells, b.shells);
  pair_up(a.faces, b.faces);
  pair_up(a.loops, b.loops);
  pair_up(a.coedges, b.coedges);
  pair_up(a.edges, b.edges);
  pair_up(a.vertices, b.vertices);
}

}  // namespace zilkmil::attrib
