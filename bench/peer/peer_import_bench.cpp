// A STEP file imported into a native part file, file to file, through the peer connector's STEP
// source and the connector's GENERIC target as xgeneric-translate imports (a binary .x_b in
// metres, "BRep" and "Assembly" moved, the STEP healing post-process on), against Open CASCADE
// reading the same file (STEPControl_Reader and its transfer), fixing the shape (ShapeFix_Shape)
// and writing it as a .brep (BRepTools::Write). On a STEP file of the Bottom sample (323 faces)
// and one of 31 copies of it side by side (10,013 faces), written once before any timing.
//
// Cold: the first run in a fresh process (step-import-once, run again for each repetition; ours
// counts the connector's start too). Warm: in this process, after one untimed run of the same
// side and model. Both sides are timed alike, in process CPU time from before the read to after
// the write, and each writes its file; what it wrote is read back after the timing (faces
// counted; ours must be a binary native file), and our translation's result is the label ("ok",
// "partial"). Memory: the peak resident growth of the run over the resident memory before it,
// per face. The sides take turns, round after round, the first side changing every round
// (ZILK_BENCH_ROUNDS rounds, 5 by default); the ratios are the medians' (goal: ours at least as
// fast, 1.0), beside them the memory per face of both sides.
//
// Measured again on the evening of 2026-12-17, release preset, shared 8-core machine under a
// load of 15 to 30 (other builds beside), CPU medians: Bottom five rounds, cold 14.95 s against
// 2.00 s: 7.48x; warm 15.07 s against 2.17 s: 6.95x; peak resident growth per face 146.7
// against 104.1 kB cold, 79.4 against 61.5 kB warm. 31 x Bottom one round (a run of ours took
// half an hour of wall time at that load): cold 573.4 s against 68.1 s: 8.41x; warm not
// measured. The goal is NOT met. Our translation answers "ok" on both models, every run. The
// engine's side took about 1.5 times its morning figures, ours about 4.5 times: our import has
// slowed by more than the load explains.
//
// The morning's measurement, five rounds under a load of 5 to 39: Bottom cold 3.34 s against
// 1.30 s (2.56x), warm 4.84 s against 1.24 s (3.91x); 31 x Bottom cold 87.0 s against 40.2 s
// (2.17x), warm 103.8 s against 36.8 s (2.82x). Our translation answered "partial" on both
// models then, every run: of Bottom, the native body kept two faces the kernel check cannot
// examine (their span cannot be had), where the engine's analyzer finds the shape it reads from
// the same file valid. The warm runs come out slower than the cold ones on both sides: this
// process has the 31-copy runs behind it and gives its free memory back before each run (for the
// memory figure), so each run faults its pages in again. The profile below is of the morning's
// build.
//
// What stands in the way, sampled (perf) on our cold runs, in shares of our time (Bottom; 31 x
// Bottom where it differs): the STEP healing post-process of the bodies, 68 % (72 %) by itself
// more than the engine's whole run. In it the stage-2 healer's edge repair pass, 56 % (58 %):
// measuring each edge's curve against its faces, point after point projected on the surface
// through the engine's projector, which builds a new search grid for every point, 34 % (27 %);
// and the kernel's edge repair, 21 % (30 %), nine tenths of it reading the whole body from the
// store for every repaired edge. The trimming of the face surfaces, 12 % (13 %), nearly all of it
// building the body's engine shape for the face spans. The peer's STEP read into its XCAF
// document, 30 % (25 %), costs about what the engine's read and transfer cost (on Bottom 57 % of
// its run, its shape fix 34 %, the .brep write 2 %); the import itself 1 %, the save under 1 %.
// Without the healing post-process our run would take about a third of its time: within the goal
// cold on both models.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "step_import.h"
#include "support/in_turns.h"
#include "support/ratio_report.h"
#include "zilkbase/zilp_result.h"

