// ZILKDefaultBRepExporter: the representation type of B-rep exporters.
#include "dravo/zilk_default_brep_exporter.h"

const ZILKRepType& ZILKDefaultBRepExporter::GetType() const {
  static const ZILKRepType type(zilk_rep_type::kBRep);
  return type;
}

ZILPResult ZILKDefaultBRepExporter::Copy(void*) {
  return zilk_result::kNotImplemented;
}
