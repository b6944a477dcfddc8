// ZILKGenericLayerUtil: layers built from the layer numbers that kernel bodies and their faces,
// edges and vertices carry.
#pragma once

#include "xgeneric/xgeneric_export.h"

class XGENERIC_API ZILKGenericLayerUtil {
 public:
  ZILKGenericLayerUtil() = default;
  ZILKGenericLayerUtil(const ZILKGenericLayerUtil&) = default;
  // There is nothing to copy.
  ZILKGenericLayerUtil& operator=(const ZILKGenericLayerUtil& other);

  // Appends to the layer store one layer per layer number met on the given bodies and the bodies
  // of the given assemblies (other entities are ignored), listing the entities on it; the layers
  // made belong to the store. keep says whether the layer numbers stay on the entities (null:
  // the option "/XGeneric/TransferAttribute"). The entities stay in the kernel session. A null
  // count or tag array does nothing.
  static void CreateLayers(const int* count, int*& tags, const bool* keep);
  static void CreateLayers(const int* count, int* const* tags, const bool* keep);
};
