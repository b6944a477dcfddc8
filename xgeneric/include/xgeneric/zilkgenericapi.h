// ZILKGenericApi: how a program that loads the connector hands it layers and layer filters before
// a translation, and reads back the layers and filters the connector knows.
//
// The store keeps pointers only. Objects a caller registers stay the caller's, who keeps them
// alive while they are registered; the store and the kernel entities point at them. What the
// getters hand out are the store's own objects, not copies: the caller frees only the array.
#pragma once

#include "xgeneric/xgeneric_export.h"

class ZILKGenericLayer;
class ZILKGenericLayerFilter;

class XGENERIC_API ZILKGenericApi {
 public:
  ZILKGenericApi() = default;
  ZILKGenericApi(const ZILKGenericApi&) = default;
  // There is nothing to copy.
  ZILKGenericApi& operator=(const ZILKGenericApi& other);

  // Replaces the registered layers by the count given (null entries skipped) and forgets which
  // layers were already filled. Each layer with an id >= 0 binds the entities it lists to
  // itself; an entity bound earlier is bound again to the new layer. A layer with id -1 is
  // registered but binds nothing. False, with the store untouched, for a count below 1 or a null
  // array.
  static bool SetLayers(int count, ZILKGenericLayer** layers);
  // Replaces the registered filters by the count given, null entries included. False, with the
  // store untouched, for a count below 1 or a null array.
  static bool SetLayerFilters(int count, ZILKGenericLayerFilter** filters);

  // The store's layers (filters) in order, in a new[] array the caller frees with delete[]; an
  // empty store gives count 0 and a null array. False for a null out pointer.
  static bool GetLayers(int* count, ZILKGenericLayer*** layers);
  static bool GetLayerFilters(int* count, ZILKGenericLayerFilter*** filters);
};
