// Attribute definitions and attributes on the store: look-up, ownership, multiplicity, copies and
// the callbacks that definitions register for copy, delete, split, merge, transmit and receive.
#pragma once

#include <string>
#include <vector>

#include "store/attribute_records.h"
#include "store/store.h"

namespace zilkmil::attrib {

// The names of the definitions that exist from session start (callers only look them up).
constexpr const char* kNameDefinition = "ATTRIB_XGENERIC_NAME";
constexpr const char* kColourDefinition = "ATTRIB_XGENERIC_COLOUR";

// The six events, in the order of the callback slots and flags.
enum class Event { kCopy = 0, kDelete, kSplit, kMerge, kTransmit, kReceive };

// Makes the built-in definitions when the session does not hold them yet.
void EnsureBuiltinDefinitions(store::Store& store);
// The definition of that name (0 when none).
int FindDefinition(const store::Store& store, const std::string& name);
// Every definition in creation order.
std::vector<int> AllDefinitions(const store::Store& store);

// True when the class is a valid field type / owner class code.
bool IsFieldType(int type);
bool IsOwnerClass(int entity_class);
// True when an entity of that class may own attributes of the definition (313 and 324 stand for
// every surface and curve class).
bool CanOwn(const store::AttribDef& def, int entity_class);

// The owner's attributes of the definition (every definition when def is 0), in attach order.
std::vector<int> AttribsOf(const store::Store& store, int owner, int def);

// Makes an empty attribute on the owner (checks done by the caller).
int CreateAttribute(store::Store& store, int owner, int def);
// Removes one attribute from its owner and the store.
void DeleteAttribute(store::Store& store, int attrib);

// Calls the callbacks the definitions select for the event, one call per definition with the
// owner's attributes of it. The lists are taken before any call, so callbacks may change them.
void Fire(store::Store& store, Event event, int owner);
void Fire(store::Store& store, Event event, int owner, const std::vector<int>& attribs);

// Copies the attributes of `from` onto `to` (pointer fields come empty: the addresses belong to
// the original), then fires the copy callbacks on `to`.
void CopyAttributes(store::Store& store, int from, int to);
// Copies the attributes of a body's entities onto a structural copy of it (same walk order).
void CopyBodyAttributes(store::Store& store, int from_body, int to_body);

}  // namespace zilkmil::attrib
