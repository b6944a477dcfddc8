// Ps_AttMockupSolid: the flag of a body that stands in as a mock-up solid.
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttMockupSolid : public Ps_IntegerAttrib<Ps_AttMockupSolid> {
 private:
  friend class Ps_AttribSingleton<Ps_AttMockupSolid>;
  Ps_AttMockupSolid();
};
