// Ps_CurveOption: reads a connector option for the geometry translators, with the option's
// documented default standing in when the options are not registered (no session started).
#pragma once

#include "gk/gk_option.h"
#include "util/ps_optiondoc.h"

inline bool Ps_CurveOption(const Gk_Option* option, bool fallback) {
  bool value = fallback;
  if (option != nullptr && option->GetValue(value).IsFailure()) value = fallback;
  return value;
}

// "/XGeneric/AbsolutelyNoHealing": every geometry repair yields to it.
inline bool Ps_NoHealing() {
  return Ps_CurveOption(Ps_OptionDoc::AbsolutelyNoHealing, false);
}
