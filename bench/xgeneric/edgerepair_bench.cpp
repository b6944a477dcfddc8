// The cost of repairing one edge, as the stage-2 healing repairs every edge of a body one call at
// a time: the kernel's edge repair alone, and the healer's edge repair (the kernel's under a
// rollback milestone, with its checks after it), each call on the next edge of the body in turn.
// On the 323-face Bottom sample and on the 10,013-face body of 31 copies of it read as one body;
// the model is made outside the timing, and so is the run's first repair, which converts the body
// (a walk over the body pays it once). A per-edge cost that grows with the body means a call
// works on the whole body, not on the edge's neighbourhood: the run ends with the ratio of the
// two bodies' per-edge times (goal 2).
// Measured 2026-12-15, test preset (RelWithDebInfo), shared 8-core machine under load 11 to 19,
// sound edges. Before the kernel kept the body's converted shape between repairs (every call
// read and converted the whole body): kernel repair 4.7 ms per edge on Bottom (751 edges), 696 ms
// on the 31 copies (23,281 edges), ratio 147; the healer's 10.9 ms and 761 ms (ratio 70). Since:
// kernel repair 23.8 us and 31.5 us per edge, ratio 1.3, goal met; the healer's 0.68 ms and
// 11.2 ms (ratio 16, goal not met): what is left grows with the body outside the kernel's edge
// repair. The first repair of a run still converts the body once (about 1 s on the 31 copies).
// That rest was the healer's rollback: an edge it counts as not repaired (an edge without a curve,
// which the kernel leaves as it is) sends it back to the step's milestone, and going back moved
// the store's revision although nothing had been written since the milestone, so the next repair
// read and converted the whole body again. Going back over no change now leaves the revision.
// Measured 2026-12-15, release preset, shared 8-core machine under load 4 to 9, two runs a side
// alternated (before, after, before, after), Bottom / 31 copies per edge: the healer's repair
// 1.22 ms / 17.3 ms and 0.94 ms / 15.7 ms before (ratios 14.2 and 16.7), 72 us / 61 us and
// 35 us / 40 us after (ratios 0.84 and 1.14, goal met); the kernel's repair alone 24 to 35 us /
// 32 to 68 us on both sides (ratios 1.3 to 1.9).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_system.h"
#include "occt/occt_bench_models.h"
#include "support/ratio_report.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

// The healer's private edge repair, as the benchmark drives it.
struct Ps_Healer2EdgeRepairProbe {
  static ZILKMILResult EdgeRepair(Ps_Healer2& healer, int edge) { return healer.EdgeRepair(edge); }
};

namespace {

// The connector started and the body of `copies` copies of Bottom with its edges.
struct Model {
  explicit Model(int copies) {
    if (ConnectorStartup() != 0) return;
    started = true;
    TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
    if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("xgeneric_edgerepair_bench_" + std::to_string(::getpid())))
                                 .string();
    BRepTools::Write(shape, path.c_str());
    int read = 0;
    if (zilkmil::ImportBrepFile(path.c_str(), &read) == zilkmil::kResultOk) body = read;
    std::remove(path.c_str());
    if (body == 0) return;
    Ps_KernelArray<int> all;
    if (ZILKMILBodyGetEdges(body, all.count(), all.out()) != zilkmil::kResultOk) return;
    edges.assign(all.Data(), all.Data() + all.Count());
  }
  ~Model() {
    while (started && Ps_System::Instance.GetStartCount() > 0) {
      if (ConnectorShutdown() != 0) break;
    }
  }

  bool started = false;
  int body = 0;
  std::vector<int> edges;
};

void SetCounters(benchmark::State& state, const Model& model) {
  state.counters["edges"] = static_cast<double>(model.edges.size());
  state.counters["edges_per_second"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::to_string(model.edges.size()) + " edges in the body");
}

void KernelEdgeRepair(benchmark::State& state, int copies) {
  const Model model(copies);
  if (model.edges.empty()) {
    state.SkipWithError("no model");
    return;
  }
  ZILKMILEdgeRepairOpt options;
  options.repair_tolerance = 1;
  options.max_tolerance = Ps_Healer2::MaxEdgeTolerance;
  // The run's first repair, which converts the body, outside the timing: a walk over the body's
  // edges pays it once.
  ZILKMILTplgyTrack first;
  if (ZILKMILEdgeRepair(1, &model.edges.back(), &options, &first) != zilkmil::kResultOk ||
      (first.records != nullptr && ZILKMILTrackMemoryFree(&first) != zilkmil::kResultOk)) {
    state.SkipWithError("first repair failed");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    const int edge = model.edges[next];
    next = (next + 1) % model.edges.size();
    ZILKMILTplgyTrack track;
    const ZILKMILResult result = ZILKMILEdgeRepair(1, &edge, &options, &track);
    if (track.records != nullptr && ZILKMILTrackMemoryFree(&track) != zilkmil::kResultOk) {
      state.SkipWithError("track not released");
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  SetCounters(state, model);
}

void HealerEdgeRepair(benchmark::State& state, int copies) {
  const Model model(copies);
  if (model.edges.empty()) {
    state.SkipWithError("no model");
    return;
  }
  Ps_Healer2 healer(model.body);
  benchmark::DoNotOptimize(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, model.edges.back()));
  size_t next = 0;
  for (auto _ : state) {
    const int edge = model.edges[next];
    next = (next + 1) % model.edges.size();
    benchmark::DoNotOptimize(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, edge));
  }
  SetCounters(state, model);
}

void BM_KernelEdgeRepairBottom(benchmark::State& state) {
  KernelEdgeRepair(state, 1);
}
BENCHMARK(BM_KernelEdgeRepairBottom)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_KernelEdgeRepair10k(benchmark::State& state) {
  KernelEdgeRepair(state, 31);
}
BENCHMARK(BM_KernelEdgeRepair10k)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_HealerEdgeRepairBottom(benchmark::State& state) {
  HealerEdgeRepair(state, 1);
}
BENCHMARK(BM_HealerEdgeRepairBottom)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_HealerEdgeRepair10k(benchmark::State& state) {
  HealerEdgeRepair(state, 31);
}
BENCHMARK(BM_HealerEdgeRepair10k)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"kernel edge repair per edge, 10,013 faces / 323 faces", "BM_KernelEdgeRepair10k",
              "BM_KernelEdgeRepairBottom", Measure::kTime, "", 2.0}),
    AddRatio({"healer edge repair per edge, 10,013 faces / 323 faces", "BM_HealerEdgeRepair10k",
              "BM_HealerEdgeRepairBottom", Measure::kTime, "", 2.0}),
};

}  // namespace
