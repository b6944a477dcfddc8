// The topology route of the B-rep importer (description, kernel body, geometry, mapping) on a
// source read by the peer: the Bottom sample (323 faces) and 31 copies of it side by side (10,013
// faces), each written once as a .brep outside the timing. Each iteration imports every body of
// the source into a fresh target; the bodies made are deleted outside the timing. The run ends
// with the ratio of the per-face costs (goal 1.3: one pass over the source, look-ups through the
// maps, nothing that grows with the model).
// Measured 2026-12-16, release preset, 8-core machine under load 30 (the test preset running
// beside it): Bottom 2.10 ms CPU a run (154k faces/s), 31 copies 198 ms (51k faces/s): per-face
// ratio 3.0, goal not met. Bottom's 30 poles (edges of no curve, used once) are refused by the
// kernel's solid description, so no body is made (bodies_made 0) and the runs time the
// description, the kernel's refusal and the stand-in of the trim route; the ratio says little
// until poles come over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "gk/gk_importcontext.h"
#include "occt/occt_bench_models.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "support/ratio_report.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

// The connector started, the model written as a .brep and read by the peer, its B-rep exporter.
struct RouteSource {
  explicit RouteSource(int copies) {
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
            ("xgeneric_topologyroute_bench_" + std::to_string(::getpid()) + "_" +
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

void TopologyRoute(benchmark::State& state, int copies) {
  const RouteSource source(copies);
  if (source.exporter == nullptr || source.bodies == 0) {
    state.SkipWithError("no source");
    return;
  }
  int made = 0;
  for (auto _ : state) {
    Ps_DocumentTag target(false, true);
    ZILKGenericBRepImporter importer(&target);
    Gk_ImportContext context(&target, source.document.Get());
    for (int i = 0; i < source.bodies; ++i) {
      ZILKIdentifier body;
      if (source.exporter->GetBodyAt(i, body).IsFailure() ||
          importer.CreateTopologyBody(source.exporter, body, &context).IsFailure()) {
        state.SkipWithError("a body was not imported");
        return;
      }
    }
    state.PauseTiming();
    made = importer.GetNumberOfCreatedBodies();
    for (int i = 0; i < made; ++i) {
      int tag = Ps_TagValue(importer.GetCreatedBodyAt(i));
      if (tag != 0 && ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk) {
        state.SkipWithError("a made body could not be deleted");
        return;
      }
    }
    state.ResumeTiming();
  }
  state.counters["faces"] = source.faces;
  state.counters["bodies_made"] = made;
  state.counters["faces_per_second"] =
      benchmark::Counter(source.faces, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["seconds_per_face"] = benchmark::Counter(
      source.faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TopologyRouteBottom(benchmark::State& state) {
  TopologyRoute(state, 1);
}
BENCHMARK(BM_TopologyRouteBottom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TopologyRoute10k(benchmark::State& state) {
  TopologyRoute(state, 31);
}
BENCHMARK(BM_TopologyRoute10k)->Unit(benchmark::kMillisecond)->Iterations(1);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"topology route per face, 10,013 faces / 323 faces", "BM_TopologyRoute10k",
              "BM_TopologyRouteBottom", Measure::kCounter, "seconds_per_face", 1.3}),
};

}  // namespace
