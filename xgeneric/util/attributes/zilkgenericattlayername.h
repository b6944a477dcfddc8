// The layer-name attributes: ZILKGenericAttLayerName "ATTRIB_XGENERIC_LAYER_NAME" (UTF-8) and
// ZILKGenericAttLayerUnicodeName "ZILATTRIB_LAYER_UNICODENAME" (Unicode, at most 1023 UTF-16
// units). Their singletons live for the whole process and follow the kernel session.
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_string.h"

class ZILKGenericAttLayerName : public Ps_SessionAttribSingleton<ZILKGenericAttLayerName> {
 public:
  bool Set(int entity, const ZILKString& name);
  bool Get(int entity, ZILKString& name) const;

 private:
  friend class Ps_SessionAttribSingleton<ZILKGenericAttLayerName>;
  ZILKGenericAttLayerName();
};

class ZILKGenericAttLayerUnicodeName
    : public Ps_SessionAttribSingleton<ZILKGenericAttLayerUnicodeName> {
 public:
  bool Set(int entity, const ZILKString& name);
  bool Get(int entity, ZILKString& name) const;

 private:
  friend class Ps_SessionAttribSingleton<ZILKGenericAttLayerUnicodeName>;
  ZILKGenericAttLayerUnicodeName();
};
