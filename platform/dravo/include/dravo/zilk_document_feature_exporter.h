// ZILKDocumentFeatureExporter and ZILKDocumentFeatureImporter: document-level data beside the
// geometry: local coordinate systems, selection sets, layer filters, the current layer, groups,
// notes with parameters, and featured part entities.
//
// Layer filters are passed as untyped pointers that only their exporter interprets. The base
// exporter has none of these (counts 0, every index outside with kFailure, single answers
// kNotImplemented).
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_identifier.h"
#include "dravo/zilk_import_representation.h"
#include "gk/zilkmorph3d.h"
#include "zilkbase/zilk_string.h"

// How a layer filter chooses its layers.
enum ZILK_LayerFilterType {
  ZILK_LayerFilterType_AllLayers = 0,  // every layer of the document
  ZILK_LayerFilterType_Excluded = 1,   // every layer but the listed ones
  ZILK_LayerFilterType_Listed = 2,     // the listed layers
};

class DRAVO_API ZILKDocumentFeatureExporter : public ZILKExportRepresentation {
 public:
  explicit ZILKDocumentFeatureExporter(ZILKDocument* document)
      : ZILKExportRepresentation(document) {}

  // "DocumentFeature".
  const ZILKRepType& GetType() const override;

  [[nodiscard]] virtual ZILPResult GetNumberOfLocalCoordinateSystems(int& count);
  [[nodiscard]] virtual ZILPResult GetLocalCoordinateSystemAt(int index, ZILKIdentifier& system);
  [[nodiscard]] virtual ZILPResult GetMorphFromLocalCoordinateSystem(const ZILKIdentifier& system,
                                                                     ZILKMorph3D& morph);
  [[nodiscard]] virtual ZILPResult GetStateFromLocalCoordinateSystem(const ZILKIdentifier& system,
                                                                     bool& active);

  [[nodiscard]] virtual ZILPResult GetNumberOfSelectionSets(int& count);
  [[nodiscard]] virtual ZILPResult GetIthSelectionSet(int index, ZILKIdentifier& set);
  [[nodiscard]] virtual ZILPResult GetSelectionSetState(const ZILKIdentifier& set, bool& active);
  [[nodiscard]] virtual ZILPResult GetNoEntitiesForSelectionSet(const ZILKIdentifier& set,
                                                                int& count);
  [[nodiscard]] virtual ZILPResult GetIthEntityFromSelectionSet(const ZILKIdentifier& set,
                                                                int index, ZILKIdentifier& entity);

  [[nodiscard]] virtual ZILPResult GetNumberLayerFilters(int& count);
  [[nodiscard]] virtual ZILPResult GetIthLayerFilter(int index, void*& filter);
  [[nodiscard]] virtual ZILPResult GetNumberOfLayersInLayerFilter(void*& filter, int& count);
  [[nodiscard]] virtual ZILPResult GetIthLayerInLayerFilter(void* filter, int index, int& layer);
  [[nodiscard]] virtual ZILPResult GetLayerFilterType(void* filter, ZILK_LayerFilterType& type);
  [[nodiscard]] virtual ZILPResult GetLayerFilterName(void* filter, ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetIsLayerFilterCurrent(void* filter, bool& current);
  [[nodiscard]] virtual ZILPResult GetCurrentLayer(int& layer);

  [[nodiscard]] virtual ZILPResult GetNumberOfGroups(int& count);
  [[nodiscard]] virtual ZILPResult GetIthGroup(int index, ZILKIdentifier& group);
  [[nodiscard]] virtual ZILPResult GetNoEntitiesInGroup(const ZILKIdentifier& group, int& count);
  [[nodiscard]] virtual ZILPResult GetIthEntityFromGroup(const ZILKIdentifier& group, int index,
                                                         ZILKIdentifier& entity);
  [[nodiscard]] virtual ZILPResult IsGroup(const ZILKIdentifier& entity, bool& group);

  // Notes: named lists of parameters; a parameter has a name, a value text and a value type.
  [[nodiscard]] virtual ZILPResult GetNumberOfNotes(int& count);
  [[nodiscard]] virtual ZILPResult GetIthNote(int index, ZILKIdentifier& note);
  [[nodiscard]] virtual ZILPResult GetNameOfNote(const ZILKIdentifier& note, ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetNumberOfParametersInNote(const ZILKIdentifier& note,
                                                               int& count);
  [[nodiscard]] virtual ZILPResult GetIthParameterFromNote(const ZILKIdentifier& note, int index,
                                                           ZILKIdentifier& parameter);
  [[nodiscard]] virtual ZILPResult GetParameterInfo(const ZILKIdentifier& parameter,
                                                    ZILKString& name, ZILKString& value,
                                                    int& valueType);

  [[nodiscard]] virtual ZILPResult GetNumberOfFeaturedPartEntities(int& count);
  [[nodiscard]] virtual ZILPResult GetFeaturedPartEntityAt(int index, ZILKIdentifier& entity);
};

class DRAVO_API ZILKDocumentFeatureImporter : public ZILKImportRepresentation {
 public:
  explicit ZILKDocumentFeatureImporter(ZILKDocument* document)
      : ZILKImportRepresentation(document) {}

  // "DocumentFeature".
  const ZILKRepType& GetType() const override;

  // Imports from a document-feature exporter; any other is refused (kUnsupportedRepType), a
  // null one too (kNullArgument).
  [[nodiscard]] ZILPResult Import(ZILKExportRepresentation* exporter) override;
  [[nodiscard]] virtual ZILPResult DoImport(ZILKDocumentFeatureExporter* exporter) = 0;
};
