// Milestone, one change, goto back: the cost must follow what changed, not the model size.
// Run on sheets of 100 and 10,000 faces.
#include <benchmark/benchmark.h>

#include <cmath>

#include "zilkmil/zilkmil.h"
#include "zilktest/topology_description.h"

namespace {

// A session holding one grid sheet of `faces` faces.
struct Model {
  explicit Model(int faces) {
    ZILKMILInitializeSession(1, nullptr);
    ZILKMILSessionGetCurrentPartition(&partition);
    const int side = static_cast<int>(std::lround(std::sqrt(faces)));
    zilkmil::testing::TopologyDescription d = zilkmil::testing::GridDescription(side, side);
    d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr);
    int n = 0;
    int* list = nullptr;
    ZILKMILBodyGetVertices(body, &n, &list);
    vertex = list[n / 2];
    ZILKMILMemoryRelease(list);
    ZILKMILBodyGetEdges(body, &n, &list);
    edge = list[n / 2];
    ZILKMILMemoryRelease(list);
  }
  ~Model() { ZILKMILTerminateSession(1); }
  int partition = 0, body = 0, vertex = 0, edge = 0;
};

// Goes back to the milestone and drops it, as a rollback bracket does.
void GotoAndDrop(int milestone) {
  int n = 0;
  int *a = nullptr, *b = nullptr, *c = nullptr;
  ZILKMILMilestoneGoto(milestone, &n, &a, &n, &b, &n, &c);
  for (int* list : {a, b, c})
    if (list) ZILKMILMemoryRelease(list);
  int* deleted = nullptr;
  ZILKMILMilestoneDelete(1, &milestone, &n, &deleted);
  if (deleted) ZILKMILMemoryRelease(deleted);
}

void BM_MilestoneToleranceGoto(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int milestone = 0;
    ZILKMILPartitionMakeMilestone(model.partition, &milestone);
    ZILKMILVertexSetTolerance(model.vertex, 1e-5);
    GotoAndDrop(milestone);
  }
  state.SetLabel("faces=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_MilestoneToleranceGoto)->Arg(100)->Arg(10000);

void BM_MilestoneReverseEdgeGoto(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int milestone = 0;
    ZILKMILPartitionMakeMilestone(model.partition, &milestone);
    ZILKMILReverseEdge(model.edge);
    GotoAndDrop(milestone);
  }
  state.SetLabel("faces=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_MilestoneReverseEdgeGoto)->Arg(100)->Arg(10000);

// Deleting a face edits its shell, whose side list holds every face: that one record's image
// grows with the shell.
void BM_MilestoneDeleteFaceGoto(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  int n = 0;
  int* faces = nullptr;
  ZILKMILBodyGetFaces(model.body, &n, &faces);
  const int face = faces[n / 2];
  ZILKMILMemoryRelease(faces);
  for (auto _ : state) {
    int milestone = 0;
    ZILKMILPartitionMakeMilestone(model.partition, &milestone);
    ZILKMILFaceDeleteFromSheetBody(face);
    GotoAndDrop(milestone);
  }
  state.SetLabel("faces=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_MilestoneDeleteFaceGoto)->Arg(100)->Arg(10000);

}  // namespace
