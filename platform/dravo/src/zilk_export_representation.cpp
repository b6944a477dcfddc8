// ZILKExportRepresentation: the base answers of an exporter.
#include "dravo/zilk_export_representation.h"

// Supplies the defaults of an exporter that needs no options, has no attribute exporter (null
// pointer and kNotFound) and does nothing before or after the run.
ZILPResult ZILKExportRepresentation::GetRequiredOptions(ZILKOptions& /*options*/) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKExportRepresentation::GetAttributeExporter(ZILKAttributeExporter*& exporter) {
  exporter = nullptr;
  return zilk_result::kNotFound;
}

ZILPResult ZILKExportRepresentation::DoPreProcess() {
  return zilk_result::kSuccess;
}

ZILPResult ZILKExportRepresentation::DoPostProcess() {
  return zilk_result::kSuccess;
}
