// ZILKDefaultBRepExporter: the B-rep exporter base that connectors derive from; it answers the
// representation type "BRep" and the framework's questions about copies and orientations.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_brep_exporter.h"

class DRAVO_API ZILKDefaultBRepExporter : public ZILKBRepExporter {
 public:
  explicit ZILKDefaultBRepExporter(ZILKDocument* document) : ZILKBRepExporter(document) {}

  // "BRep".
  const ZILKRepType& GetType() const override;

  using ZILKBRepExporter::Copy;
  // A copy of native data handed in by address; not offered by the base.
  [[nodiscard]] virtual ZILPResult Copy(void* native);
  // True: orientations answered by this exporter (faces in shells, coedges on edges, curves on
  // edges) describe the model as it is, so a reader need not work them out again.
  virtual bool IsSupplyingCorrectOrientations() const { return true; }
};
