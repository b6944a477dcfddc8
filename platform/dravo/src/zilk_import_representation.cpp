// ZILKImportRepresentation: the base answers of an importer and its summary.
#include "dravo/zilk_import_representation.h"

ZILKImportRepresentation::ZILKImportRepresentation(ZILKDocument* document)
    : ZILKRepresentation(document) {}

ZILKImportRepresentation::~ZILKImportRepresentation() = default;

ZILPResult ZILKImportRepresentation::GetSummary(ZILKDefaultImporterSummary*& summary) {
  summary = summary_.get();
  return summary ? zilk_result::kSuccess : zilk_result::kNotFound;
}

ZILPResult ZILKImportRepresentation::InitializeZILKImporterSummary() {
  if (!summary_) summary_ = std::make_unique<ZILKDefaultImporterSummary>();
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::SetRequiredOptions(ZILKOptions& /*options*/) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::SetExporterOptions(ZILKExportRepresentation* /*exporter*/) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::DoPostProcess() {
  return zilk_result::kSuccess;
}
