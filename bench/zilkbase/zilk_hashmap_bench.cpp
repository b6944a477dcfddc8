// Inserting and finding kernel tags in the open-addressing map (beside the standard map on the
// same keys), and appending to arrays.
#include <benchmark/benchmark.h>

#include <unordered_map>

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

// The standard map on the same keys, inserted and found the same way, for comparison.
static void BM_StdUnorderedMapInsertFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::unordered_map<int, int> map;
    for (int tag = 1; tag <= n; ++tag) map[tag * 3] = tag;
    int sum = 0;
    for (int tag = 1; tag <= n; ++tag) {
      auto it = map.find(tag * 3);
      sum += it == map.end() ? 0 : it->second;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StdUnorderedMapInsertFind)->Range(16, 1 << 16);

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
