// ZILKPeerAttributedBRepExporter: the peer's B-rep exporter together with the attribute exporter
// of the same source, which answers on its identifiers.
#pragma once

#include <memory>

#include "xcaf/peer_source_shapes.h"
#include "zilkpeer/zilk_peer_attribute_exporter.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"

class ZILKPeerAttributedBRepExporter : public ZILKPeerBRepExporter {
 public:
  // Reads the document's source model and its XCAF tables; the document must outlive it.
  explicit ZILKPeerAttributedBRepExporter(ZILKPeerDocument* document);
  ~ZILKPeerAttributedBRepExporter() override;

  // The exporter's own attribute exporter (owned by it, the same for every call).
  [[nodiscard]] ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter) override;

 private:
  ZILKPeerSourceShapes shapes_;
  ZILKPeerAttributeExporter attributes_;
};
