// The alias attributes of topology: Ps_AttAlias "ATTRIB_XGENERIC_ALIAS" (narrow) and
// Ps_AttUnicodeAlias "ZILATTRIB_UNICODEALIAS" (Unicode, at most 1023 UTF-16 units). Both pass the
// name fix.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class Ps_AttAlias : public Ps_AttribSingleton<Ps_AttAlias> {
 public:
  // Writes the ASCII form of the alias (non-ASCII characters become '?', which the fix turns
  // into '_').
  bool Set(int entity, const ZILKString& alias);
  bool Get(int entity, ZILKString& alias) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttAlias>;
  Ps_AttAlias();
};

class Ps_AttUnicodeAlias : public Ps_AttribSingleton<Ps_AttUnicodeAlias> {
 public:
  // Writes the alias with its non-ASCII characters kept; false for one that does not fit.
  bool Set(int entity, const ZILKString& alias);
  bool Get(int entity, ZILKString& alias) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttUnicodeAlias>;
  Ps_AttUnicodeAlias();
};
