// ZILKGenericDocFeatureImporter: the document-level data of a source brought onto the bodies and
// assemblies the target document holds: the active coordinate system as the work coordinate
// system of each, the layer filters as filters of the layer store, and the notes as groups on the
// document's point body.
//
// The layers and filters made here pass to the layer store (Ps_DocumentTag::AddOwnedLayer,
// AddOwnedLayerFilter), which deletes each once at the session's last stop: the importer must not
// outlive the session that ran it.
#pragma once

#include "dravo/zilk_document_feature_exporter.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;
class ZILKAttributeExporter;
class ZILKGenericLayerFilter;
class ZILKGenericLayerImporter;

class ZILKGenericDocFeatureImporter : public ZILKDocumentFeatureImporter {
 public:
  using FilterList = ZILKDynamicArray<ZILKGenericLayerFilter*>;

  explicit ZILKGenericDocFeatureImporter(Ps_DocumentTag* document);
  ZILKGenericDocFeatureImporter(const ZILKGenericDocFeatureImporter&) = delete;
  ZILKGenericDocFeatureImporter& operator=(const ZILKGenericDocFeatureImporter&) = delete;
  ~ZILKGenericDocFeatureImporter() override;

  const char* GetName() const override { return "ZILKGenericDocFeatureImporter"; }

  // Runs the three steps; each reports its own result, which the import does not act on: a
  // document feature the source cannot give is left out, never the import. Always success.
  [[nodiscard]] ZILPResult DoImport(ZILKDocumentFeatureExporter* exporter) override;
  [[nodiscard]] ZILPResult DoPostProcess() override;

  // The active coordinate systems, in source order, as the work coordinate system of every body
  // and then every assembly; the origin is scaled by the translation's scale factor (1 without
  // a translation context). kNothingToImport when the source has none.
  [[nodiscard]] ZILPResult ImportCoordinateSystems(ZILKDocumentFeatureExporter* exporter);
  [[nodiscard]] ZILPResult ImportLayerFilters(ZILKDocumentFeatureExporter* exporter,
                                              ZILKAttributeExporter* attributes);
  // The notes as groups on the document's point body: the parameters as note attributes, group
  // type 9 and the note's name. kNothingToImport when the source has none.
  [[nodiscard]] ZILPResult ImportNotes(ZILKDocumentFeatureExporter* exporter);

  // A copy of the filters made by this importer (pointers owned by the layer store).
  [[nodiscard]] ZILPResult GetLayerFilters(FilterList& out) const;
  // Every filter of type 0 gets every layer with an id that the layer importer lists.
  [[nodiscard]] ZILPResult CompleteLayerFilters(ZILKGenericLayerImporter* layers);
  [[nodiscard]] static ZILPResult AddAllLayersToFilter(ZILKGenericLayerImporter* layers,
                                                       ZILKGenericLayerFilter* filter);
  // The first filter with the name; unnamed filters never match.
  [[nodiscard]] static ZILPResult FindLayerFilterByName(const FilterList& filters,
                                                        const ZILKString& name,
                                                        ZILKGenericLayerFilter*& filter);

 private:
  Ps_DocumentTag* Target() const;
  // A filter of the source as a new filter record (name, current flag, type); its type too.
  ZILKGenericLayerFilter* CreateLayerFilter(ZILKDocumentFeatureExporter* exporter, void* source,
                                            int& type) const;
  void AddListedLayers(ZILKDocumentFeatureExporter* exporter, void* source,
                       ZILKAttributeExporter* attributes, ZILKGenericLayerFilter* filter);
  // One note as one group; true when a group was made.
  bool ImportNote(ZILKDocumentFeatureExporter* exporter, const ZILKIdentifier& note);

  ZILKGenericLayerImporter* layerImporter;
  FilterList* layerFilters;
};
