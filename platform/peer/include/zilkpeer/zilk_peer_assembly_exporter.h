// ZILKPeerAssemblyExporter: the assembly structure of a peer source document read from a STEP
// file. Every free assembly of the file is a root component placed as it stands; the components
// of an assembly are its child instances, each placing a part or a sub-assembly. A part
// definition's content comes as a new peer document holding the part's shape, in the part's own
// coordinates, with its names, colours and layers.
#pragma once

#include <memory>

#include "dravo/zilk_assembly_exporter.h"
#include "zilkpeer/zilkpeer_export.h"

class ZILKPeerDocument;
struct ZILKPeerXcafModel;

class ZILKPEER_API ZILKPeerAssemblyExporter : public ZILKDefaultAssemblyExporter {
 public:
  // Reads the structure of `model` (shared; null: no roots) for `document` (not owned).
  ZILKPeerAssemblyExporter(ZILKPeerDocument* document,
                           std::shared_ptr<const ZILKPeerXcafModel> model);
  ~ZILKPeerAssemblyExporter() override;

  const char* GetName() const override { return "ZILKPeerAssemblyExporter"; }

  // Identifiers this exporter did not make, or that name the other kind (an instance where a
  // definition is asked, or the reverse), answer kFailure; an index outside the list kFailure
  // with an empty identifier. A part has no components (0).
  [[nodiscard]] ZILPResult GetComponentsCount(const ZILKIdentifier& definition,
                                              int& count) override;
  [[nodiscard]] ZILPResult GetComponentsCount(int& count) override;
  [[nodiscard]] ZILPResult GetComponent(const ZILKIdentifier& definition, int index,
                                        ZILKIdentifier& instance) override;
  [[nodiscard]] ZILPResult GetComponent(int index, ZILKIdentifier& instance) override;

  // The instance's label entry in the file's document, unique among the instances.
  [[nodiscard]] ZILPResult GetInstanceId(const ZILKIdentifier& instance, ZILKString& id) override;
  // kNullArgument for an instance without name.
  [[nodiscard]] ZILPResult GetInstanceName(const ZILKIdentifier& instance,
                                           ZILKString& name) override;
  // The placement in its assembly: the linear part column by column, then the translation (in
  // the document's unit); scale 1. A root is placed by the identity.
  [[nodiscard]] ZILPResult GetTransform(const ZILKIdentifier& instance, double* transform,
                                        double& scale) override;
  [[nodiscard]] ZILPResult GetDefinition(const ZILKIdentifier& instance,
                                         ZILKIdentifier& definition) override;

  // kNullArgument for a definition without name.
  [[nodiscard]] ZILPResult GetDefinitionName(const ZILKIdentifier& definition,
                                             ZILKString& name) override;
  [[nodiscard]] ZILPResult IsAssemblyDefinition(const ZILKIdentifier& definition,
                                                bool& assembly) override;
  // Fills the handle's peer document, which must hold nothing yet, with the part: its shape as
  // the document's source bodies, answered with the file's names, colours and layers, in this
  // document's unit when it has none. kNullArgument without a peer document in the handle,
  // kFailure for an assembly, an unknown definition or a document that holds bodies already;
  // the engine's exceptions end as kFailure.
  [[nodiscard]] ZILPResult LoadDefinitionDocument(const ZILKIdentifier& definition,
                                                  ZILKDocumentHandle document) override;
  // A new peer source document of this exporter's document kind, in the given translation (may
  // be null) and in this document's unit. kFailure for an identifier that is not a definition.
  [[nodiscard]] ZILPResult CreateDefinitionEmptyDocument(const ZILKIdentifier& definition,
                                                         ZILKConverter* converter,
                                                         ZILKDocumentHandle& document) override;

 private:
  int DefinitionIndex(const ZILKIdentifier& definition) const;
  int InstanceIndex(const ZILKIdentifier& instance) const;
  ZILKIdentifier DefinitionIdentifier(int index);
  ZILKIdentifier InstanceIdentifier(int index);

  std::shared_ptr<const ZILKPeerXcafModel> model_;
};
