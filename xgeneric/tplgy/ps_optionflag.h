// Reading a boolean connector option: an option that is not registered, or that does not hold a
// boolean, counts as not set.
#pragma once

#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"

inline bool Ps_OptionFlag(const Gk_Option* option) {
  bool value = false;
  return option != nullptr && option->GetValue(value).IsSuccess() && value;
}

// The option fetched by its key from the option document.
inline bool Ps_OptionFlag(const wchar_t* key) {
  return Ps_OptionFlag(Gk_OptionDoc::fetchOption(key));
}
