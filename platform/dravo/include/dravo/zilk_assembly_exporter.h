// ZILKAssemblyExporter, ZILKAssemblyFeatureExporter and ZILKDefaultAssemblyExporter: how a
// source connector hands its assembly structure to the framework. Root components and the child
// components of assembly definitions are instances; each instance places a definition (a part or
// a sub-assembly) with a transform; a part definition's content comes as a document of its own.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_document.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_identifier.h"

class ZILKConverter;

// Cut features of an assembly: a tool body that cuts some of the assembly's components.
class DRAVO_API ZILKAssemblyFeatureExporter {
 public:
  virtual ~ZILKAssemblyFeatureExporter();
  // The base has no features: count 0, every index outside.
  [[nodiscard]] virtual ZILPResult GetNumberOfFeatures(const ZILKIdentifier& definition,
                                                       int& count);
  [[nodiscard]] virtual ZILPResult GetFeature(const ZILKIdentifier& definition, int index,
                                              ZILKIdentifier& feature);
  // Fills the document of the handle with the feature's tool body.
  [[nodiscard]] virtual ZILPResult LoadToolDocument(const ZILKIdentifier& feature,
                                                    ZILKDocumentHandle& document);
  [[nodiscard]] virtual ZILPResult GetNumberOfTargetComponents(const ZILKIdentifier& feature,
                                                               int& count);
  [[nodiscard]] virtual ZILPResult GetTargetComponent(const ZILKIdentifier& feature, int index,
                                                      ZILKIdentifier& component);
};

class DRAVO_API ZILKAssemblyExporter : public ZILKExportRepresentation {
 public:
  // Type-name constants of assembly identifiers.
  static const char* const ZILKAssemblyTypeComponentDefinition;
  static const char* const ZILKAssemblyTypeComponentInstance;

  explicit ZILKAssemblyExporter(ZILKDocument* document) : ZILKExportRepresentation(document) {}

  // "Assembly". The non-const form lets a connector answer its own constant.
  const ZILKRepType& GetType() const override;
  virtual const ZILKRepType& GetType();

  // The exporter of cut features; the base has none (null, kNotFound).
  [[nodiscard]] virtual ZILPResult GetAssemblyFeatureExporter(
      ZILKAssemblyFeatureExporter*& exporter);

  // Child components of an assembly definition, and root components.
  [[nodiscard]] virtual ZILPResult GetComponentsCount(const ZILKIdentifier& definition,
                                                      int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetComponentsCount(int& count) = 0;
  [[nodiscard]] virtual ZILPResult GetComponent(const ZILKIdentifier& definition, int index,
                                                ZILKIdentifier& instance) = 0;
  [[nodiscard]] virtual ZILPResult GetComponent(int index, ZILKIdentifier& instance) = 0;
  // The instance above all roots, for exporters that have one; not offered by the base.
  [[nodiscard]] virtual ZILPResult GetRootInstance(ZILKIdentifier& instance);

  // Instances. The transform is twelve values: the 3x3 linear part column by column (value
  // 3*j + i is row i of column j), then the translation; `scale` is a uniform scale on top.
  [[nodiscard]] virtual ZILPResult GetInstanceId(const ZILKIdentifier& instance, ZILKString& id);
  [[nodiscard]] virtual ZILPResult GetInstanceName(const ZILKIdentifier& instance,
                                                   ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetTransform(const ZILKIdentifier& instance, double* transform,
                                                double& scale) = 0;
  [[nodiscard]] virtual ZILPResult GetDefinition(const ZILKIdentifier& instance,
                                                 ZILKIdentifier& definition) = 0;

  // Definitions.
  [[nodiscard]] virtual ZILPResult GetDefinitionName(const ZILKIdentifier& definition,
                                                     ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetDefinitionStorageName(const ZILKIdentifier& definition,
                                                            ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetStoragePath(const ZILKIdentifier& definition,
                                                  ZILKString& path);
  [[nodiscard]] virtual ZILPResult GetDefinitionDocumentType(const ZILKIdentifier& definition,
                                                             ZILKString& type);
  [[nodiscard]] virtual ZILPResult IsAssemblyDefinition(const ZILKIdentifier& definition,
                                                        bool& assembly) = 0;
  // Fills the document of the handle (taken by value: the call holds its own reference) with the
  // content of a part definition. Not offered by the base.
  [[nodiscard]] virtual ZILPResult LoadDefinitionDocument(const ZILKIdentifier& definition,
                                                          ZILKDocumentHandle document);
  // Number of distinct part definitions under all roots, or under one definition.
  [[nodiscard]] virtual ZILPResult GetUniquePartsCount(int& count);
  [[nodiscard]] virtual ZILPResult GetUniquePartsCount(const ZILKIdentifier& definition,
                                                       int& count);

  // A new empty source document of this exporter's document kind, in the given translation, to
  // be filled by LoadDefinitionDocument; and its release.
  [[nodiscard]] virtual ZILPResult CreateDefinitionEmptyDocument(const ZILKIdentifier& definition,
                                                                 ZILKConverter* converter,
                                                                 ZILKDocumentHandle& document);
  [[nodiscard]] virtual ZILPResult ReleaseDefinitionDocument(ZILKDocumentHandle& document);
};

// The assembly exporter base the connectors derive from: it works out the document type of a
// definition and counts unique parts by walking the structure.
class DRAVO_API ZILKDefaultAssemblyExporter : public ZILKAssemblyExporter {
 public:
  explicit ZILKDefaultAssemblyExporter(ZILKDocument* document) : ZILKAssemblyExporter(document) {}

  // The type of the exporter's own document: definitions live in documents of the same kind.
  [[nodiscard]] ZILPResult GetDefinitionDocumentType(const ZILKIdentifier& definition,
                                                     ZILKString& type) override;
  // Walks the components (each definition once, cycles are not followed) and counts the
  // definitions that are not assemblies.
  [[nodiscard]] ZILPResult GetUniquePartsCount(int& count) override;
  [[nodiscard]] ZILPResult GetUniquePartsCount(const ZILKIdentifier& definition,
                                               int& count) override;
};
