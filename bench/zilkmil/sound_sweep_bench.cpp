// The long form of the sound-results sweep: at least 3,000 successful body-changing calls on
// random primitives from one seed (ZILK_SWEEP_SEED overrides it), timed as one run; the counters
// give the seed, the calls, the successes and every false success, and the false successes and
// refusals that changed the partition are listed on stderr.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "zilktest/sound_sweep.h"

namespace {

void BM_SoundSweep(benchmark::State& state) {
  const char* seed_text = std::getenv("ZILK_SWEEP_SEED");
  const unsigned seed =
      seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : 20261216u;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zilkmil_sound_sweep_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  zilkmil::testing::SweepReport report;
  for (auto _ : state) {
    if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk) {
      state.SkipWithError("no kernel session");
      break;
    }
    zilkmil::testing::SoundSweep sweep(seed, folder.string());
    report = sweep.Run(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3);
    static_cast<void>(ZILKMILTerminateSession(1));
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  state.counters["seed"] = report.seed;
  state.counters["calls"] = report.calls;
  state.counters["successes"] = report.successes;
  state.counters["refusals"] = report.refusals;
  state.counters["false_successes"] = static_cast<double>(report.false_successes.size());
  state.counters["changed_on_failure"] = static_cast<double>(report.changed_on_failure.size());
  for (const std::string& s : report.false_successes)
    std::fprintf(stderr, "false success: %s\n", s.c_str());
  for (const std::string& s : report.changed_on_failure)
    std::fprintf(stderr, "changed on failure: %s\n", s.c_str());
}
BENCHMARK(BM_SoundSweep)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
