// Ps_OwnedLayers: the layers and layer filters that the connector made itself and handed to the
// layer store, which deletes them when it is emptied.
#pragma once

#include "zilkbase/zilk_hashlist.h"

class ZILKGenericLayer;
class ZILKGenericLayerFilter;

// Each object is held once, however often it is adopted, so that it is deleted exactly once.
// Whatever is still held when the owner goes is deleted then.
class Ps_OwnedLayers {
 public:
  Ps_OwnedLayers() = default;
  Ps_OwnedLayers(const Ps_OwnedLayers&) = delete;
  Ps_OwnedLayers& operator=(const Ps_OwnedLayers&) = delete;
  ~Ps_OwnedLayers();

  // Takes the object made with new; a null pointer is ignored.
  void Adopt(ZILKGenericLayer* layer);
  void Adopt(ZILKGenericLayerFilter* filter);
  bool Owns(const ZILKGenericLayer* layer) const;
  bool Owns(const ZILKGenericLayerFilter* filter) const;
  int NumberOfLayers() const { return layers_.Count(); }
  int NumberOfFilters() const { return filters_.Count(); }

  // Deletes the filters, then the layers (a filter may list layers, never the other way round),
  // and holds nothing afterwards.
  void DeleteAll();

 private:
  ZILKHashList<ZILKGenericLayer*> layers_;
  ZILKHashList<ZILKGenericLayerFilter*> filters_;
};
