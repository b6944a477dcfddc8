// ZILKPeerBRepImporter: builds the engine's shapes from any connector's B-rep exporter, walking
// the topology by identifier: vertices and edges are made once and shared by every face that
// uses them, a seam gets both of its 2D curves, an edge without curve whose ends meet becomes a
// degenerate edge. 2D curves are put on their edge's range and the edges made same-parameter;
// every edge and vertex keeps at least the tolerance the exporter gives it (the engine may raise
// one to cover its 2D curves, never lower it). Nothing is repaired behind the exporter's back, so
// a fault of the data shows in the result.
#pragma once

#include "dravo/zilk_brep_importer.h"
#include "zilkpeer/zilkpeer_export.h"

class ZILKPeerDocument;

class ZILKPEER_API ZILKPeerBRepImporter : public ZILKDefaultBRepImporter {
 public:
  explicit ZILKPeerBRepImporter(ZILKPeerDocument* document);

  const char* GetName() const override { return "ZILKPeerBRepImporter"; }

  // Builds every body of the exporter into the document. A body that cannot be built is left
  // out and its failure returned (the others are still built), with an error event naming it;
  // the engine's exceptions end as kFailure. A body whose edges needed a tolerance above the
  // source's gets a warning event. The summary counts bodies, faces and edges made and edges
  // whose tolerance grew past the source's.
  [[nodiscard]] ZILPResult DoImport(ZILKBRepExporter* exporter) override;

  int GetNumberOfCreatedBodies() override { return created_; }

 private:
  int created_ = 0;
};
