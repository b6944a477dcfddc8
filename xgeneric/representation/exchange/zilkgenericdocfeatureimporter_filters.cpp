// ZILKGenericDocFeatureImporter: the source's layer filters as filters of the layer store, with
// the layers they name.
#include <cwchar>

#include "representation/entities/zilkgenericlayerimporter.h"
#include "representation/exchange/zilkgenericdocfeatureimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {
using FilterType = ZILKGenericLayerFilter::ZILKGenericLayerFilterType;
// Both values are plain ints so that the type CreateLayerFilter hands back as an int and the one
// read from a filter compare with them directly.
constexpr int kListed = ZILKGenericLayerFilter::LayerFilterType_Listed;
constexpr int kAllLayers = ZILKGenericLayerFilter::LayerFilterType_AllLayers;
}  // namespace

ZILPResult ZILKGenericDocFeatureImporter::ImportLayerFilters(ZILKDocumentFeatureExporter* exporter,
                                                             ZILKAttributeExporter* attributes) {
  // Checked before the source is asked anything, so a refused call leaves the filter list and the
  // layer store as they were.
  if (exporter == nullptr || layerImporter == nullptr || layerFilters == nullptr) {
    return zilk_result::kFailure;
  }
  int count = 0;
  // A source that cannot count its filters is treated as one that has none, and the call still
  // ends in success.
  if (exporter->GetNumberLayerFilters(count).IsFailure()) count = 0;
  // The list may already hold filters of an earlier call, which the store has. Only those from
  // this index on are handed over below, since a filter handed over twice would be deleted twice.
  // With two filters held and three made here, `first` is 2 and indices 2 to 4 go to the store.
  const int first = layerFilters->Count();
  for (int i = 0; i < count; ++i) {
    void* source = nullptr;
    if (exporter->GetIthLayerFilter(i, source).IsFailure()) continue;
    int type = kListed;
    ZILKGenericLayerFilter* filter = CreateLayerFilter(exporter, source, type);
    // A filter of all layers is not asked for its list; CompleteLayerFilters fills it once the
    // loop is done.
    if (type != kAllLayers) AddListedLayers(exporter, source, attributes, filter);
    layerFilters->Add(filter);
  }
  // Must follow the loop, because AddListedLayers can bring in layers no entity had. If filter 0
  // takes all layers and filter 1 names a new layer 7, filling filter 0 at once would miss layer
  // 7. A failure here leaves a filter short of layers but does not stop the handover.
  [[maybe_unused]] const ZILPResult completed = CompleteLayerFilters(layerImporter);
  // The store lists the filters for the document and deletes them once, at the last stop.
  for (int i = first; i < layerFilters->Count(); ++i) {
    Ps_DocumentTag::AddOwnedLayerFilter((*layerFilters)[i]);
  }
  return zilk_result::kSuccess;
}

// The new filter belongs to nobody until ImportLayerFilters passes it to the store, so no path
// between the two may drop the pointer.
ZILKGenericLayerFilter* ZILKGenericDocFeatureImporter::CreateLayerFilter(
    ZILKDocumentFeatureExporter* exporter, void* source, int& type) const {
  auto* filter = new ZILKGenericLayerFilter();
  ZILKString name;
  // A missing or empty name is not set at all, and the filter is kept without one.
  if (exporter->GetLayerFilterName(source, name).IsSuccess() && !name.IsEmpty()) {
    [[maybe_unused]] const ZILPResult named = filter->SetName(name.GetWideChars());
  }
  // Flag and type are taken whatever the source answers: a question it cannot answer leaves
  // the starting value (not current, listed layers).
  bool current = false;
  [[maybe_unused]] const ZILPResult askedCurrent =
      exporter->GetIsLayerFilterCurrent(source, current);
  [[maybe_unused]] const ZILPResult setCurrent = filter->SetCurrent(current);
  ZILK_LayerFilterType sourceType = ZILK_LayerFilterType_Listed;
  [[maybe_unused]] const ZILPResult askedType = exporter->GetLayerFilterType(source, sourceType);
  // The number passes unchanged from the source's enumeration to the filter's, so the two must
  // agree in their values. Any value other than kAllLayers is handled as a listed filter.
  type = static_cast<int>(sourceType);
  [[maybe_unused]] const ZILPResult setType =
      filter->SetLayerFilterType(static_cast<FilterType>(sourceType));
  return filter;
}

