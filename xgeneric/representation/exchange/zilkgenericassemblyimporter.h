// ZILKGenericAssemblyImporter: the assembly importer of a target "GENERIC" document. It walks the
// root components of a source's assembly exporter; every part definition is translated once, by a
// nested conversion into a GENERIC document of its own, and every assembly definition gets a
// GENERIC document in which each child component becomes a kernel instance of its definition's
// document. The assemblies of each root are named after the root instance and listed in the
// target document; a root that places a part gives the target that part's bodies. Cut features of
// an assembly become a marked sub-assembly that lists the instances it cuts and holds its tools.
//
// Nothing half-built: each root runs in a rollback bracket. A root that makes nothing for the
// target (its definition failed, or it made no assembly and no body) leaves nothing behind: the
// partition goes back to where it was before the root, and the definitions and instances it
// recorded are forgotten with it. DoImport answers 2 for a source without roots, success when
// every root and component came over, 1 when something was lost but some root was imported, and
// the failure otherwise.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dravo/zilk_assembly_importer.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;
enum class Ps_UserOptionKind : int;  // representation/exchange/ps_useroptionkind.h

// The 32-bit mix of an identifier's entity value (low and high halves mixed, then folded), in
// wrapping unsigned arithmetic; the bucket key of the importer's maps.
uint32_t HashIdentifierEntity(const ZILKIdentifier& identifier);
uint32_t HashEntityValue(uint64_t value);
// Two identifiers name the same source entity when their entity values are equal.
bool EqualIdentifierEntity(const ZILKIdentifier& a, const ZILKIdentifier& b);

// A result that made nothing usable: neither success, nor partial success, nor nothing to import.
inline bool IsHardFailure(const ZILPResult& result) {
  return result.IsFailure() && !result.IsQualifiedSuccess();
}

class ZILKGenericAssemblyImporter : public ZILKDefaultAssemblyImporter {
 public:
  explicit ZILKGenericAssemblyImporter(Ps_DocumentTag* document);
  // A new importer on the other's document; nothing else is taken over.
  explicit ZILKGenericAssemblyImporter(const ZILKGenericAssemblyImporter& other);
  ZILKGenericAssemblyImporter& operator=(const ZILKGenericAssemblyImporter&) = delete;
  ~ZILKGenericAssemblyImporter() override;

  const char* GetName() const override { return "ZILKGenericAssemblyImporter"; }

  // ---- Options (zilkgenericassemblyimporter.cpp) ------------------------------------------------
  // The user option "TranslateAssemblyFeatures" onto the connector's option of that name.
  [[nodiscard]] ZILPResult ProcessUserOptions() override;
  // The kind of the user option that ProcessUserOptions reads by this name
  // ("TranslateAssemblyFeatures", a switch): Ps_UserOptionKind::kUnknown for any other.
  static Ps_UserOptionKind UserOptionKind(const wchar_t* name);
  [[nodiscard]] ZILPResult SetExporterOptions(ZILKExportRepresentation* exporter) override;

  // ---- The root loop (zilkgenericassemblyimporter_roots.cpp) ------------------------------------
  [[nodiscard]] ZILPResult DoImport(ZILKAssemblyExporter* exporter) override;

  // ---- Definitions (zilkgenericassemblyimporter_definition.cpp) ---------------------------------
  // Imports one definition (once: a definition met again answers its document). On success the
  // handle holds the GENERIC document of the definition. An assembly definition answers success
  // when all its children came over, 1 when some did not but its document was made, and the
  // failure when no document was made.
  [[nodiscard]] ZILPResult ImportComponentDefinition(const ZILKIdentifier& definition,
                                                     ZILKDocumentHandle& document);

  // ---- Nested conversions (zilkgenericassemblyimporter_part.cpp) --------------------------------
  // The part definition converted into a new GENERIC document (in `document`, also when the
  // conversion answered a failure after making it).
  [[nodiscard]] ZILPResult TranslatePartDefinition(const ZILKIdentifier& definition,
                                                   ZILKDocumentHandle& document);
  // The kernel bodies of the feature's tool, converted into a GENERIC document that lives only
  // for the call (its bodies stay in the session).
  [[nodiscard]] ZILPResult TranslateCutTool(const ZILKIdentifier& feature,
                                            ZILKDynamicArray<int>& tools);

