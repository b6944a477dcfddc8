// Milestone, one change, goto back: the cost must follow what changed, not the model size.
// Run on sheets of 100 and 10,000 faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilktest/topology_description.h"

namespace {

using zilkmil::kResultOk;

// The middle entry of one of a body's lists, 0 when the list cannot be had.
int Middle(ZILKMILResult (*ask)(int, int*, int**), int body) {
  int n = 0;
  int* list = nullptr;
  if (ask(body, &n, &list) != kResultOk || n == 0) return 0;
  const int middle = list[n / 2];
  return ZILKMILMemoryRelease(list) == kResultOk ? middle : 0;
}

// A session holding one grid sheet of `faces` faces.
struct Model {
  explicit Model(int faces) {
    const int side = static_cast<int>(std::lround(std::sqrt(faces)));
    zilkmil::testing::TopologyDescription d = zilkmil::testing::GridDescription(side, side);
    ok = ZILKMILInitializeSession(1, nullptr) == kResultOk &&
         ZILKMILSessionGetCurrentPartition(&partition) == kResultOk &&
         d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr) == kResultOk;
    vertex = Middle(ZILKMILBodyGetVertices, body);
    edge = Middle(ZILKMILBodyGetEdges, body);
    ok = ok && vertex != 0 && edge != 0;
  }
  ~Model() {
    if (ZILKMILTerminateSession(1) != kResultOk) std::fputs("session did not end\n", stderr);
  }
  bool ok = false;
  int partition = 0, body = 0, vertex = 0, edge = 0;
};

// Goes back to the milestone and drops it, as a rollback bracket does; false when a step fails.
bool GotoAndDrop(int milestone) {
  int n = 0;
  int *a = nullptr, *b = nullptr, *c = nullptr;
  bool ok = ZILKMILMilestoneGoto(milestone, &n, &a, &n, &b, &n, &c) == kResultOk;
  for (int* list : {a, b, c})
    if (list) ok = ZILKMILMemoryRelease(list) == kResultOk && ok;
  int* deleted = nullptr;
  ok = ZILKMILMilestoneDelete(1, &milestone, &n, &deleted) == kResultOk && ok;
  if (deleted) ok = ZILKMILMemoryRelease(deleted) == kResultOk && ok;
  return ok;
}

void BM_MilestoneToleranceGoto(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  if (!model.ok) state.SkipWithError("model");
  for (auto _ : state) {
    int milestone = 0;
    if (ZILKMILPartitionMakeMilestone(model.partition, &milestone) != kResultOk ||
        ZILKMILVertexSetTolerance(model.vertex, 1e-5) != kResultOk || !GotoAndDrop(milestone))
      state.SkipWithError("milestone, tolerance, goto");
  }
  state.SetLabel("faces=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_MilestoneToleranceGoto)->Arg(100)->Arg(10000);

void BM_MilestoneReverseEdgeGoto(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  if (!model.ok) state.SkipWithError("model");
  for (auto _ : state) {
    int milestone = 0;
    if (ZILKMILPartitionMakeMilestone(model.partition, &milestone) != kResultOk ||
        ZILKMILReverseEdge(model.edge) != kResultOk || !GotoAndDrop(milestone))
      state.SkipWithError("milestone, reverse, goto");
  }
  state.SetLabel("faces=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_MilestoneReverseEdgeGoto)->Arg(100)->Arg(10000);

// Deleting a face edits its shell, whose side list holds every face: that one record's image
// grows with the shell.
void BM_MilestoneDeleteFaceGoto(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  const int face = Middle(ZILKMILBodyGetFaces, model.body);
  if (!model.ok || face == 0) state.SkipWithError("model");
  for (auto _ : state) {
    int milestone = 0;
    if (ZILKMILPartitionMakeMilestone(model.partition, &milestone) != kResultOk ||
        ZILKMILFaceDeleteFromSheetBody(face) != kResultOk || !GotoAndDrop(milestone))
      state.SkipWithError("milestone, delete, goto");
  }
  state.SetLabel("faces=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_MilestoneDeleteFaceGoto)->Arg(100)->Arg(10000);

}  // namespace
