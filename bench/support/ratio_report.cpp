// Ratios between benchmarks of one run, gathered by the console reporter.
#include "support/ratio_report.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zilk::bench {

namespace {
// The list is built on the first call because AddRatio runs from initialisers in other source
// files, whose order across files is not fixed; a plain global might not be constructed yet.
std::vector<Ratio>& Registered() {
  static std::vector<Ratio> ratios;
  return ratios;
}

// Leaves out the name's other parts, such as "/iterations:1" or "/manual_time", so a ratio can say
// "BM_EngineWalkCold/31" whatever the benchmark's settings, and its repetitions gather under one
// key.
std::string Key(const benchmark::BenchmarkReporter::Run& run) {
  const benchmark::BenchmarkName& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// The median of the values (the mean of the middle two of an even count); 0 for none.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // For 1, 2, 3, 10 the middle is 2, giving 0.5 * (2 + 3) = 2.5; for three values it is 1, the
  // central one.
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The format must consume exactly one double; text beyond 63 characters is cut.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

bool ResetPeakMemory() {
  // What earlier benchmarks freed goes back to the system first: kept by the allocator, it would
  // stay resident and be counted in this benchmark's peak.
  malloc_trim(0);
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";  // resets the peak resident set size
  // The flush makes the buffered write happen now, so a refused write, like a failed open, comes
  // back as false.
  return static_cast<bool>(refs.flush());
}

double PeakMemoryMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
  return 0.0;
}

bool AddRatio(Ratio ratio) {
  // The constant true lets a namespace-scope constant be initialised by the call.
  Registered().push_back(std::move(ratio));
  return true;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // A skipped run leaves no entry, so PrintRatios reports that side as not run.
    if (run.error_occurred || run.iterations == 0) continue;
    Times& times = runs_[Key(run)];
    if (run.run_type == Run::RT_Iteration) {
      times.cpu += run.cpu_accumulated_time;
      times.real += run.real_accumulated_time;
      times.iterations += static_cast<double>(run.iterations);
      // Each run counts once here whatever its iterations, whereas the sums above weight the mean
      // by iterations.
      times.run_cpu.push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
      times.run_real.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
    } else if (run.aggregate_name == "mean") {
      // Adjusted times are per iteration in the run's own unit; for milliseconds the multiplier is
      // 1000, so 5.2 becomes 0.0052 s.
      const double seconds = 1.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      times.mean_cpu = run.GetAdjustedCPUTime() * seconds;
      times.mean_real = run.GetAdjustedRealTime() * seconds;
      times.has_mean = true;
    } else {
      // Other aggregates, such as the standard deviation, must not reach the counters below, where
      // they would overwrite real values.
      continue;
    }
    for (const auto& [name, counter] : run.counters) {
      times.counters[name] = counter.value;
      if (run.run_type == Run::RT_Iteration) times.run_counters[name].push_back(counter.value);
    }
  }
  // The base class prints the usual console table.
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatios(std::ostream& out) const {
  if (Registered().empty()) return;
  out << "\nRatios (first / second; a goal is the largest ratio that meets it)\n";
  for (const Ratio& r : Registered()) {
    out << "  " << r.label << ": ";
    const auto num = runs_.find(r.numerator);
    // Handled before the denominator is looked up, since a limit has none.
    if (r.measure == Measure::kLimit) {
      const std::map<std::string, double>* counters =
          num != runs_.end() && num->second.Measured() ? &num->second.counters : nullptr;
      // The empty iterator only gives the conditional its type; the null test below keeps it from
      // being compared.
      const auto value =
          counters ? counters->find(r.counter) : std::map<std::string, double>::const_iterator();
      if (!counters || value == counters->end()) {
        out << "not measured (" << r.numerator << " did not run or has no " << r.counter << ")\n";
        continue;
      }
      out << Format("%.4g", value->second) << " " << r.counter
          << "  goal <= " << Format("%g", r.goal)
          << (value->second <= r.goal ? ": met" : ": NOT met") << '\n';
      continue;
    }
    const auto den = runs_.find(r.denominator);
    const bool num_ran = num != runs_.end() && num->second.Measured();
    const bool den_ran = den != runs_.end() && den->second.Measured();
    if (!num_ran || !den_ran) {
      // With both sides missing, only the numerator is named.
      out << "not measured (" << (num_ran ? r.denominator : r.numerator) << " did not run)\n";
      continue;
    }
    const Times& a = num->second;
    const Times& b = den->second;
    double shown = 0.0;
    if (r.measure == Measure::kTime) {
      // Both sides need single runs; otherwise both fall back to means, so a median is never set
      // against a mean.
      const bool median = r.average == Average::kMedian && !a.run_cpu.empty() && !b.run_cpu.empty();
      const double a_cpu = median ? Median(a.run_cpu) : a.Cpu();
      const double b_cpu = median ? Median(b.run_cpu) : b.Cpu();
      const double cpu = a_cpu / b_cpu;
      const double real = median ? Median(a.run_real) / Median(b.run_real) : a.Real() / b.Real();
      out << Format("%.3f", cpu) << " CPU, " << Format("%.3f", real) << " wall ("
          << Format("%.4g", 1e3 * a_cpu) << " ms / " << Format("%.4g", 1e3 * b_cpu) << " ms CPU"
          << (median ? ", medians of " + std::to_string(a.run_cpu.size()) + " / " +
                           std::to_string(b.run_cpu.size()) + " runs)"
                     : ")");
      // Only the CPU ratio is judged against the goal; wall time is just shown.
      shown = cpu;
    } else {
      const auto x = a.counters.find(r.counter);
      const auto y = b.counters.find(r.counter);
      if (x == a.counters.end() || y == b.counters.end() || y->second == 0.0) {
        out << "no " << r.counter << " counter\n";
        continue;
      }
      double x_value = x->second, y_value = y->second;
      std::string runs;
      const auto xs = a.run_counters.find(r.counter);
      const auto ys = b.run_counters.find(r.counter);
      if (r.average == Average::kMedian && xs != a.run_counters.end() &&
          ys != b.run_counters.end()) {
        x_value = Median(xs->second);
        y_value = Median(ys->second);
        runs = ", medians of " + std::to_string(xs->second.size()) + " / " +
               std::to_string(ys->second.size()) + " runs";
      }
      // The check above saw only the last value: runs of 0, 0, 4 pass it, yet their median is 0
      // and would divide by zero.
      if (y_value == 0.0) {
        out << "no " << r.counter << " counter\n";
        continue;
      }
      shown = x_value / y_value;
      const char* format = runs.empty() ? "%.0f" : "%.4g";
      out << Format("%.3f", shown) << " (" << Format(format, x_value) << " / "
          << Format(format, y_value) << " " << r.counter << runs << ")";
    }
    // The unrounded ratio is compared, so with a goal of 1.5 a ratio of 1.5004 prints as 1.500 but
    // is not met.
    if (r.goal > 0.0)
      out << "  goal <= " << Format("%g", r.goal) << (shown <= r.goal ? ": met" : ": NOT met");
    out << '\n';
  }
}

}  // namespace zilk::bench