namespace {

using zilk::bench::ImportSession;

enum class Side { kOurs, kEngine };

constexpr int kCopies[] = {1, 31};

std::string BenchFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("peer_import_bench_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

std::string OutputFile(Side side, int copies, bool cold) {
  return BenchFile(std::string(side == Side::kOurs ? "ours" : "engine") + (cold ? "_cold" : "") +
                   std::to_string(copies) + (side == Side::kOurs ? ".x_b" : ".brep"));
}

// The STEP file of `copies` copies of Bottom, written on first use; the files of the run go with
// the process.
struct StepModel {
  explicit StepModel(int n) : copies(n), step(BenchFile("bottom" + std::to_string(n) + ".step")) {
    ready = zilk::bench::WriteBottomStep(copies, step, &faces) && faces > 0;
  }
  ~StepModel() {
    std::remove(step.c_str());
    for (Side side : {Side::kOurs, Side::kEngine}) {
      for (bool cold : {false, true}) std::remove(OutputFile(side, copies, cold).c_str());
    }
  }
  StepModel(const StepModel&) = delete;
  StepModel& operator=(const StepModel&) = delete;

  int copies;
  std::string step;
  int faces = 0;
  bool ready = false;
};

const StepModel& Model(int copies) {
  if (copies == 1) {
    static const StepModel one(1);
    return one;
  }
  static const StepModel many(31);
  return many;
}

// The connector for the warm runs of ours: started once, on first use, for the whole process.
bool SessionStarted() {
  static const ImportSession session;
  return session.Started();
}

void SetCounters(benchmark::State& state, const StepModel& model, double cpu_seconds,
                 double wall_seconds, double growth_megabytes, uint32_t code, int written) {
  state.counters["faces"] = model.faces;
  state.counters["faces_per_second"] = cpu_seconds > 0.0 ? model.faces / cpu_seconds : 0.0;
  state.counters["cpu_ms"] = 1e3 * cpu_seconds;
  state.counters["wall_ms"] = 1e3 * wall_seconds;
  state.counters["kB_per_face"] = 1024.0 * growth_megabytes / model.faces;
  state.counters["result"] = static_cast<double>(code);
  state.counters["faces_written"] = written;
}

// One run of a side in this process; false when it did not write its file.
bool RunSide(Side side, const StepModel& model, uint32_t* code) {
  const std::string out = OutputFile(side, model.copies, false);
  if (side == Side::kOurs) {
    *code = zilk::bench::OursStepToNative(model.step, out);
    return zilk::bench::ImportWrote(*code);
  }
  const bool written = zilk::bench::EngineStepToBrep(model.step, out);
  *code = written ? zilk_result::kSuccess : zilk_result::kFailure;
  return written;
}

// Why a run gave nothing to measure: the translation's answer, and that no readable file came.
std::string Answered(const char* run, uint32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(code));
  return std::string(run) + " answered " + zilk::bench::ResultWord(code) + " (" + hex +
         ") and wrote no readable file";
}

int WrittenFaces(Side side, const StepModel& model, bool cold) {
  const std::string out = OutputFile(side, model.copies, cold);
  return side == Side::kOurs ? zilk::bench::NativeFileFaces(out) : zilk::bench::BrepFileFaces(out);
}

// Warm: one untimed run first (once per side and model in the process), then the timed one.
void Warm(benchmark::State& state, Side side, int copies) {
  const StepModel& model = Model(copies);
  if (!model.ready || (side == Side::kOurs && !SessionStarted())) {
    state.SkipWithError("no STEP file, or the connector did not start");
    return;
  }
  static bool warmed[2][2] = {};
  bool& first = warmed[side == Side::kOurs ? 0 : 1][copies == 1 ? 0 : 1];
  uint32_t code = zilk_result::kFailure;
  if (!first && !RunSide(side, model, &code)) {
    state.SkipWithError(Answered("the untimed first run", code).c_str());
    return;
  }
  first = true;
  zilk::bench::ResetPeakMemory();
  const double before = zilk::bench::ResidentMegabytes();
  double cpu = 0.0, wall = 0.0;
  bool written = false;
  for (auto _ : state) {
    const auto wall_start = std::chrono::steady_clock::now();
    const double cpu_start = zilk::bench::ProcessCpuSeconds();
    written = RunSide(side, model, &code);
    cpu = zilk::bench::ProcessCpuSeconds() - cpu_start;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  }
  const double growth = zilk::bench::PeakMemoryMegabytes() - before;
  const int faces = written ? WrittenFaces(side, model, false) : -1;
  if (faces <= 0) {
    state.SkipWithError(Answered("the timed run", code).c_str());
    return;
  }
  state.SetLabel(zilk::bench::ResultWord(code));
  SetCounters(state, model, cpu, wall, growth, code, faces);
}

// Cold: each iteration one run of step-import-once beside this binary; its CPU time is the
// iteration's time.
void Cold(benchmark::State& state, Side side, int copies) {
  const StepModel& model = Model(copies);
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!model.ready || error) {
    state.SkipWithError("no STEP file, or no path to this binary");
    return;
  }
  const std::string out = OutputFile(side, copies, true);
  const std::string answer = BenchFile("cold_answer");
  const std::string command = "'" + (self.parent_path() / "step-import-once").string() + "' " +
                              (side == Side::kOurs ? "ours" : "engine") + " '" + model.step +
                              "' '" + out + "' >'" + answer + "' 2>/dev/null";
  double cpu = -1.0, wall = 0.0, growth = 0.0, startup = 0.0;
  unsigned code = zilk_result::kFailure;
  int faces = -1;
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    std::FILE* in = std::fopen(answer.c_str(), "r");
    // The answer line comes whether or not the file was written: its code says why not.
    const bool answered = in != nullptr && std::fscanf(in, "%lf %lf %lf %u %d %lf", &cpu, &wall,
                                                       &growth, &code, &faces, &startup) == 6;
    if (status != 0 || !answered) cpu = -1.0;
    if (in != nullptr) std::fclose(in);
    if (cpu < 0.0 || faces <= 0) {
      state.SkipWithError(Answered("the fresh process", code).c_str());
      break;
    }
    state.SetIterationTime(cpu);
  }
  std::remove(answer.c_str());
  if (cpu < 0.0 || faces <= 0) return;
  state.SetLabel(zilk::bench::ResultWord(code));
  SetCounters(state, model, cpu, wall, growth, code, faces);
  state.counters["startup_ms"] = 1e3 * startup;
}

