// The main of the benchmark binaries that print ratios: the usual run, then the ratios.
#include <benchmark/benchmark.h>

#include <iostream>

#include "support/ratio_report.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  zilk::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(std::cout);
  std::cout.flush();
  benchmark::Shutdown();
  return 0;
}
