// Ps_AttGroupType: the type of a kernel group (one integer).
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttGroupType : public Ps_IntegerAttrib<Ps_AttGroupType> {
 private:
  friend class Ps_AttribSingleton<Ps_AttGroupType>;
  Ps_AttGroupType();
};
