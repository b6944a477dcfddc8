// What the import-route benchmarks share: the connector started and a source read by the peer from
// the Bottom sample or copies of it side by side, written once as a .brep outside the timing.
#pragma once

#include <unistd.h>

#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_rep_type.h"
#include "occt/occt_bench_models.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_document.h"

// The connector started, the model written as a .brep and read by the peer, its B-rep exporter.
struct RouteSource {
  // `name` names the temporary file after the benchmark.
  RouteSource(int copies, const char* name) {
    if (ConnectorStartup() != 0) return;
    started = true;
    if (ZILKPeerDocument::Register().IsFailure()) return;
    TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
    if (shape.IsNull()) return;
    if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
    TopTools_IndexedMapOfShape faceMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    faces = faceMap.Extent();
    path = (std::filesystem::temp_directory_path() /
            ("xgeneric_" + std::string(name) + "_bench_" + std::to_string(::getpid()) + "_" +
             std::to_string(copies) + ".brep"))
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
  int faces = 0;
  int bodies = 0;
  std::string path;
  ZILKDocumentHandle document;
  ZILKHandle<ZILKExportRepresentation> held;
  ZILKBRepExporter* exporter = nullptr;
};
