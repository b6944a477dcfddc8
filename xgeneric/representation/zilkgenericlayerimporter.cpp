// The layer list of one import.
#include "representation/zilkgenericlayerimporter.h"

ZILKGenericLayerImporter::ZILKGenericLayerImporter() = default;
// Only the pointer is dropped: the map came from the caller through SetLayerAttMap and is not
// deleted here.
ZILKGenericLayerImporter::~ZILKGenericLayerImporter() { layerAttMap = nullptr; }

// ---- To be filled ------------------------------------------------------------------------------

bool ZILKGenericLayerImporter::SetLayers(const ZILKDynamicArray<ZILKGenericLayer*>& layers) {
  // The caller may pass this importer's own list; the address test then skips the assignment.
  if (&layers != &this->layers) this->layers = layers;
  return true;
}
bool ZILKGenericLayerImporter::SetLayerAttMap(LayerAttMap* map) {
  // A null map is accepted as well and replaces the earlier one.
  layerAttMap = map;
  return true;
}
