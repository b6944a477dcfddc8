// Ps_AttSuppressed: whether an entity is suppressed (one integer).
#pragma once

#include "util/attributes/ps_integerattrib.h"

class Ps_AttSuppressed : public Ps_IntegerAttrib<Ps_AttSuppressed> {
 private:
  friend class Ps_AttribSingleton<Ps_AttSuppressed>;
  Ps_AttSuppressed();
};