std::string Name(Side side, bool cold, int copies) {
  return std::string(side == Side::kOurs ? "BM_OursStepToNative" : "BM_EngineStepToBrep") +
         (cold ? "Cold/" : "Warm/") + std::to_string(copies);
}

// Every round runs each model's four benchmarks, ours and the engine's taking turns at going first.
bool Register() {
  const int rounds = zilk::bench::Rounds(5);
  for (int round = 0; round < rounds; ++round) {
    std::vector<zilk::bench::TurnBenchmark> turn;
    for (int copies : kCopies) {
      for (bool cold : {true, false}) {
        std::vector<Side> sides = {Side::kOurs, Side::kEngine};
        if (round % 2) std::swap(sides[0], sides[1]);
        for (Side side : sides) {
          turn.push_back({Name(side, cold, copies),
                          [side, cold, copies](benchmark::State& state) {
                            if (cold) {
                              Cold(state, side, copies);
                            } else {
                              Warm(state, side, copies);
                            }
                          },
                          cold});
        }
      }
    }
    zilk::bench::RegisterInTurns(turn, 1, "");
  }
  return true;
}

using zilk::bench::AddRatio;
using zilk::bench::Average;
using zilk::bench::Measure;

// The goal's ratios of CPU time, cold and warm, and the memory per face beside them.
bool AddRatios(int copies, const std::string& model) {
  bool added = true;
  for (bool cold : {true, false}) {
    const std::string start = cold ? "cold (fresh process)" : "warm";
    const std::string ours = Name(Side::kOurs, cold, copies);
    const std::string engine = Name(Side::kEngine, cold, copies);
    added = added &&
            AddRatio({"STEP to native / engine STEP to .brep, " + model + ", " + start + ", CPU",
                      ours, engine, Measure::kCounter, "cpu_ms", 1.0, Average::kMedian}) &&
            AddRatio({"peak resident growth per face, ours / engine, " + model + ", " + start, ours,
                      engine, Measure::kCounter, "kB_per_face", 0.0, Average::kMedian});
  }
  return added;
}

[[maybe_unused]] const bool kRegistered =
    Register() && AddRatios(1, "Bottom (323 faces)") && AddRatios(31, "31 x Bottom (10,013 faces)");

}  // namespace
