// Ps_AttColor: the colour of an entity (red, green, blue as three doubles), under the definition
// the kernel session brings with it. The connector never registers that definition: while the
// kernel does not know it, every Set and Get fails.
#pragma once

#include "util/attributes/ps_attribsingleton.h"

class Ps_AttColor : public Ps_AttribSingleton<Ps_AttColor> {
 public:
  // Writes the colour; a second Set on the entity overwrites its colour.
  bool Set(int entity, const double rgb[3]) const;
  // True only when the entity's colour holds exactly three values; else rgb is left as it was.
  bool Get(int entity, double rgb[3]) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttColor>;
  Ps_AttColor();
};
