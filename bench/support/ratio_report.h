// Ratios between benchmarks of one run (ours against the engine, a conversion against the
// operation it frames), printed side by side after the run by the benchmark binaries' main.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zilk::bench {

// What a ratio compares: time per iteration (CPU and wall clock), or a counter's value; or, for
// kLimit, one benchmark's counter against the goal itself (no denominator: a budget, such as a
// peak memory in megabytes).
enum class Measure { kTime, kCounter, kLimit };

// How a time ratio sums up a benchmark's runs: the mean over every run, or the median of the runs'
// times per iteration (robust against a loaded machine's outliers when a benchmark repeats).
enum class Average { kMean, kMedian };

struct Ratio {
  std::string label;
  // Benchmarks by function name, with "/args" when the benchmark takes arguments.
  std::string numerator;
  std::string denominator;
  Measure measure = Measure::kTime;
  std::string counter;  // for Measure::kCounter and Measure::kLimit
  double goal = 0.0;    // the largest ratio that meets the goal; 0: no goal
  // For Measure::kTime; for Measure::kCounter, kMedian takes the median of the counter's values
  // over the runs instead of the last run's value.
  Average average = Average::kMean;
};

// Registers a ratio for the report; meant for a namespace-scope initialiser in a benchmark file.
bool AddRatio(Ratio ratio);

// The process's peak resident memory since the last reset, in megabytes; the reset (after giving
// the allocator's free memory back to the system) makes the next reading the peak of what runs
// after it (false where the system cannot reset it).
bool ResetPeakMemory();
double PeakMemoryMegabytes();

// A console reporter that also keeps every run's times and counters for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // One line per registered ratio; a side that did not run (filtered out, failed) says so.
  void PrintRatios(std::ostream& out) const;

 private:
  // Seconds per iteration, over every repetition of a benchmark; with only aggregates reported
  // (--benchmark_report_aggregates_only), their mean.
  struct Times {
    double cpu = 0.0, real = 0.0, iterations = 0.0;
    double mean_cpu = 0.0, mean_real = 0.0;
    bool has_mean = false;
    std::vector<double> run_cpu, run_real;                    // per iteration, one entry per run
    std::map<std::string, double> counters;                   // the last run's values
    std::map<std::string, std::vector<double>> run_counters;  // every run's values
    double Cpu() const { return iterations > 0.0 ? cpu / iterations : mean_cpu; }
    double Real() const { return iterations > 0.0 ? real / iterations : mean_real; }
    bool Measured() const { return iterations > 0.0 || has_mean; }
  };
  std::map<std::string, Times> runs_;
};

}  // namespace zilk::bench
