// The layers and layer filters that belong to the layer store.
#include "util/ps_ownedlayers.h"

#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {

// Deletes every object of the set and empties it.
template <class T>
void DeleteEach(ZILKHashList<T*>& objects) {
  objects.ResetCursor();
  T* object = nullptr;
  while (objects.GetNext(object)) delete object;
  objects.Clear();
}

}  // namespace

Ps_OwnedLayers::~Ps_OwnedLayers() {
  DeleteAll();
}

void Ps_OwnedLayers::Adopt(ZILKGenericLayer* layer) {
  if (layer != nullptr) layers_.Add(layer);
}

void Ps_OwnedLayers::Adopt(ZILKGenericLayerFilter* filter) {
  if (filter != nullptr) filters_.Add(filter);
}

bool Ps_OwnedLayers::Owns(const ZILKGenericLayer* layer) const {
  return layers_.Contains(const_cast<ZILKGenericLayer*>(layer));
}

bool Ps_OwnedLayers::Owns(const ZILKGenericLayerFilter* filter) const {
  return filters_.Contains(const_cast<ZILKGenericLayerFilter*>(filter));
}

void Ps_OwnedLayers::DeleteAll() {
  DeleteEach(filters_);
  DeleteEach(layers_);
}
