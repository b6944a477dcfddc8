// ZILKPeerDocument: a target document of one of the toolkit's other connectors, standing for them
// all: it receives bodies through its B-rep importer and an assembly structure through its
// assembly importer, and writes them as a STEP file ("STEP") or as a .brep file ("BREP"), the
// engine's own text format.
//
// A .brep has no unit: its lengths are millimetres, and bodies are scaled into them. A STEP file
// is written in the unit the source publishes, so that nothing is scaled silently.
#pragma once

#include <memory>

#include "dravo/zilk_document.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

struct ZILKPeerShapes;

class ZILKPeerDocument : public ZILKDocument {
 public:
  static constexpr const char* kStep = "STEP";
  static constexpr const char* kBRep = "BREP";

  // `kind` is kStep or kBRep; any other text makes a document that cannot save.
  ZILKPeerDocument(bool source, bool target, const char* kind);
  ZILKPeerDocument(const ZILKPeerDocument&) = delete;
  ZILKPeerDocument& operator=(const ZILKPeerDocument&) = delete;
  ~ZILKPeerDocument() override;

  // Registers both kinds with the document factory and the system name of "BREP" ("XBrep").
  // Harmless when done already.
  [[nodiscard]] static ZILPResult Register();

  [[nodiscard]] ZILPResult GetType(ZILKString& type) override;
  // Imports "Assembly" and "BRep".
  [[nodiscard]] ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                                      ZILKRepTypes& types) override;
  [[nodiscard]] ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                              ZILKImportRepresentation*& importer) override;
  // Millimetres for a .brep, metres for STEP.
  [[nodiscard]] ZILPResult GetDefaultUnit(ZILKUnit& unit) override;
  // Writes the bodies received to the document's file: to a temporary file beside it, renamed
  // over the file only when the whole write succeeded. kNullArgument without a file, kFileError
  // when the file cannot be written; the engine's exceptions end as kFailure.
  [[nodiscard]] ZILPResult DoSave() override;

  // What was received: free bodies and the bodies of the assembly's parts (each part once), and
  // their faces and edges (every face and edge counted once).
  int GetNumberOfBodies() const;
  int GetNumberOfFaces() const;
  int GetNumberOfEdges() const;

  // The received shapes, for the library's own importers and writers.
  ZILKPeerShapes& Shapes() { return *shapes_; }

 private:
  ZILKString kind_;
  std::unique_ptr<ZILKPeerShapes> shapes_;
};
