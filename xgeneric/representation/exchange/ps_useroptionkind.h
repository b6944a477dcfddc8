// The kind of value a user option takes when the connector passes it on to a registered option.
#pragma once

#include <string>

#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"

// The kinds of value a user option takes; XGenericUserOptionKind answers them by these values.
enum class Ps_UserOptionKind : int {
  kUnknown = 0,  // no option goes by the name
  kBool = 1,     // true or false
  kInteger = 2,  // a whole number
  kNumber = 3,   // a number, whole or not (read as a real)
  kAny = 4,      // any value: kept as given
};

// The kind of the registered option a user option's value goes to (`internal`, a
// key of the registry or a name below "/XGeneric/", as the representations' SetOption reads it):
// any value when none is registered (the representation keeps it as given).
inline Ps_UserOptionKind Ps_RegisteredOptionKind(const wchar_t* internal) {
  std::wstring key = internal;
  if (key.empty() || key[0] != L'/') key = L"/XGeneric/" + key;
  const Gk_Option* option = Gk_OptionDoc::fetchOption(key.c_str());
  if (option == nullptr) return Ps_UserOptionKind::kAny;
  switch (option->GetType()) {
    case Gk_Option::Type::kBool:
      return Ps_UserOptionKind::kBool;
    case Gk_Option::Type::kInt:
      return Ps_UserOptionKind::kInteger;
    case Gk_Option::Type::kDouble:
      return Ps_UserOptionKind::kNumber;
  }
  return Ps_UserOptionKind::kAny;
}
