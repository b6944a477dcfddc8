// Inserting and finding kernel tags in the open-addressing map (beside the standard map on the
// same keys), and appending to arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/ratio_report.h"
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

namespace {

// Keys spread over the whole int range (a multiplicative scramble of 1..n: distinct, in no
// order), and the same keys shuffled for the finds, so that neither the adds nor the finds walk
// the buckets in order.
struct ScatteredKeys {
  std::vector<int> added;
  std::vector<int> found;
  explicit ScatteredKeys(int n) {
    for (int i = 1; i <= n; ++i)
      added.push_back(static_cast<int>(static_cast<uint32_t>(i) * 2654435761u));
    found = added;
    std::shuffle(found.begin(), found.end(), std::mt19937(12345));
  }
};

// Picoseconds per added-and-found key, for the per-item ratios between sizes.
void CountPerItem(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ps_per_item"] = benchmark::Counter(
      n * 1e-12, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Enough buckets for n entries without a growth (the table doubles past three quarters full).
int PresizedBuckets(int n) {
  return 2 * n + 1;
}

// n scattered keys added to an empty map (grown from its default size, cold) or to a map sized
// for them up front (warm), then every key found.
template <bool kPresized>
void HashMapScattered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const ScatteredKeys keys(n);
  for (auto _ : state) {
    ZILKHashMap<int, int> map(kPresized ? PresizedBuckets(n)
                                        : ZILKHashMap<int, int>::kDefaultBuckets);
    for (int i = 0; i < n; ++i) map.Add(keys.added[i], i);
    int sum = 0;
    for (const int key : keys.found) sum += map.GetValue(key);
    benchmark::DoNotOptimize(sum);
  }
  CountPerItem(state, n);
}

// The standard map doing the same work, for comparison.
template <bool kPresized>
void StdUnorderedMapScattered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const ScatteredKeys keys(n);
  for (auto _ : state) {
    std::unordered_map<int, int> map;
    if (kPresized) map.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) map[keys.added[i]] = i;
    int sum = 0;
    for (const int key : keys.found) {
      auto it = map.find(key);
      sum += it == map.end() ? 0 : it->second;
    }
    benchmark::DoNotOptimize(sum);
  }
  CountPerItem(state, n);
}

void BM_HashMapScatteredGrown(benchmark::State& state) {
  HashMapScattered<false>(state);
}
void BM_HashMapScatteredPresized(benchmark::State& state) {
  HashMapScattered<true>(state);
}
void BM_StdUnorderedMapScatteredGrown(benchmark::State& state) {
  StdUnorderedMapScattered<false>(state);
}
void BM_StdUnorderedMapScatteredPresized(benchmark::State& state) {
  StdUnorderedMapScattered<true>(state);
}
BENCHMARK(BM_HashMapScatteredGrown)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(BM_HashMapScatteredPresized)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(BM_StdUnorderedMapScatteredGrown)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(BM_StdUnorderedMapScatteredPresized)->Arg(4096)->Arg(16384)->Arg(65536);

// Registers the ratio of two benchmarks' per-item costs; a goal of 0 has none.
bool PerItemRatio(const char* label, const std::string& numerator, const std::string& denominator,
                  double goal) {
  return zilk::bench::AddRatio(
      {label, numerator, denominator, zilk::bench::Measure::kCounter, "ps_per_item", goal});
}

// Per-item cost against the 4k size: a map that stays flat as it grows costs the same per key.
// The standard map's lines are the reference the goal was set against.
[[maybe_unused]] const bool kRatios[] = {
    PerItemRatio("map per item, 16k / 4k, grown (cold)", "BM_HashMapScatteredGrown/16384",
                 "BM_HashMapScatteredGrown/4096", 1.2),
    PerItemRatio("map per item, 64k / 4k, grown (cold)", "BM_HashMapScatteredGrown/65536",
                 "BM_HashMapScatteredGrown/4096", 1.2),
    PerItemRatio("map per item, 16k / 4k, presized (warm)", "BM_HashMapScatteredPresized/16384",
                 "BM_HashMapScatteredPresized/4096", 1.2),
    PerItemRatio("map per item, 64k / 4k, presized (warm)", "BM_HashMapScatteredPresized/65536",
                 "BM_HashMapScatteredPresized/4096", 1.2),
    PerItemRatio("std::unordered_map per item, 16k / 4k, grown (cold)",
                 "BM_StdUnorderedMapScatteredGrown/16384", "BM_StdUnorderedMapScatteredGrown/4096",
                 0.0),
    PerItemRatio("std::unordered_map per item, 64k / 4k, grown (cold)",
                 "BM_StdUnorderedMapScatteredGrown/65536", "BM_StdUnorderedMapScatteredGrown/4096",
                 0.0),
    PerItemRatio("std::unordered_map per item, 64k / 4k, reserved (warm)",
                 "BM_StdUnorderedMapScatteredPresized/65536",
                 "BM_StdUnorderedMapScatteredPresized/4096", 0.0),
    PerItemRatio("map / std::unordered_map per item, 64k, grown (cold)",
                 "BM_HashMapScatteredGrown/65536", "BM_StdUnorderedMapScatteredGrown/65536", 0.0),
    PerItemRatio("map / std::unordered_map per item, 64k, presized (warm)",
                 "BM_HashMapScatteredPresized/65536", "BM_StdUnorderedMapScatteredPresized/65536",
                 0.0),
};

}  // namespace
