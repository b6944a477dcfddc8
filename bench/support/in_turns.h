// Benchmarks that take turns: on a shared machine load comes and goes, so the sides of a ratio run
// one after the other, round after round, rather than each all its repetitions in a row; the
// ratios then take the medians of the rounds (Average::kMedian).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace zilk::bench {

struct TurnBenchmark {
  std::string name;
  std::function<void(benchmark::State&)> run;
  // The benchmark sets each iteration's time itself (State::SetIterationTime), as one that times
  // work done in another process does.
  bool manual_time = false;
};

// The number of rounds: ZILK_BENCH_ROUNDS when it is set to a positive number, else `fallback`.
int Rounds(int fallback);

// Registers `rounds` rounds of the benchmarks, each round running every one of them once (one
// iteration, times in milliseconds) in the order given. The first round's names end with
// `first_suffix` when it is not empty (a cold round told apart from the warm ones).
void RegisterInTurns(const std::vector<TurnBenchmark>& benchmarks, int rounds,
                     const std::string& first_suffix);

}  // namespace zilk::bench
