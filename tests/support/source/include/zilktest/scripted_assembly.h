// A scripted source of assemblies: definitions (parts described as scripted sources, assemblies
// listing their child components), root components, and cut features of assemblies, answered
// through the framework's assembly exporter and assembly feature exporter. Each part definition's
// document is a ScriptedSourceDocument of the part's description.
//
// Using it:
//   zilktest::AssemblyScript s;
//   s.definitions.push_back({"Block", false, zilktest::BoxDescription(1, 2, 3)});   // 0
//   s.definitions.push_back({"Frame", true});                                      // 1
//   s.definitions[1].children.push_back({0, "Block-1", zilktest::Translation(5, 0, 0)});
//   s.roots.push_back({1, "Frame-1"});
//   ZILKDocumentHandle source(new zilktest::ScriptedAssemblyDocument(s));
//
// Identifiers: definition d is ScriptedAssemblyId(kDefinition, d), root r ScriptedAssemblyId(
// kRoot, r), child i of definition d ScriptedChildId(d, i), feature f ScriptedAssemblyId(kFeature,
// f). The exporters count the questions asked of them (`Asked`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dravo/zilk_assembly_exporter.h"
#include "dravo/zilk_document.h"
#include "zilktest/scripted_source.h"

namespace zilktest {

using ScriptedTransform = std::array<double, 12>;  // linear part column by column, translation

ScriptedTransform Translation(double x, double y, double z);

struct ScriptedComponent {
  ScriptedComponent() = default;
  ScriptedComponent(int placed, std::string instanceName,
                    ScriptedTransform placement = Translation(0, 0, 0))
      : definition(placed), name(std::move(instanceName)), transform(placement) {}

  int definition = 0;
  std::string name;
  ScriptedTransform transform = Translation(0, 0, 0);
  bool failDefinition = false;  // GetDefinition answers a failure for it
};

struct ScriptedDefinition {
  ScriptedDefinition() = default;
  ScriptedDefinition(std::string definitionName, bool isAssembly,
                     SourceDescription content = SourceDescription())
      : name(std::move(definitionName)), assembly(isAssembly), part(std::move(content)) {}

  std::string name;
  bool assembly = false;
  SourceDescription part;  // the part's content (parts only)
  std::vector<ScriptedComponent> children;
  bool failLoad = false;  // LoadDefinitionDocument answers a failure for it
  // Its document cannot name the types it prefers to export (it exports "BRep" all the same).
  bool unnamedTypes = false;
};

struct ScriptedCutFeature {
  int definition = 0;        // the assembly it belongs to
  SourceDescription tool;    // the tool body's content
  std::vector<int> targets;  // indices of the definition's children it cuts
};

struct AssemblyScript {
  std::vector<ScriptedDefinition> definitions;
  std::vector<ScriptedComponent> roots;
  std::vector<ScriptedCutFeature> features;
  bool withFeatureExporter = true;
};

enum class ScriptedAssemblyKind : uintptr_t { kDefinition = 1, kRoot, kChild, kFeature };
constexpr uintptr_t kScriptedAssemblyStride = uintptr_t{1} << 24;
constexpr uintptr_t ScriptedAssemblyId(ScriptedAssemblyKind kind, int index) {
  return static_cast<uintptr_t>(kind) * kScriptedAssemblyStride + static_cast<uintptr_t>(index);
}
constexpr uintptr_t ScriptedChildId(int definition, int child) {
  return ScriptedAssemblyId(ScriptedAssemblyKind::kChild, definition * 1024 + child);
}

// How often the exporters were asked, for tests that a question was (not) put.
struct ScriptedAssemblyAsks {
  int features = 0;        // questions put to the feature exporter
  int loads = 0;           // part definition documents filled
  int toolLoads = 0;       // tool documents filled
  int featureFetches = 0;  // GetAssemblyFeatureExporter calls
  // The user option "CheckAndFixReverseBody" as the tool's conversion saw it: -1 not seen (or
  // not set), 0 false, 1 true.
  int toolReverseCheck = -1;
};

class ScriptedFeatureExporter : public ZILKAssemblyFeatureExporter {
 public:
  ScriptedFeatureExporter(const AssemblyScript& script, ScriptedAssemblyAsks& asks)
      : script_(script), asks_(asks) {}
  ZILPResult GetNumberOfFeatures(const ZILKIdentifier& definition, int& count) override;
  ZILPResult GetFeature(const ZILKIdentifier& definition, int index,
                        ZILKIdentifier& feature) override;
  ZILPResult LoadToolDocument(const ZILKIdentifier& feature, ZILKDocumentHandle& document) override;
  ZILPResult GetNumberOfTargetComponents(const ZILKIdentifier& feature, int& count) override;
  ZILPResult GetTargetComponent(const ZILKIdentifier& feature, int index,
                                ZILKIdentifier& component) override;

 private:
  std::vector<int> FeaturesOf(const ZILKIdentifier& definition) const;
  const AssemblyScript& script_;
  ScriptedAssemblyAsks& asks_;
};

class ScriptedAssemblyExporter : public ZILKDefaultAssemblyExporter {
 public:
  ScriptedAssemblyExporter(ZILKDocument* document, const AssemblyScript& script,
                           ScriptedAssemblyAsks& asks);

  ZILPResult GetAssemblyFeatureExporter(ZILKAssemblyFeatureExporter*& exporter) override;
  ZILPResult GetComponentsCount(const ZILKIdentifier& definition, int& count) override;
  ZILPResult GetComponentsCount(int& count) override;
  ZILPResult GetComponent(const ZILKIdentifier& definition, int index,
                          ZILKIdentifier& instance) override;
  ZILPResult GetComponent(int index, ZILKIdentifier& instance) override;
  ZILPResult GetInstanceName(const ZILKIdentifier& instance, ZILKString& name) override;
  ZILPResult GetTransform(const ZILKIdentifier& instance, double* transform,
                          double& scale) override;
  ZILPResult GetDefinition(const ZILKIdentifier& instance, ZILKIdentifier& definition) override;
  ZILPResult GetDefinitionName(const ZILKIdentifier& definition, ZILKString& name) override;
  ZILPResult IsAssemblyDefinition(const ZILKIdentifier& definition, bool& assembly) override;
  ZILPResult LoadDefinitionDocument(const ZILKIdentifier& definition,
                                    ZILKDocumentHandle document) override;
  ZILPResult CreateDefinitionEmptyDocument(const ZILKIdentifier& definition,
                                           ZILKConverter* converter,
                                           ZILKDocumentHandle& document) override;
  ZILPResult ReleaseDefinitionDocument(ZILKDocumentHandle& document) override;

 private:
  const ScriptedComponent* Component(const ZILKIdentifier& instance) const;
  int Definition(const ZILKIdentifier& definition) const;

  const AssemblyScript& script_;
  ScriptedAssemblyAsks& asks_;
  ScriptedFeatureExporter features_;
};

// A source document that exports "Assembly" through a new ScriptedAssemblyExporter on each
// request.
class ScriptedAssemblyDocument : public ZILKDocument {
 public:
  explicit ScriptedAssemblyDocument(AssemblyScript script)
      : ZILKDocument(true, false), script_(std::move(script)) {}
  ZILPResult GetType(ZILKString& type) override;
  ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override;
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override;
  const ScriptedAssemblyAsks& Asked() const { return asks_; }

 private:
  AssemblyScript script_;
  ScriptedAssemblyAsks asks_;
};

}  // namespace zilktest
