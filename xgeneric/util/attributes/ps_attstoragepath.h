// Ps_AttStoragePath: "UnicodeStoragePath", the file an assembly component was stored in, as a
// Unicode text of any length.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class Ps_AttStoragePath : public Ps_AttribSingleton<Ps_AttStoragePath> {
 public:
  bool Set(int entity, const ZILKString& path);
  bool Get(int entity, ZILKString& path) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttStoragePath>;
  Ps_AttStoragePath();
};
