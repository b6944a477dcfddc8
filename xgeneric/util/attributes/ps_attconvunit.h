// Ps_AttConvUnit: the unit conversion factor recorded on an assembly, a body, an instance or a
// vertex.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttConvUnit : public Ps_AttribSingleton<Ps_AttConvUnit> {
 public:
  // A new factor attribute on the entity; false when it cannot own one or already has one.
  bool Set(int entity, double factor) const;
  // The entity's factor; false with the factor 1.0 when none can be read.
  bool Get(int entity, double& factor) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttConvUnit>;
  Ps_AttConvUnit();
};
