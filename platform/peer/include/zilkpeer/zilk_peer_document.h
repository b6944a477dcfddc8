// ZILKPeerDocument: a document of one of the toolkit's other connectors, standing for them all.
// As a target it receives bodies through its B-rep importer and an assembly structure through its
// assembly importer, and writes them as a STEP file ("STEP") or as a .brep file ("BREP"), the
// engine's own text format. As a source it reads a STEP, IGES ("IGES") or .brep file and hands
// its bodies out through its B-rep exporter.
//
// A .brep has no unit: its lengths are millimetres, and bodies are scaled into them. A STEP file
// is written in the unit the source publishes, so that nothing is scaled silently. A file read is
// read in its own unit, which the document publishes (GetUnit).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dravo/zilk_document.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"
#include "zilkpeer/zilkpeer_export.h"

struct ZILKPeerShapes;
class ZILKPeerSourceModel;
struct ZILKPeerXcafModel;

// What a document's file holds, as its reader sees it: solids, sheets (shells outside solids) and
// free edges (edges outside faces) counted at every place the structure puts them (a part placed
// three times counts three times); assembly definitions and the instances they place; faces and
// edges each counted once, however often they are placed. Counts past the range stay at its end.
struct ZILKPEER_API ZILKPeerContents {
  long long solids = 0;
  long long sheets = 0;
  long long freeEdges = 0;
  int assemblies = 0;
  int instances = 0;
  int faces = 0;
  int edges = 0;
};

class ZILKPEER_API ZILKPeerDocument : public ZILKDocument {
 public:
  static constexpr const char* kStep = "STEP";
  static constexpr const char* kBRep = "BREP";
  static constexpr const char* kIges = "IGES";
  // The deepest assembly structure a STEP file is written with; a deeper one fails the save with
  // kInvalidInput and one error line (a .brep takes any depth).
  static constexpr int kStepMaxNesting = 256;

  // `kind` is kStep, kBRep or kIges (read only); any other text makes a document that cannot
  // save or load.
  ZILKPeerDocument(bool source, bool target, const char* kind);
  ZILKPeerDocument(const ZILKPeerDocument&) = delete;
  ZILKPeerDocument& operator=(const ZILKPeerDocument&) = delete;
  ~ZILKPeerDocument() override;

  // Registers the kinds with the document factory and the system name of "BREP" ("XBrep").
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

  // Reading the document's file as a source: the file's bodies, in the file's unit (published
  // with SetUnit). kNullArgument without a file, kFileError when it cannot be opened, kFailure
  // when its content cannot be read whole or holds no shape (one message each time); a failed
  // load leaves nothing of the file in the document.
  // kNothingToImport when the file is read and holds no shape, kInvalidInput when its assemblies
  // nest deeper than the reader takes.
  using ZILKDocument::DoLoad;
  [[nodiscard]] ZILPResult DoLoad() override;
  // Why the last load failed, in words ("it holds no shape: 1 point"); empty after a load that
  // succeeded.
  const std::string& GetLoadFailure() const { return loadFailure_; }
  // What the reader could not read of the file the last load read, in words ("it is truncated:
  // it ends without its Terminate section, and 363 of its 651 entities could not be read"):
  // after a load that succeeded, the source holds only what came through and an import of it is
  // partial; after one that failed, why the file could not be read. Empty for a file read whole.
  const std::string& GetLoadDamage() const { return loadDamage_; }
  // Exports "BRep" once a file has been loaded, and "Assembly" when the file has assemblies.
  [[nodiscard]] ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override;
  [[nodiscard]] ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                              ZILKExportRepresentation*& exporter) override;

  // What was received: free bodies and the bodies of the assembly's parts (each part once), and
  // their faces and edges (every face and edge counted once).
  int GetNumberOfBodies() const;
  int GetNumberOfFaces() const;
  int GetNumberOfEdges() const;
  // What the written file holds (see ZILKPeerContents).
  ZILKPeerContents GetContents() const;
  // The faces of what was loaded as a source: those of each body, and those of each part its
  // assemblies place (each part once, however often it is placed); 0 before a load.
  int GetNumberOfSourceFaces() const;

  // The received shapes, for the library's own importers and writers.
  ZILKPeerShapes& Shapes() { return *shapes_; }
  // What was read, for the library's own exporters; empty before a load.
  ZILKPeerSourceModel& SourceModel() { return *source_; }
  // The names, colours, layers and assemblies of the file, read once from the source model's XCAF
  // document (or set for a document that holds one part of another's file); null when there are
  // none or they cannot be read.
  std::shared_ptr<const ZILKPeerXcafModel> XcafModel();
  void SetXcafModel(std::shared_ptr<const ZILKPeerXcafModel> model) { xcaf_ = std::move(model); }

 private:
  ZILKString kind_;
  std::unique_ptr<ZILKPeerShapes> shapes_;
  std::unique_ptr<ZILKPeerSourceModel> source_;
  // Models of earlier loads, kept for the exporters that still read them.
  std::vector<std::unique_ptr<ZILKPeerSourceModel>> retired_;
  std::shared_ptr<const ZILKPeerXcafModel> xcaf_;
  std::string loadFailure_;
  std::string loadDamage_;
};
