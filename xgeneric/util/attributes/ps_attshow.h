// Ps_AttShow: whether an entity is shown or hidden (one integer).
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttShow : public Ps_IntegerAttrib<Ps_AttShow> {
 private:
  friend class Ps_AttribSingleton<Ps_AttShow>;
  Ps_AttShow();
};
