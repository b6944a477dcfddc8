// ZILKImportRepresentation: the base of every importer, the object through which the framework
// fills a target document from a source exporter.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "dravo/dravo_export.h"
#include "dravo/zilk_identifier.h"
#include "dravo/zilk_importer_summary.h"
#include "dravo/zilk_representation.h"

class ZILKExportRepresentation;
class ZILKOptions;

class DRAVO_API ZILKImportRepresentation : public ZILKRepresentation {
 public:
  explicit ZILKImportRepresentation(ZILKDocument* document);
  ~ZILKImportRepresentation() override;

  bool IsExporter() const override { return false; }

  // Records that the target entities were made from the source entity, so that a caller can ask
  // afterwards what became of a source entity. Links add up; an invalid source is refused
  // (kInvalidValue) and invalid targets are skipped.
  [[nodiscard]] virtual ZILPResult DeclareLinks(const ZILKIdentifier& source,
                                                const ZILKIdentifiers& targets);
  // The targets declared for the source entity, in declaration order (appended to `targets`);
  // kNotFound when none were.
  [[nodiscard]] virtual ZILPResult GetEntitiesCreatedFrom(const ZILKIdentifier& source,
                                                          ZILKIdentifiers& targets);
  // Reads the importer's own options before the import; the base has none.
  [[nodiscard]] virtual ZILPResult ProcessOptions();

  // The summary of the import; null with kNotFound until InitializeZILKImporterSummary made it.
  [[nodiscard]] virtual ZILPResult GetSummary(ZILKDefaultImporterSummary*& summary);
  // Options that the source side requires; the base accepts them all.
  [[nodiscard]] virtual ZILPResult SetRequiredOptions(ZILKOptions& options);
  // Lets the importer set options on the source exporter before the import; the base sets none.
  [[nodiscard]] virtual ZILPResult SetExporterOptions(ZILKExportRepresentation* exporter);
  // The import from an exporter of any kind: each importer kind checks that the exporter is of
  // its own kind (kUnsupportedRepType otherwise) and runs its typed DoImport.
  [[nodiscard]] virtual ZILPResult Import(ZILKExportRepresentation* exporter) = 0;
  // Work on the filled document after the import; the base has none.
  [[nodiscard]] virtual ZILPResult DoPostProcess();

  // Makes the summary when there is none yet.
  [[nodiscard]] ZILPResult InitializeZILKImporterSummary();

 protected:
  // A mark of the links declared so far, and the taking back of those declared after it: for an
  // importer that undoes a step of its import, whose entities are gone with it.
  int GetLinkMark() const { return static_cast<int>(journal_.size()); }
  void ForgetLinksSince(int mark);

 private:
  std::unique_ptr<ZILKDefaultImporterSummary> summary_;
  std::map<uintptr_t, std::vector<ZILKIdentifier>> links_;  // by source entity
  // Each DeclareLinks that added targets, in order: its source and how many it added.
  std::vector<std::pair<uintptr_t, size_t>> journal_;
};
