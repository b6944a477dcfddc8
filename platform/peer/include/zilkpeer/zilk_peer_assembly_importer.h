// ZILKPeerAssemblyImporter: receives an assembly structure into a peer document. Each part
// definition is translated once, in a nested translation of its own into a peer document of the
// same kind, however often it is placed; assemblies become assemblies of components, each placed
// by its twelve values (the linear part column by column, then the translation, with the
// exporter's uniform scale on top). A placement that is not a rigid motion (a scale other than 1,
// a mirror, a linear part that is not orthogonal) cannot be a component's location: the placed
// definition is copied with the placement applied, the copy placed where it stands, and one
// warning event says so.
#pragma once

#include "dravo/zilk_assembly_importer.h"
#include "zilkpeer/zilkpeer_export.h"

class ZILKPeerDocument;

class ZILKPEER_API ZILKPeerAssemblyImporter : public ZILKDefaultAssemblyImporter {
 public:
  explicit ZILKPeerAssemblyImporter(ZILKPeerDocument* document);

  const char* GetName() const override { return "ZILKPeerAssemblyImporter"; }

  // Walks the root components down. A component whose definition cannot be translated or whose
  // placement cannot be read is left out and the walk goes on; the result is then kFailure. A
  // definition that contains itself is refused where it comes back (kFailure). kNullArgument
  // without an exporter or a peer document. The summary counts parts, assemblies, components and
  // transformed copies.
  [[nodiscard]] ZILPResult DoImport(ZILKAssemblyExporter* exporter) override;
};
