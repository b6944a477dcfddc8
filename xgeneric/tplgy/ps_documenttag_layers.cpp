// The document's layer store: the lists of layers and layer filters, the layer map, and the
// objects the store owns.
#include "tplgy/ps_documenttag.h"

ZILKDynamicArray<ZILKGenericLayer*>& Ps_DocumentTag::GetLayers() {
  return s_layers;
}

ZILKDynamicArray<ZILKGenericLayerFilter*>& Ps_DocumentTag::GetLayerFilters() {
  return s_layerFilters;
}

ZILKHashMap<ZILKGenericLayer*, bool>* Ps_DocumentTag::GetLayerAttMap() {
  return &s_layerAttMap;
}

void Ps_DocumentTag::AddOwnedLayer(ZILKGenericLayer* layer) {
  if (layer == nullptr) return;
  s_ownedLayers.Adopt(layer);
  s_layers.Add(layer);
}

void Ps_DocumentTag::AddOwnedLayerFilter(ZILKGenericLayerFilter* filter) {
  if (filter == nullptr) return;
  s_ownedLayers.Adopt(filter);
  s_layerFilters.Add(filter);
}

void Ps_DocumentTag::ClearLayerStore(bool resetMapAlways) {
  // The pointers go first, so that no list or map entry outlives its object.
  s_layers.Clear();
  s_layerFilters.Clear();
  if (resetMapAlways || s_layerAttMap.Count() > 0) s_layerAttMap.Clear();
  s_ownedLayers.DeleteAll();
}

int Ps_DocumentTag::GetNumberOfOwnedLayers() {
  return s_ownedLayers.NumberOfLayers();
}
