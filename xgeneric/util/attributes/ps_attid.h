// The identifier attributes: Ps_AttId "ATTRIB_XGENERIC_ID" (narrow) and Ps_AttUniCodeId
// "ZILATTRIB_UNICODEID" (Unicode, at most 1023 UTF-16 units). An entity may carry several; Get
// reads the first.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class Ps_AttId : public Ps_AttribSingleton<Ps_AttId> {
 public:
  bool Set(int entity, const ZILKString& id);
  bool Get(int entity, ZILKString& id) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttId>;
  Ps_AttId();
};

class Ps_AttUniCodeId : public Ps_AttribSingleton<Ps_AttUniCodeId> {
 public:
  bool Set(int entity, const ZILKString& id);
  bool Get(int entity, ZILKString& id) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttUniCodeId>;
  Ps_AttUniCodeId();
};
