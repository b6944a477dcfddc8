// The document's layer store: the lists of layers and layer filters, the layer map, and the
// objects the store owns.
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericlayer.h"

// Keeps layers and layer filters in static lists shared by every document, so the calls need no
// document object. Lists hold plain pointers; only the objects that came through the AddOwned
// calls are also handed to the owning store. ClearLayerStore empties both lists and the map, then
// has that store delete its objects.
ZILKDynamicArray<ZILKGenericLayer*>& Ps_DocumentTag::GetLayers() {
  return s_layers;
}

ZILKDynamicArray<ZILKGenericLayerFilter*>& Ps_DocumentTag::GetLayerFilters() {
  return s_layerFilters;
}

ZILKHashMap<ZILKGenericLayer*, bool>* Ps_DocumentTag::GetLayerAttMap() {
  return &s_layerAttMap;
}

int Ps_DocumentTag::GetNumberOfLayers() {
  return s_layers.Count();
}

int Ps_DocumentTag::GetNumberOfLayerFilters() {
  return s_layerFilters.Count();
}

// Null means an index out of range (with 3 layers, -1 or 3) or an empty slot.
ZILKGenericLayer* Ps_DocumentTag::GetLayerAt(int index) {
  return index >= 0 && index < s_layers.Count() ? s_layers[index] : nullptr;
}

ZILKGenericLayerFilter* Ps_DocumentTag::GetLayerFilterAt(int index) {
  return index >= 0 && index < s_layerFilters.Count() ? s_layerFilters[index] : nullptr;
}

// Lists the layer without adopting it, so ClearLayerStore forgets the pointer and leaves the
// object to its owner. Null is accepted and takes up a slot.
bool Ps_DocumentTag::AddLayer(ZILKGenericLayer* layer) {
  s_layers.Add(layer);
  return true;
}

bool Ps_DocumentTag::AddLayerFilter(ZILKGenericLayerFilter* filter) {
  s_layerFilters.Add(filter);
  return true;
}

ZILPResult Ps_DocumentTag::GetLayerById(int id, ZILKGenericLayer*& layer) {
  layer = nullptr;
  for (ZILKGenericLayer* candidate : s_layers) {
    if (candidate == nullptr) continue;
    int candidateId = -1;
    // With duplicate ids the earliest listed layer wins.
    if (candidate->GetLayerId(candidateId).IsFailure() || candidateId != id) continue;
    layer = candidate;
    return ZILPResult();
  }
  return ZILPResult(zilk_result::kFailure);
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
  // Pointers to owned layers obtained earlier dangle from here on.
  s_ownedLayers.DeleteAll();
}

int Ps_DocumentTag::GetNumberOfOwnedLayers() {
  return s_ownedLayers.NumberOfLayers();
}
