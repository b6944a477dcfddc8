// step-import-once: one STEP import in a fresh process, ours or the engine's, for the cold figures
// of peer_import_bench (which runs it once per cold repetition).
//   step-import-once ours IN.step OUT.x_b     the connector started, then the translation
//   step-import-once engine IN.step OUT.brep  the engine's read, transfer, fix and write
// Prints one line: the CPU seconds and wall seconds of the work, the peak resident growth over
// the resident memory before it (megabytes), the result code (the translation's; for the engine
// success or failure), the faces of the written file read back after the measurement, and the CPU
// seconds of the connector's start (part of the first figure). Exits with 0 when the file was
// written.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "step_import.h"
#include "support/ratio_report.h"
#include "zilkbase/zilp_result.h"

namespace {

int Usage() {
  std::fputs("usage: step-import-once ours IN.step OUT.x_b | engine IN.step OUT.brep\n", stderr);
  return 2;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const bool ours = std::strcmp(argv[1], "ours") == 0;
  if (!ours && std::strcmp(argv[1], "engine") != 0) return Usage();
  const std::string step = argv[2], out = argv[3];
  std::remove(out.c_str());

  zilk::bench::ResetPeakMemory();
  const double before = zilk::bench::ResidentMegabytes();
  const double wall = WallSeconds();
  const double cpu = zilk::bench::ProcessCpuSeconds();
  double startup = 0.0;
  uint32_t code = zilk_result::kFailure;
  int faces = -1;
  if (ours) {
    const zilk::bench::ImportSession session;
    startup = zilk::bench::ProcessCpuSeconds() - cpu;
    if (session.Started()) code = zilk::bench::OursStepToNative(step, out);
    const double seconds = zilk::bench::ProcessCpuSeconds() - cpu;
    const double elapsed = WallSeconds() - wall;
    const double growth = zilk::bench::PeakMemoryMegabytes() - before;
    if (zilk::bench::ImportWrote(code)) faces = zilk::bench::NativeFileFaces(out);
    std::printf("%.6f %.6f %.3f %u %d %.6f\n", seconds, elapsed, growth, code, faces, startup);
  } else {
    code = zilk::bench::EngineStepToBrep(step, out) ? zilk_result::kSuccess : zilk_result::kFailure;
    const double seconds = zilk::bench::ProcessCpuSeconds() - cpu;
    const double elapsed = WallSeconds() - wall;
    const double growth = zilk::bench::PeakMemoryMegabytes() - before;
    if (code == zilk_result::kSuccess) faces = zilk::bench::BrepFileFaces(out);
    std::printf("%.6f %.6f %.3f %u %d %.6f\n", seconds, elapsed, growth, code, faces, startup);
  }
  std::fflush(stdout);
  return faces > 0 ? 0 : 1;
}
