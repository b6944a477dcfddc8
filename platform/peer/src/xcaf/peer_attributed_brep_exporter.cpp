// ZILKPeerAttributedBRepExporter: the B-rep exporter with its attribute exporter.
#include "xcaf/peer_attributed_brep_exporter.h"

#include "zilkpeer/zilk_peer_document.h"

// Ties a B-rep exporter to an attribute exporter over one document: shapes_ is built first because
// attributes_ is handed its address, and GetAttributeExporter lends out that member without
// passing ownership.
ZILKPeerAttributedBRepExporter::ZILKPeerAttributedBRepExporter(ZILKPeerDocument* document)
    : ZILKPeerBRepExporter(document),
      shapes_(document->SourceModel()),
      attributes_(document->XcafModel(), &shapes_) {}

ZILKPeerAttributedBRepExporter::~ZILKPeerAttributedBRepExporter() = default;

ZILPResult ZILKPeerAttributedBRepExporter::GetAttributeExporter(ZILKAttributeExporter*& exporter) {
  exporter = &attributes_;
  return zilk_result::kSuccess;
}
