// Ps_AttPick: whether an entity can be picked in a viewer (one integer).
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttPick : public Ps_IntegerAttrib<Ps_AttPick> {
 private:
  friend class Ps_AttribSingleton<Ps_AttPick>;
  Ps_AttPick();
};
