// The topology route of the B-rep importer (description, kernel body, geometry, mapping) on a
// source read by the peer: the Bottom sample (323 faces) and 31 copies of it side by side (10,013
// faces), each written once as a .brep outside the timing. Each iteration imports every body of
// the source into a fresh target; the bodies made are deleted outside the timing. The run ends
// with the ratio of the per-face costs (goal 1.3: one pass over the source, look-ups through the
// maps, nothing that grows with the model).
// Measured 2026-12-16 (night), release preset, one core of the shared 8-core machine: Bottom
// 31.6 ms CPU a run (10.2k faces/s), 31 copies 765 ms (13.1k faces/s), every body made: per-face
// ratio 0.78, goal met.
#include <benchmark/benchmark.h>

#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_importcontext.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "route_source.h"
#include "support/ratio_report.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil.h"

namespace {

void TopologyRoute(benchmark::State& state, int copies) {
  const RouteSource source(copies, "topologyroute");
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
