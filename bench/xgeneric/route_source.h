// The source of the import-route benchmarks: the connector started, the Bottom sample (or copies
// of it side by side) written once as a .brep and read by the peer, with its B-rep exporter.
#pragma once

#include <unistd.h>

#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dravo/zilk_brep_exporter.h"
#include "occt/occt_bench_models.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_document.h"

namespace zilk::bench {

// The connector started, the model written as a .brep and read by the peer, its B-rep exporter.
struct RouteSource {
  explicit RouteSource(int copies) {
    if (ConnectorStartup() != 0) return;
    started = true;
    if (ZILKPeerDocument::Register().IsFailure()) return;
    shape = zilkmil::occt::bench::Sample("Bottom.brep");
    if (shape.IsNull()) return;
    if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
    TopTools_IndexedMapOfShape faceMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    faces = faceMap.Extent();
    path = (std::filesystem::temp_directory_path() /
            ("xgeneric_route_bench_" + std::to_string(::getpid()) + "_" + std::to_string(copies) +
             ".brep"))
               .string();
    if (!BRepTools::Write(shape, path.c_str())) return;
    document = ZILKDocumentHandle(new ZILKPeerDocument(true, false, ZILKPeerDocument::kBRep));
    if (document->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
            .IsFailure() ||
        document->DoLoad().IsFailure())
      return;
    ZILKExportRepresentation* made = nullptr;
    if (document->GetVantorExportRep(ZILKRepType(zilk_rep_type::kBRep), made).IsFailure()) return;
    held = ZILKHandle<ZILKExportRepresentation>(made);
    exporter = dynamic_cast<ZILKBRepExporter*>(made);
    if (exporter == nullptr || exporter->GetNumberOfBodies(bodies).IsFailure()) exporter = nullptr;
  }
  ~RouteSource() {
    held = ZILKHandle<ZILKExportRepresentation>();
    document = ZILKDocumentHandle();
    if (!path.empty()) std::remove(path.c_str());
    if (started) ConnectorShutdown();
  }
  RouteSource(const RouteSource&) = delete;
  RouteSource& operator=(const RouteSource&) = delete;

  bool started = false;
  TopoDS_Shape shape;  // the model as the engine read it
  int faces = 0;
  int bodies = 0;
  std::string path;
  ZILKDocumentHandle document;
  ZILKHandle<ZILKExportRepresentation> held;
  ZILKBRepExporter* exporter = nullptr;
};

}  // namespace zilk::bench
