// Benchmarks registered to take turns, round after round.
#include "support/in_turns.h"

#include <cstdlib>

namespace zilk::bench {

// Text without a leading number parses to 0, so unset, "abc", "0" and "-3" all end in the
// fallback, while "5x" gives 5.
int Rounds(int fallback) {
  const char* text = std::getenv("ZILK_BENCH_ROUNDS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

void RegisterInTurns(const std::vector<TurnBenchmark>& benchmarks, int rounds,
                     const std::string& first_suffix) {
  for (int round = 0; round < rounds; ++round) {
    for (const TurnBenchmark& b : benchmarks) {
      // Rounds after the first share one plain name, so RatioReporter gathers them under one key
      // as separate runs.
      const std::string name = round == 0 ? b.name + first_suffix : b.name;
      benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name.c_str(), b.run)
                                                       ->Unit(benchmark::kMillisecond)
                                                       ->Iterations(1);
      if (b.manual_time) registered->UseManualTime();
    }
  }
}

}  // namespace zilk::bench