void ZILKGenericDocFeatureImporter::AddListedLayers(ZILKDocumentFeatureExporter* exporter,
                                                    void* source, ZILKAttributeExporter* attributes,
                                                    ZILKGenericLayerFilter* filter) {
  int count = 0;
  // The filter stays in the import without layers when the source cannot count them.
  if (exporter->GetNumberOfLayersInLayerFilter(source, count).IsFailure()) return;
  for (int j = 0; j < count; ++j) {
    int number = -1;
    if (exporter->GetIthLayerInLayerFilter(source, j, number).IsFailure()) continue;
    ZILKGenericLayer* layer = nullptr;
    // A layer already known under the number is shared, so the filter points at the same object
    // the importer holds and no second layer is made for it.
    if (layerImporter->FindLayer(number, layer).IsFailure() || layer == nullptr) {
      // A layer no entity brought: made here and handed to the store, which deletes it.
      layer = new ZILKGenericLayer();
      // Ownership moves only on success. After a failure the layer is still this method's to
      // delete, and it must not reach the filter.
      if (layerImporter->AddLayerForFilter(layer, number, attributes).IsFailure()) {
        delete layer;
        continue;
      }
    }
    [[maybe_unused]] const ZILPResult added = filter->AddLayer(layer);
  }
}

// Walks the whole list, filters of earlier calls included. The result is that of the last filter
// filled, or success when no filter takes all layers.
ZILPResult ZILKGenericDocFeatureImporter::CompleteLayerFilters(ZILKGenericLayerImporter* layers) {
  if (layerFilters == nullptr) return zilk_result::kFailure;
  ZILPResult result = zilk_result::kSuccess;
  for (int i = 0; i < layerFilters->Count(); ++i) {
    ZILKGenericLayerFilter* filter = (*layerFilters)[i];
    FilterType type = ZILKGenericLayerFilter::LayerFilterType_Listed;
    // A filter whose type cannot be read is passed over like a listed one.
    if (filter == nullptr || filter->GetLayerFilterType(type).IsFailure() || type != kAllLayers) {
      continue;
    }
    result = AddAllLayersToFilter(layers, filter);
  }
  return result;
}

// Only layers with an id: GetLayerAt refuses those still at -1.
ZILPResult ZILKGenericDocFeatureImporter::AddAllLayersToFilter(ZILKGenericLayerImporter* layers,
                                                               ZILKGenericLayerFilter* filter) {
  if (layers == nullptr || filter == nullptr) return zilk_result::kFailure;
  int count = 0;
  // This result is returned only when there is no layer to visit; otherwise each GetLayerAt
  // replaces it. With ids 3 and -1, layer 3 is added and the refusal of the second is what the
  // caller gets.
  ZILPResult result = layers->GetNumberOfLayers(count);
  for (int i = 0; i < count; ++i) {
    ZILKGenericLayer* layer = nullptr;
    result = layers->GetLayerAt(i, layer);
    if (result.IsSuccess() && layer != nullptr) {
      [[maybe_unused]] const ZILPResult added = filter->AddLayer(layer);
    }
  }
  return result;
}

ZILPResult ZILKGenericDocFeatureImporter::GetLayerFilters(FilterList& out) const {
  if (layerFilters == nullptr) return zilk_result::kFailure;
  out = *layerFilters;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureImporter::FindLayerFilterByName(const FilterList& filters,
                                                                const ZILKString& name,
                                                                ZILKGenericLayerFilter*& filter) {
  // Cleared first, so a failed search leaves null and not the caller's old pointer.
  filter = nullptr;
  for (int i = 0; i < filters.Count(); ++i) {
    wchar_t* own = nullptr;
    if (filters[i] == nullptr || filters[i]->GetName(own).IsFailure() || own == nullptr) continue;
    // The comparison is exact, case included, and list order decides between filters of the same
    // name.
    if (std::wcscmp(own, name.GetWideChars()) == 0) {
      filter = filters[i];
      return zilk_result::kSuccess;
    }
  }
  return zilk_result::kFailure;
}
