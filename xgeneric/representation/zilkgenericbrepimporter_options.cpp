// The B-rep importer's options: the translation's user options mapped onto the connector's own.
#include "representation/zilkgenericbrepimporter.h"

// ---- To be filled ------------------------------------------------------------------------------

ZILPResult ZILKGenericBRepImporter::ProcessUserOptions() {
  return ZILKDefaultBRepImporter::ProcessUserOptions();
}
ZILPResult ZILKGenericBRepImporter::SetRequiredOptions(ZILKOptions& options) {
  return ZILKDefaultBRepImporter::SetRequiredOptions(options);
}
ZILPResult ZILKGenericBRepImporter::SetExporterOptions(ZILKExportRepresentation* exporter) {
  return ZILKDefaultBRepImporter::SetExporterOptions(exporter);
}
