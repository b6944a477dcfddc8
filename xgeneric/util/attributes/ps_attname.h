// The name attributes: Ps_AttName, the kernel's own narrow name "ATTRIB_XGENERIC_NAME" (looked up,
// never registered), and ZILKGenericAttUnicodeName, its Unicode twin "ZILATTRIB_UNICODENAME".
// Both keep one name per entity: a second Set overwrites the first.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class Ps_AttName : public Ps_AttribSingleton<Ps_AttName> {
 public:
  // Writes the name (after the name fix) as UTF-8; an empty name leaves the attribute without a
  // text and answers whether there is one.
  bool Set(int entity, const ZILKString& name);
  // Hands out the kernel's text, which the caller releases with ZILKMILMemoryRelease.
  bool Get(int entity, char*& name) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttName>;
  Ps_AttName();
};

class ZILKGenericAttUnicodeName : public Ps_AttribSingleton<ZILKGenericAttUnicodeName> {
 public:
  bool Set(int entity, const ZILKString& name);
  bool Get(int entity, ZILKString& name) const;
  // Hands out the kernel's UTF-16 text, which the caller releases with ZILKMILMemoryRelease.
  bool Get(int entity, char16_t*& name) const;

 private:
  friend class Ps_AttribSingleton<ZILKGenericAttUnicodeName>;
  ZILKGenericAttUnicodeName();
};
