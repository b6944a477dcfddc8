// The extended questions of a source's attribute exporter (layer details, identifiers of other
// systems), asked only of the toolkit's own exporters.
#pragma once

#include "dravo/zilk_attribute_exporter.h"

// The exporter in its extended form when it has that form and says it is one of the toolkit's
// own; null otherwise (an exporter that gives numbers, names and colours only).
inline ZILKKTRAttributeExporter* Ps_ToolkitAttributeExporter(ZILKAttributeExporter* exporter) {
  auto* extended = dynamic_cast<ZILKKTRAttributeExporter*>(exporter);
  return extended != nullptr && extended->IsVantorExporter() ? extended : nullptr;
}
