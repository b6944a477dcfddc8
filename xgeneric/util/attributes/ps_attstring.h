// The string attributes whose definition name the caller chooses: Ps_AttString (narrow) and
// Ps_AttUnicodeString (Unicode, at most 1023 UTF-16 units). The name given to the first Instance
// after a Clear binds the singleton; later names are ignored.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class Ps_AttString : public Ps_AttribSingleton<Ps_AttString> {
 public:
  // The definition is looked up and registered under the ASCII form of the name.
  static Ps_AttString& Instance(const ZILKString& definitionName);
  bool Set(int entity, const ZILKString& text);
  bool Get(int entity, ZILKString& text) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttString>;
  explicit Ps_AttString(const char* definitionName);
};

class Ps_AttUnicodeString : public Ps_AttribSingleton<Ps_AttUnicodeString> {
 public:
  static Ps_AttUnicodeString& Instance(const ZILKString& definitionName);
  bool Set(int entity, const ZILKString& text);
  // False, and nothing read, for a null output.
  bool Get(int entity, ZILKString* text) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttUnicodeString>;
  explicit Ps_AttUnicodeString(const char* definitionName);
};
