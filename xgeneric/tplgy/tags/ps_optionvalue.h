// Ps_OptionIsOn: the value of a boolean option of the session, false for an option that is not
// registered (or not boolean).
#pragma once

#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"

inline bool Ps_OptionIsOn(const Gk_Option* option) {
  bool on = false;
  if (option == nullptr || option->GetValue(on).IsFailure()) return false;
  return on;
}

inline bool Ps_OptionIsOn(const wchar_t* key) {
  return Ps_OptionIsOn(Gk_OptionDoc::fetchOption(key));
}
