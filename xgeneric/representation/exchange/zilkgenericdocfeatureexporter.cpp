// The document-feature exporter: layer filters from the layer store, the other features refused.
#include "representation/exchange/zilkgenericdocfeatureexporter.h"

#include "ProtectedInterfaces/xgeneric_results.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {
// Every getter for a feature this exporter does not offer returns this one constant. It equals the
// kFailure that the layer filter getters return directly, so a caller cannot tell a refused
// feature from a failed filter lookup by the result alone.
constexpr uint32_t kNotAvailable = zilk_result::kFailure;
}  // namespace

// The pointer goes to the base class and is also kept here, where the filter getters only test it
// for null; the filters themselves come from static calls on Ps_DocumentTag.
ZILKGenericDocFeatureExporter::ZILKGenericDocFeatureExporter(Ps_DocumentTag* document)
    : ZILKDocumentFeatureExporter(document), document_(document) {}

ZILKGenericDocFeatureExporter::~ZILKGenericDocFeatureExporter() = default;

ZILPResult ZILKGenericDocFeatureExporter::DoPreProcess() {
  // No state is set up here, so no getter depends on this call having come first.
  return xgeneric_result::kNothingToCheck;
}

// The count must stay unwritten: ZILKGenericDocFeatureImporter starts its own at 0 and tests the
// count rather than the result, so an untouched 0 ends its coordinate system step with
// kNothingToImport.
ZILPResult ZILKGenericDocFeatureExporter::GetNumberOfLocalCoordinateSystems(int&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetLocalCoordinateSystemAt(int, ZILKIdentifier&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetMorphFromLocalCoordinateSystem(const ZILKIdentifier&,
                                                                            ZILKMorph3D&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetStateFromLocalCoordinateSystem(const ZILKIdentifier&,
                                                                            bool&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetNumberOfSelectionSets(int&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetIthSelectionSet(int, ZILKIdentifier&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetNoEntitiesForSelectionSet(const ZILKIdentifier&,
                                                                       int&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetIthEntityFromSelectionSet(const ZILKIdentifier&, int,
                                                                       ZILKIdentifier&) {
  return kNotAvailable;
}
ZILPResult ZILKGenericDocFeatureExporter::GetCurrentLayer(int&) {
  return kNotAvailable;
}

ZILPResult ZILKGenericDocFeatureExporter::GetNumberLayerFilters(int& count) {
  if (document_ == nullptr) return zilk_result::kFailure;
  count = Ps_DocumentTag::GetNumberOfLayerFilters();
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureExporter::GetIthLayerFilter(int index, void*& filter) {
  // Cleared before the first check, so both failure returns below leave the caller with null
  // instead of an old pointer.
  filter = nullptr;
  if (document_ == nullptr) return zilk_result::kFailure;
  // The index is passed on unchecked; a null answer is what marks it as unusable.
  ZILKGenericLayerFilter* stored = Ps_DocumentTag::GetLayerFilterAt(index);
  if (stored == nullptr) return zilk_result::kFailure;
  // The untyped address is taken from a ZILKGenericLayerFilter pointer, the same type StoredFilter
  // converts for its comparison. Handing out a pointer to a base class could change the address
  // and break that match.
  filter = stored;
  return zilk_result::kSuccess;
}

// The pointer is compared with the store's entries before anything is read through it, so a
// pointer the store never handed out is not dereferenced.
const ZILKGenericLayerFilter* ZILKGenericDocFeatureExporter::StoredFilter(const void* filter) {
  if (filter == nullptr) return nullptr;
  const int count = Ps_DocumentTag::GetNumberOfLayerFilters();
  // A linear search, repeated by each accessor that is given a filter. With three filters stored,
  // a pointer to the last matches at i = 2, while an unknown one runs through all three and gives
  // null.
  for (int i = 0; i < count; ++i) {
    const ZILKGenericLayerFilter* stored = Ps_DocumentTag::GetLayerFilterAt(i);
    // Returns the store's typed pointer, so the caller's untyped one is never cast back.
    if (stored != nullptr && static_cast<const void*>(stored) == filter) return stored;
  }
  return nullptr;
}

ZILPResult ZILKGenericDocFeatureExporter::GetNumberOfLayersInLayerFilter(void*& filter,
                                                                         int& count) {
  const ZILKGenericLayerFilter* stored = StoredFilter(filter);
  if (stored == nullptr) return zilk_result::kFailure;
  // Read into a local first, so an accessor that fails after writing cannot alter the caller's
  // count. The getters below do the same.
  int layers = 0;
  if (stored->GetNumLayers(layers).IsFailure()) return zilk_result::kFailure;
  count = layers;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureExporter::GetIthLayerInLayerFilter(void* filter, int index,
                                                                   int& layer) {
  const ZILKGenericLayerFilter* stored = StoredFilter(filter);
  if (stored == nullptr) return zilk_result::kFailure;
  ZILKGenericLayer* entry = nullptr;
  // Success with a null entry must count as failure too, because the entry is dereferenced next.
  if (stored->GetLayerAt(index, entry).IsFailure() || entry == nullptr) {
    return zilk_result::kFailure;
  }
  int id = 0;
  if (entry->GetLayerId(id).IsFailure()) return zilk_result::kFailure;
  // The result is the layer's id, not its position: if a filter lists layers 10 and 20, index 1
  // gives 20.
  layer = id;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureExporter::GetLayerFilterType(void* filter,
                                                             ZILK_LayerFilterType& type) {
  const ZILKGenericLayerFilter* stored = StoredFilter(filter);
  if (stored == nullptr) return zilk_result::kFailure;
  ZILKGenericLayerFilter::ZILKGenericLayerFilterType value =
      ZILKGenericLayerFilter::LayerFilterType_Listed;
  if (stored->GetLayerFilterType(value).IsFailure()) return zilk_result::kFailure;
  // The value is carried over by number, so the two enumerations have to stay numerically aligned.
  type = static_cast<ZILK_LayerFilterType>(value);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureExporter::GetLayerFilterName(void* filter, ZILKString& name) {
  const ZILKGenericLayerFilter* stored = StoredFilter(filter);
  if (stored == nullptr) return zilk_result::kFailure;
  wchar_t* own = nullptr;
  // A null name is refused before a string is built from it.
  if (stored->GetName(own).IsFailure() || own == nullptr) return zilk_result::kFailure;
  name = ZILKString(own);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericDocFeatureExporter::GetIsLayerFilterCurrent(void* filter, bool& current) {
  const ZILKGenericLayerFilter* stored = StoredFilter(filter);
  if (stored == nullptr) return zilk_result::kFailure;
  bool flag = false;
  if (stored->IsCurrent(flag).IsFailure()) return zilk_result::kFailure;
  current = flag;
  return zilk_result::kSuccess;
}
