// Inserting and finding kernel tags in the open-addressing map, and appending to arrays.
#include <benchmark/benchmark.h>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"

static void BM_HashMapInsertFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ZILKHashMap<int, int> map;
    for (int tag = 1; tag <= n; ++tag) map.Add(tag * 3, tag);
    int sum = 0;
    for (int tag = 1; tag <= n; ++tag) sum += map.GetValue(tag * 3);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HashMapInsertFind)->Range(16, 1 << 16);

static void BM_ArrayAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ZILKDynamicArray<int> tags;
    for (int i = 0; i < n; ++i) tags.Add(i);
    benchmark::DoNotOptimize(tags.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAdd)->Range(16, 1 << 16);
