// ZILKGenericAttPartDefinition: "ATTRIB_XGENERIC_PART_DEFINITION"; the text "true" marks the
// assembly that groups a document's free parts.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class ZILKGenericAttPartDefinition : public Ps_AttribSingleton<ZILKGenericAttPartDefinition> {
 public:
  bool Set(int entity, const ZILKString& text);
  bool Get(int entity, ZILKString& text) const;

 private:
  friend class Ps_AttribSingleton<ZILKGenericAttPartDefinition>;
  ZILKGenericAttPartDefinition();
};
