// ZILKGenericDocFeatureExporter: the document-feature exporter of a source "GENERIC" document. Of
// the document features the toolkit asks about it reports the layer filters of the layer store
// shared by all documents; local coordinate systems, selection sets and the current layer are not
// available, and groups, notes, parameters and featured part entities keep the toolkit's answers.
//
// Filters travel to and from the toolkit as untyped pointers. A pointer handed back is taken for a
// filter only when the store holds it: anything else (null, a filter the store does not list, a
// stale or made-up address) answers 0x1000001 and is never read. A filter accessor that fails (no
// name, no layer list, an index outside its layers, a null layer entry) answers 0x1000001 too, and
// no output is written on a failure.
#pragma once

#include "dravo/zilk_document_feature_exporter.h"
#include "dravo/zilk_identifier.h"
#include "gk/zilkmorph3d.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;
class ZILKGenericLayerFilter;

class ZILKGenericDocFeatureExporter : public ZILKDocumentFeatureExporter {
 public:
  // The document is not owned.
  explicit ZILKGenericDocFeatureExporter(Ps_DocumentTag* document);
  ZILKGenericDocFeatureExporter(const ZILKGenericDocFeatureExporter& other) = default;
  ZILKGenericDocFeatureExporter& operator=(const ZILKGenericDocFeatureExporter&) = delete;
  ~ZILKGenericDocFeatureExporter() override;

  const char* GetName() const override { return "ZILKGenericDocFeatureExporter"; }

  // Nothing to prepare: 2 on every call.
  [[nodiscard]] ZILPResult DoPreProcess() override;

  // Not available: 0x1000001, no output written.
  [[nodiscard]] ZILPResult GetNumberOfLocalCoordinateSystems(int& count) override;
  [[nodiscard]] ZILPResult GetLocalCoordinateSystemAt(int index, ZILKIdentifier& system) override;
  [[nodiscard]] ZILPResult GetMorphFromLocalCoordinateSystem(const ZILKIdentifier& system,
                                                             ZILKMorph3D& morph) override;
  [[nodiscard]] ZILPResult GetStateFromLocalCoordinateSystem(const ZILKIdentifier& system,
                                                             bool& active) override;
  [[nodiscard]] ZILPResult GetNumberOfSelectionSets(int& count) override;
  [[nodiscard]] ZILPResult GetIthSelectionSet(int index, ZILKIdentifier& set) override;
  [[nodiscard]] ZILPResult GetNoEntitiesForSelectionSet(const ZILKIdentifier& set,
                                                        int& count) override;
  [[nodiscard]] ZILPResult GetIthEntityFromSelectionSet(const ZILKIdentifier& set, int index,
                                                        ZILKIdentifier& entity) override;
  // Not available even when a layer is marked current: 0x1000001, no output written.
  [[nodiscard]] ZILPResult GetCurrentLayer(int& layer) override;

  // The number of filters in the store; 0x1000001 without a document.
  [[nodiscard]] ZILPResult GetNumberLayerFilters(int& count) override;
  // The store's filter at the index; 0x1000001 and a null filter without a document, for an
  // index outside the store (negative ones too) and for a null entry of the store.
  [[nodiscard]] ZILPResult GetIthLayerFilter(int index, void*& filter) override;
  // The filter's number of layers; the filter pointer itself is left as it is.
  [[nodiscard]] ZILPResult GetNumberOfLayersInLayerFilter(void*& filter, int& count) override;
  // The id of the filter's layer at the index.
  [[nodiscard]] ZILPResult GetIthLayerInLayerFilter(void* filter, int index, int& layer) override;
  [[nodiscard]] ZILPResult GetLayerFilterType(void* filter, ZILK_LayerFilterType& type) override;
  // A string made from the filter's wide name.
  [[nodiscard]] ZILPResult GetLayerFilterName(void* filter, ZILKString& name) override;
  [[nodiscard]] ZILPResult GetIsLayerFilterCurrent(void* filter, bool& current) override;

  Ps_DocumentTag* GetSourceDocument() const { return document_; }

 private:
  // The store's filter the pointer names; null when the store does not hold it.
  static const ZILKGenericLayerFilter* StoredFilter(const void* filter);

  Ps_DocumentTag* document_ = nullptr;
};
