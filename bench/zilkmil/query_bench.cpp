// A cheap kernel query on a body: what every kernel entry costs on its own. In a build with the
// test hooks (ZILK_TEST_HOOKS) the hooks' lookup is part of every call; the label says which.
#include <benchmark/benchmark.h>

#include "zilkmil/zilkmil.h"
#include "zilktest/topology_description.h"

namespace {

#ifdef ZILK_BENCH_TEST_HOOKS
constexpr const char* kBuild = "with test hooks";
#else
constexpr const char* kBuild = "without test hooks";
#endif

void BM_EntityGetClassOfBody(benchmark::State& state) {
  if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk) {
    state.SkipWithError("no kernel session");
    return;
  }
  int body = 0;
  zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
  if (box.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr) != zilkmil::kResultOk) {
    state.SkipWithError("no box");
  } else {
    for (auto _ : state) {
      int entity_class = 0;
      benchmark::DoNotOptimize(ZILKMILEntityGetClass(body, &entity_class));
      benchmark::DoNotOptimize(entity_class);
    }
    state.SetLabel(kBuild);
  }
  if (ZILKMILTerminateSession(1) != zilkmil::kResultOk) state.SkipWithError("session not ended");
}
BENCHMARK(BM_EntityGetClassOfBody);

}  // namespace
