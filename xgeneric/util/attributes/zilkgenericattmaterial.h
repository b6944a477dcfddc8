// ZILKGenericAttMaterial: "ZILATTRIB_MATERIAL_NAME", an entity's material as a Unicode text of
// any length.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class ZILKGenericAttMaterial : public Ps_AttribSingleton<ZILKGenericAttMaterial> {
 public:
  bool Set(int entity, const ZILKString& material);
  bool Get(int entity, ZILKString& material) const;

 private:
  friend class Ps_AttribSingleton<ZILKGenericAttMaterial>;
  ZILKGenericAttMaterial();
};
