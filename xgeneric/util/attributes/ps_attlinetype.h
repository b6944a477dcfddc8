// Ps_AttLineType: the line type of an entity as shown (one integer).
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttLineType : public Ps_IntegerAttrib<Ps_AttLineType> {
 private:
  friend class Ps_AttribSingleton<Ps_AttLineType>;
  Ps_AttLineType();
};
