// Registration and reading of the layer store by programs that load the connector.
#include "xgeneric/zilkgenericapi.h"

#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/ps_attpointer.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {

// Binds every entity the layer lists to it. A layer without an id binds nothing.
void BindLayerEntities(ZILKGenericLayer* layer) {
  int id = -1;
  int count = 0;
  if (layer->GetLayerId(id).IsFailure() || id < 0) return;
  if (layer->GetNumberOfEntities(count).IsFailure() || count == 0) return;
  const Ps_AttPointer& pointer = Ps_AttPointer::Instance();
  for (int i = 0; i < count; ++i) {
    int entity = 0;
    if (layer->GetEntityAt(i, entity).IsFailure()) continue;
    // An entity that cannot own the attribute simply stays unbound.
    static_cast<void>(pointer.Rebind(entity, layer));
  }
}

// A copy of the store's list in a new[] array, or count 0 and null for an empty list. The
// temporary document reads the store as every document does; it owns no kernel entity.
template <class T>
bool CopyStoreList(ZILKDynamicArray<T*>& (*list)(), int* count, T*** out) {
  if (count == nullptr || out == nullptr) return false;
  Ps_DocumentTag reader;
  reader.SetNativeDocumentCaptive(false);
  const ZILKDynamicArray<T*>& stored = list();
  *count = 0;
  *out = nullptr;
  const int n = stored.Count();
  if (n <= 0) return true;
  T** copy = new T*[n];
  for (int i = 0; i < n; ++i) copy[i] = stored[i];
  *count = n;
  *out = copy;
  return true;
}

}  // namespace

ZILKGenericApi& ZILKGenericApi::operator=(const ZILKGenericApi&) {
  return *this;
}

bool ZILKGenericApi::SetLayers(int count, ZILKGenericLayer** layers) {
  if (count < 1 || layers == nullptr) return false;
  // The layers registered before are dropped, not deleted: they are their callers' (or the
  // store's own, which it deletes when it is emptied).
  Ps_DocumentTag::GetLayers().Clear();
  Ps_DocumentTag::GetLayerAttMap()->Clear();
  for (int i = 0; i < count; ++i) {
    ZILKGenericLayer* const layer = layers[i];
    if (layer == nullptr) continue;
    Ps_DocumentTag::AddLayer(layer);
    BindLayerEntities(layer);
  }
  return true;
}

bool ZILKGenericApi::SetLayerFilters(int count, ZILKGenericLayerFilter** filters) {
  if (count < 1 || filters == nullptr) return false;
  Ps_DocumentTag::GetLayerFilters().Clear();
  for (int i = 0; i < count; ++i) Ps_DocumentTag::AddLayerFilter(filters[i]);
  return true;
}

bool ZILKGenericApi::GetLayers(int* count, ZILKGenericLayer*** layers) {
  return CopyStoreList(&Ps_DocumentTag::GetLayers, count, layers);
}

bool ZILKGenericApi::GetLayerFilters(int* count, ZILKGenericLayerFilter*** filters) {
  return CopyStoreList(&Ps_DocumentTag::GetLayerFilters, count, filters);
}
