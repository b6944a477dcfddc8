// Gk_OptionDoc: the process-wide registry of named options. Options live as long as the process;
// the pointers it hands out stay valid.
#pragma once

#include <string>
#include <vector>

#include "gk/gk_export.h"
#include "gk/gk_option.h"
#include "gk/gk_string.h"

class GK_API Gk_OptionDoc {
 public:
  // Registers an option under key with its default and answers it. A key registered again
  // answers the option already there, keeping its current value (a second session start does not
  // undo what the user set); when the type differs the answer is null. A null or empty key
  // answers null.
  static Gk_Option* addOption(const wchar_t* key, bool value, const wchar_t* description = nullptr);
  static Gk_Option* addOption(const wchar_t* key, int value, const wchar_t* description = nullptr);
  static Gk_Option* addOption(const wchar_t* key, double value,
                              const wchar_t* description = nullptr);

  // The option registered under key, or null.
  static Gk_Option* fetchOption(const wchar_t* key);
  static Gk_Option* fetchOption(const std::wstring& key) { return fetchOption(key.c_str()); }
  static Gk_Option* fetchOption(const Gk_String& key) { return fetchOption(key.toWide()); }
  // The options under a path, in registration order: the key equals prefix or starts with prefix
  // followed by '/' ("/XGeneric" holds "/XGeneric/SewBody" but not "/XGenericOld" nor
  // "TranslateAssemblyFeatures"). A prefix that ends in '/' matches the keys that start with it.
  static std::vector<Gk_Option*> fetchOptions(const wchar_t* prefix);
  static std::vector<Gk_Option*> fetchOptions(const Gk_String& prefix) {
    return fetchOptions(prefix.toWide().c_str());
  }

  static int count();
};