  // ---- Cut features (zilkgenericassemblyimporter_cut.cpp) ---------------------------------------
  [[nodiscard]] ZILPResult ImportCutFeatures(const ZILKIdentifier& definition,
                                             ZILKDocumentHandle& document);
  [[nodiscard]] ZILPResult CollectCutInstances(const ZILKIdentifier& feature,
                                               ZILKDynamicArray<int>& instances);
  [[nodiscard]] ZILPResult BuildCutFeatureAssembly(const ZILKDynamicArray<int>& tools,
                                                   const ZILKDynamicArray<int>& instances,
                                                   ZILKDocumentHandle& document);

  // ---- Summary and post-process (zilkgenericassemblyimporter_post.cpp) --------------------------
  [[nodiscard]] ZILPResult DoPostProcess() override;
  // The summary item "Assemblies": the document's assemblies, or those of the tags given.
  void AddAssembliesSummary();
  void AddAssembliesSummary(int count, const int* tags);

  // ---- The maps ---------------------------------------------------------------------------------
  bool FindDefinitionDocument(const ZILKIdentifier& definition, ZILKDocumentHandle& document) const;
  // False when the definition had a document already (the one kept is unchanged).
  bool AddDefinitionDocument(const ZILKIdentifier& definition, ZILKDocumentHandle document);
  // The kernel instances recorded for a child component instance; null when there are none.
  const ZILKDynamicArray<int>* FindInstanceTags(const ZILKIdentifier& instance) const;

  Ps_DocumentTag* GetTargetDocument() const { return document_; }

 private:
  struct EntityHash {
    size_t operator()(uintptr_t value) const { return HashEntityValue(value); }
  };
  // Map entries made since the current root began, forgotten when the root is rolled back.
  struct RootRecord {
    std::vector<uintptr_t> definitions;
    std::vector<uintptr_t> instances;
  };

  // One root: its definition imported and its assemblies (or a part's bodies) handed to the
  // target. `imported` says whether the target received anything of it.
  [[nodiscard]] ZILPResult ImportRoot(int index, bool& imported);
  [[nodiscard]] ZILPResult TakeRootDocument(const ZILKIdentifier& instance, const ZILKString& name,
                                            ZILKDocumentHandle& document, bool& imported);
  // The walk of ImportComponentDefinition (zilkgenericassemblyimporter_definition.cpp).
  struct DefinitionFrame;
  // A definition found imported, or a part translated, answers its result with the stack as it
  // was; an assembly pushes its frame.
  [[nodiscard]] ZILPResult BeginDefinition(const ZILKIdentifier& definition,
                                           ZILKDocumentHandle& document,
                                           std::vector<DefinitionFrame>& stack);
  [[nodiscard]] ZILPResult FinishAssembly(DefinitionFrame& frame);
  // The document of a definition imported kept for its next instances, and its name given.
  [[nodiscard]] ZILPResult FinishDefinition(const ZILKIdentifier& definition,
                                            ZILKDocumentHandle& document, ZILPResult result);
  // The frame's child component `index`: its instance and name in the frame, its definition.
  [[nodiscard]] ZILPResult TakeChild(DefinitionFrame& frame, int index, ZILKIdentifier& child);
  // The frame's child, whose definition's import answered `result`, added to the assembly's
  // document (made on the first child that places something).
  [[nodiscard]] ZILPResult PlaceChild(DefinitionFrame& frame, ZILPResult result);
  void RecordInstances(const ZILKIdentifier& instance, const ZILKDynamicArray<int>& tags);
  void ForgetRoot();

  Ps_DocumentTag* document_ = nullptr;
  ZILKAssemblyExporter* exporter_ = nullptr;
  ZILKAssemblyFeatureExporter* featureExporter_ = nullptr;
  std::unordered_map<uintptr_t, ZILKDocumentHandle, EntityHash> definitionDocuments_;
  std::unordered_map<uintptr_t, ZILKDynamicArray<int>, EntityHash> instanceTags_;
  RootRecord root_;
  bool lostComponents_ = false;
};

// The part definitions translated under the current root, numbered from 0; DoImport starts it
// again for every root.
extern int rootPartCounter;
