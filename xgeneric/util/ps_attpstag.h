// Ps_AttPsTag: the attribute singleton of "ZILATTRIB_TAG", the definition whose attributes hold
// kernel tags.
#pragma once

#include "util/ps_attribsingleton.h"

class Ps_AttPsTag : public Ps_AttribSingleton<Ps_AttPsTag> {
 private:
  friend class Ps_AttribSingleton<Ps_AttPsTag>;
  Ps_AttPsTag();
};
