// ZILKExportRepresentation: the base of every exporter, the object through which the framework
// reads one kind of data out of a source document.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_representation.h"

class ZILKAttributeExporter;
class ZILKOptions;

class DRAVO_API ZILKExportRepresentation : public ZILKRepresentation {
 public:
  explicit ZILKExportRepresentation(ZILKDocument* document) : ZILKRepresentation(document) {}

  bool IsExporter() const override { return true; }

  // Options the exporter imposes on the receiving side. The base imposes none.
  [[nodiscard]] virtual ZILPResult GetRequiredOptions(ZILKOptions& options);
  // The exporter of colours, layers and names; the base has none (null, kNotFound).
  [[nodiscard]] virtual ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter);
  // Preparation before the framework walks the exporter, and clean-up after the walk. The base
  // has nothing to prepare or clean.
  [[nodiscard]] virtual ZILPResult DoPreProcess();
  [[nodiscard]] virtual ZILPResult DoPostProcess();
};
