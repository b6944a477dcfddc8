// Connector body tags of kernel tags for the tests: one body, a list of bodies.
#pragma once

#include <initializer_list>

#include "ProtectedInterfaces/ps_tag.h"
#include "zilkbase/zilk_dynamic_array.h"

class Ps_BodyTag;

namespace tag_pointers {

inline Ps_BodyTag* Body(int tag) {
  return Ps_TagPointer<Ps_BodyTag>(tag);
}

inline ZILKDynamicArray<Ps_BodyTag*> Bodies(std::initializer_list<int> tags) {
  ZILKDynamicArray<Ps_BodyTag*> list;
  for (int tag : tags) list.Add(Ps_TagPointer<Ps_BodyTag>(tag));
  return list;
}

}  // namespace tag_pointers
