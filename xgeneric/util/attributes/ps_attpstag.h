// Ps_AttPsTag: the attribute singleton of "ZILATTRIB_TAG", the definition whose attributes hold
// kernel tags.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttPsTag : public Ps_AttribSingleton<Ps_AttPsTag> {
 public:
  // Records the tag on the entity in an attribute of its own (the definition allows several per
  // entity).
  bool Set(int entity, int tag) const;
  // The first value of the entity's first tag attribute; false, tag unchanged, when there is none.
  bool Get(int entity, int& tag) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttPsTag>;
  Ps_AttPsTag();
};
