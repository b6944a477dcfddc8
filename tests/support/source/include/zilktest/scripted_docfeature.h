// A scripted source of document features: coordinate systems, layer filters and notes, answered
// through the framework's document-feature exporter, with an attribute exporter of the toolkit's
// own kind that gives layer names, colours and states by number.
//
// Using it:
//   zilktest::DocFeatureScript s;
//   s.systems.push_back({zilktest::Translation(1, 2, 3), true});
//   s.filters.push_back({"Walls", ZILK_LayerFilterType_Listed, false, {9}});
//   s.layers[9] = {"Nine", {{0, 0, 1, 1}}, false};
//   s.notes.push_back({"Hole", {{"Depth", "12.5", 2}}});
//   zilktest::ScriptedDocFeatureExporter exporter(nullptr, s);  // a document for its context
//
// Identifiers: system i and note i carry i + 1; parameter j of note i carries
// (i + 1) * kScriptedNoteStride + j + 1. A filter is the address of its script entry.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_document_feature_exporter.h"
#include "zilktest/scripted_assembly.h"
#include "zilktest/scripted_source.h"

namespace zilktest {

struct ScriptedCoordinateSystem {
  ScriptedTransform transform = Translation(0, 0, 0);
  bool active = false;
};

struct ScriptedLayerFilter {
  std::string name;
  ZILK_LayerFilterType type = ZILK_LayerFilterType_Listed;
  bool current = false;
  std::vector<int> layers;
};

struct ScriptedNoteParameter {
  std::string name;
  std::string value;
  int type = 0;
};

struct ScriptedNote {
  std::string name;
  std::vector<ScriptedNoteParameter> parameters;
};

struct DocFeatureScript {
  std::vector<ScriptedCoordinateSystem> systems;
  std::vector<ScriptedLayerFilter> filters;
  std::vector<ScriptedNote> notes;
  std::map<int, SourceLayer> layers;  // by number, for the attribute exporter
};

inline constexpr uintptr_t kScriptedNoteStride = 1000;

// Layer properties by number; every other question is the base's (nothing).
class ScriptedLayerAttributes : public ZILKKTRAttributeExporter {
 public:
  explicit ScriptedLayerAttributes(const std::map<int, SourceLayer>& layers) : layers_(layers) {}
  ZILPResult GetLayerColor(int layer, double* rgba) const override;
  ZILPResult GetLayerName(int layer, ZILKString& name) const override;
  ZILPResult GetLayerState(int layer, bool& current) const override;

 private:
  const SourceLayer* Find(int layer) const;
  const std::map<int, SourceLayer>& layers_;
};

class ScriptedDocFeatureExporter : public ZILKDocumentFeatureExporter {
 public:
  ScriptedDocFeatureExporter(ZILKDocument* document, DocFeatureScript script);

  ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter) override;

  ZILPResult GetNumberOfLocalCoordinateSystems(int& count) override;
  ZILPResult GetLocalCoordinateSystemAt(int index, ZILKIdentifier& system) override;
  ZILPResult GetMorphFromLocalCoordinateSystem(const ZILKIdentifier& system,
                                               ZILKMorph3D& morph) override;
  ZILPResult GetStateFromLocalCoordinateSystem(const ZILKIdentifier& system, bool& active) override;

  ZILPResult GetNumberLayerFilters(int& count) override;
  ZILPResult GetIthLayerFilter(int index, void*& filter) override;
  ZILPResult GetNumberOfLayersInLayerFilter(void*& filter, int& count) override;
  ZILPResult GetIthLayerInLayerFilter(void* filter, int index, int& layer) override;
  ZILPResult GetLayerFilterType(void* filter, ZILK_LayerFilterType& type) override;
  ZILPResult GetLayerFilterName(void* filter, ZILKString& name) override;
  ZILPResult GetIsLayerFilterCurrent(void* filter, bool& current) override;

  ZILPResult GetNumberOfNotes(int& count) override;
  ZILPResult GetIthNote(int index, ZILKIdentifier& note) override;
  ZILPResult GetNameOfNote(const ZILKIdentifier& note, ZILKString& name) override;
  ZILPResult GetNumberOfParametersInNote(const ZILKIdentifier& note, int& count) override;
  ZILPResult GetIthParameterFromNote(const ZILKIdentifier& note, int index,
                                     ZILKIdentifier& parameter) override;
  ZILPResult GetParameterInfo(const ZILKIdentifier& parameter, ZILKString& name, ZILKString& value,
                              int& valueType) override;

 private:
  const ScriptedCoordinateSystem* SystemOf(const ZILKIdentifier& id) const;
  const ScriptedNote* NoteOf(const ZILKIdentifier& id) const;
  const ScriptedNoteParameter* ParameterOf(const ZILKIdentifier& id) const;

  DocFeatureScript script_;
  ScriptedLayerAttributes attributes_;
};

}  // namespace zilktest
