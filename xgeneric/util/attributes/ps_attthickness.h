// Ps_AttThickness: the line thickness of an entity, as a whole number (field 0) and as a double
// (field 1), both in the entity's one thickness attribute.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttThickness : public Ps_AttribSingleton<Ps_AttThickness> {
 public:
  // Each Set writes its field into the entity's thickness attribute, made by the first of them,
  // so that both values can be held and a later Set overwrites its own field.
  bool Set(int entity, int thickness) const;
  bool Set(int entity, double thickness) const;
  // False, output unchanged, when the entity has no attribute or that field was never written.
  bool Get(int entity, int& thickness) const;
  bool Get(int entity, double& thickness) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttThickness>;
  Ps_AttThickness();
};
