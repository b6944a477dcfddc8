// ZILKBRepImporter and ZILKDefaultBRepImporter: the importer side of B-rep translation. The
// framework hands the importer of a target document the B-rep exporter of the source document;
// the importer builds bodies from it by one of its routes (topology, trimmed faces, wires).
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_import_representation.h"
#include "zilkbase/zilk_unit.h"

class Gk_ImportContext;

class DRAVO_API ZILKBRepImporter : public ZILKImportRepresentation {
 public:
  explicit ZILKBRepImporter(ZILKDocument* document) : ZILKImportRepresentation(document) {}

  // "BRep".
  const ZILKRepType& GetType() const override;

  // Imports from a B-rep exporter; any other exporter is refused (kUnsupportedRepType) and a
  // null one too (kNullArgument).
  [[nodiscard]] ZILPResult Import(ZILKExportRepresentation* exporter) override;
  [[nodiscard]] virtual ZILPResult DoImport(ZILKBRepExporter* exporter) = 0;
};

// The base the connectors' B-rep importers derive from. Bodies are the importer's own native
// objects, passed as untyped pointers. The base builds nothing: its routes answer
// kNotImplemented and it has no created bodies.
class DRAVO_API ZILKDefaultBRepImporter : public ZILKBRepImporter {
 public:
  explicit ZILKDefaultBRepImporter(ZILKDocument* document) : ZILKBRepImporter(document) {}

  // Gives the target document the unit (kNullArgument without a document).
  [[nodiscard]] virtual ZILPResult SetUnit(ZILKUnit unit);

  // Adds a finished body or assembly to the target document; the base has no list (false).
  virtual bool AddBody(void* body);
  virtual bool AddAssembly(void* assembly);

  // The routes, on a source entity (its identifier's entity) or an identifier.
  [[nodiscard]] virtual ZILPResult ImportAsTrim(ZILKBRepExporter* exporter, void* entity,
                                                Gk_ImportContext* context, bool sew);
  [[nodiscard]] virtual ZILPResult ImportAsWire(ZILKBRepExporter* exporter, void* entity,
                                                Gk_ImportContext* context);
  [[nodiscard]] virtual ZILPResult CreateTrimmedBody(ZILKBRepExporter* exporter, void* entity,
                                                     Gk_ImportContext* context, bool sew,
                                                     bool walkLumps);
  [[nodiscard]] virtual ZILPResult CreateWireBody(ZILKBRepExporter* exporter, void* entity,
                                                  Gk_ImportContext* context, bool asWires);
  [[nodiscard]] virtual ZILPResult CreateTopologyBody(ZILKBRepExporter* exporter,
                                                      const ZILKIdentifier& body,
                                                      Gk_ImportContext* context);
  [[nodiscard]] virtual ZILPResult CreateTrimmedBodyFromId(ZILKBRepExporter* exporter,
                                                           const ZILKIdentifier& entity,
                                                           Gk_ImportContext* context, bool sew,
                                                           bool walkLumps);
  [[nodiscard]] virtual ZILPResult CreateWireBodyFromId(ZILKBRepExporter* exporter,
                                                        const ZILKIdentifier& entity,
                                                        Gk_ImportContext* context, bool asWires);

  // Bodies made by the routes, in creation order; null outside the list.
  virtual void* GetCreatedBodyAt(int index);
  virtual int GetNumberOfCreatedBodies();

  // The vertex where a coedge starts (or ends), following the coedge's orientation on its edge.
  [[nodiscard]] static ZILPResult GetCoedgeStartVertex(ZILKBRepExporter* exporter,
                                                       const ZILKIdentifier& coedge,
                                                       ZILKIdentifier& vertex);
  [[nodiscard]] static ZILPResult GetCoedgeEndVertex(ZILKBRepExporter* exporter,
                                                     const ZILKIdentifier& coedge,
                                                     ZILKIdentifier& vertex);
};
