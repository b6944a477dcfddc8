// ZILKGenericAssemblyExporter: the assembly exporter of a source "GENERIC" document. The toolkit
// walks the document's assemblies from root components down: instances (kernel instance tags),
// their names and placements, and the definitions they place (kernel bodies and assemblies).
//
// Before the walk, DoPreProcess builds wrapper assemblies in the kernel so that every document
// assembly (and, with "/XGeneric/AddTopNodeForFreeParts", the free bodies gathered in a
// "FreeParts" group) is reached as an instance under a root component. Those wrappers, their
// instances and their transforms belong to the exporter: its destructor deletes exactly them,
// never a document assembly or body they place.
#pragma once

#include "dravo/zilk_assembly_exporter.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class Ps_DocumentTag;
enum class Ps_UserOptionKind : int;  // representation/exchange/ps_useroptionkind.h
class Ps_InstanceTag;
class ZILKAttributeExporter;
class ZILKGenericAttributeExporter;
class ZILKOptions;

class ZILKGenericAssemblyExporter : public ZILKDefaultAssemblyExporter {
 public:
  // The exporter reads the document (not owned) and owns a new attribute exporter.
  explicit ZILKGenericAssemblyExporter(Ps_DocumentTag* document);
  // A copy would share the owned attribute exporter and delete the wrappers twice.
  ZILKGenericAssemblyExporter(const ZILKGenericAssemblyExporter&) = delete;
  ZILKGenericAssemblyExporter& operator=(const ZILKGenericAssemblyExporter&) = delete;
  // Deletes the kernel entities that DoPreProcess made (the wrapper assemblies with their
  // instances, and the transforms of those instances) in one kernel deletion; entities already
  // gone from the session are skipped.
  ~ZILKGenericAssemblyExporter() override;

  // ---- Set-up ----------------------------------------------------------------------------------
  // The user option "AddTopNodeForFreeParts" goes to "/XGeneric/AddTopNodeForFreeParts" when it
  // is there and its boolean value can be read; answers 0.
  [[nodiscard]] ZILPResult ProcessUserOptions() override;
  // The kind of the user option that ProcessUserOptions reads by this name
  // ("AddTopNodeForFreeParts", a switch): Ps_UserOptionKind::kUnknown for any other.
  static Ps_UserOptionKind UserOptionKind(const wchar_t* name);
  // Adds DefaultUnitFactor 1000.0; answers 0.
  [[nodiscard]] ZILPResult GetRequiredOptions(ZILKOptions& options) override;
  [[nodiscard]] ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter) override;
  // Builds the wrapper assemblies and the root components, once (while the root list is empty and
  // there is a document); answers 0 in every case.
  [[nodiscard]] ZILPResult DoPreProcess() override;

  // ---- Structure -------------------------------------------------------------------------------
  // Components of an assembly definition; 0x1000001 for a null entity.
  [[nodiscard]] ZILPResult GetComponentsCount(const ZILKIdentifier& definition,
                                              int& count) override;
  // Root components; 0x1000001 (count untouched) when there are none.
  [[nodiscard]] ZILPResult GetComponentsCount(int& count) override;
  // The component at the index (a null entity outside the instance list); 0x1000001 for a null
  // definition.
  [[nodiscard]] ZILPResult GetComponent(const ZILKIdentifier& definition, int index,
                                        ZILKIdentifier& instance) override;
  // 0x1000001 for an index outside the root list.
  [[nodiscard]] ZILPResult GetComponent(int index, ZILKIdentifier& instance) override;

  // ---- Instances -------------------------------------------------------------------------------
  // Instances carry no identifier: the string is left as it was.
  [[nodiscard]] ZILPResult GetInstanceId(const ZILKIdentifier& instance, ZILKString& id) override;
  // The instance's name (unchanged when it has none).
  [[nodiscard]] ZILPResult GetInstanceName(const ZILKIdentifier& instance,
                                           ZILKString& name) override;
  // The placement as twelve values (the linear part column by column, then the translation) and
  // the scale factor recorded on the instance when it was placed with a scale the kernel
  // transform could not carry (1.0 when none is recorded).
  [[nodiscard]] ZILPResult GetTransform(const ZILKIdentifier& instance, double* transform,
                                        double& scale) override;
  // The placed body or assembly; 0x1000001 when the instance places nothing.
  [[nodiscard]] ZILPResult GetDefinition(const ZILKIdentifier& instance,
                                         ZILKIdentifier& definition) override;

  // ---- Definitions -----------------------------------------------------------------------------
  // The definition's name; a body's name without its trailing ";version".
  [[nodiscard]] ZILPResult GetDefinitionName(const ZILKIdentifier& definition,
                                             ZILKString& name) override;
  [[nodiscard]] ZILPResult GetStoragePath(const ZILKIdentifier& definition,
                                          ZILKString& path) override;
  // True for a kernel assembly that is not a group of free parts.
  [[nodiscard]] ZILPResult IsAssemblyDefinition(const ZILKIdentifier& definition,
                                                bool& assembly) override;
  // Fills the handle's document with the definition: a body is appended as a body, a group of
  // free parts contributes its parts as bodies, any other assembly is appended as an assembly.
  // The document takes this exporter's document unit. 0x1000001 without definition or document.
  [[nodiscard]] ZILPResult LoadDefinitionDocument(const ZILKIdentifier& definition,
                                                  ZILKDocumentHandle document) override;

  using ZILKAssemblyExporter::GetType;
  // "Assembly".
  const ZILKRepType& GetType() override;

  // The kernel entities DoPreProcess made and the destructor deletes (assemblies, instances,
  // transforms), for checks.
  const ZILKDynamicArray<int>& GetMadeEntities() const { return made_; }

 private:
  // An identity transform and an instance of the part in the assembly under it; the entities made
  // are recorded. 0 when the kernel made no instance.
  int PlaceWithIdentity(int part, int assembly);
  // A new empty kernel assembly, recorded; 0 when none was made.
  int MakeAssembly();
  // Deletes the recorded entities that are still in the session.
  void DeleteMadeEntities();

  Ps_DocumentTag* document_ = nullptr;
  ZILKDynamicArray<Ps_InstanceTag*> rootComponents_;
  ZILKGenericAttributeExporter* attributeExporter_ = nullptr;
  // Kernel tags of the assemblies, instances and transforms made by DoPreProcess.
  ZILKDynamicArray<int> made_;
};
