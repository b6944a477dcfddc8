// The cost of healing damaged bodies with the default options, against the engine's own shape fix
// (ShapeFix_Shape) on the same shapes, each side ending with the same two judges.
//
// The bodies: 31 copies of the Bottom sample side by side read as one body (10,013 faces), each
// copy damaged with the healing tests' damage catalogue (zilktest/heal_damage_shapes.h) in turn:
// a vertex moved 1e-3 and 1e-1, an edge's curve moved, a surface scaled, a face reversed or put
// twice in its shell, an edge shrunk or made tolerant, pcurves shifted, ...; and one Bottom with a
// vertex moved 1e-3. The cases: the stage-1 healer and the cocoon's healing on the 31 copies,
// the body's `DoHealing` on the one Bottom.
//
// Both sides time their healing and then the judge of its result: ours the kernel's body check
// with its default options (faces against faces on), which converts the body to an engine shape
// and runs the engine's analyzer (BRepCheck_Analyzer) over it as its first part, so that one check
// is both judges; the engine's side its analyzer on the fixed shape. The fixed shape then goes
// into the kernel for the body check too, untimed, its CPU seconds a counter: the goals measure
// ours against the engine's fix and analyzer, and a ratio without a goal shows the engine's side
// with that check counted too. Each side's input is made anew, untimed, for every run: the kernel
// reads the body from a file and the store moves on (no check takes what an earlier one found; a
// check of a body the healing left unchanged since its own last check takes what that check
// found), the engine copies the shape with its geometry (the fix changes shapes in place).
//
// The runs take turns: in each repetition every case runs ours and then the engine's, so load
// that comes and goes falls on both sides alike. The first repetition is cold (the first run of
// each side in the process; ours runs first, so the engine libraries' first use falls on our
// side); the ratios of the later, warm repetitions are taken between their medians. Counters,
// outside the timing, tell what there was to heal and what is left: the kernel check's faults
// before (once per case) and after, and the CPU seconds of the healing and of the judges apart.
// ZILK_BENCH_ROUNDS sets the number of warm repetitions (5 by default).
// Measured 2026-12-16, release preset, 8-core machine under a load of 20 to 27, CPU, warm figures
// the medians of five rounds (a round took 6 to 20 minutes under that load): stage-1 healing of
// the 31 copies 166 s cold, 179 s warm, against the engine's fix and analyzer 12.4 s and 14.0 s:
// 13.5x and 12.8x; the cocoon 161 s and 152 s against 13.5 s and 12.9 s: 11.9x and 11.7x;
// DoHealing of one Bottom 11.7 s and 9.4 s against 0.79 s and 0.69 s: 14.8x and 13.7x (a run of
// it alone: 21.1x and 17.3x). With the kernel check of its result on the engine's side too: 6.4x,
// 5.7x and 6.0x. No goal met. Again after the kernel's mass properties answered to the
// accuracy asked (the judge asks 1e-5) and kept a projector per surface, under a load of 21 to
// 30: DoHealing 7.5x cold, 7.0x warm (five rounds; 11.9x and 10.5x just before), stage 1 9.4x
// cold (its warm rounds and the cocoon not run again). After the vertex pass measured its gaps
// surface by surface and the judge read the face labels before its first check, beside the build
// before on cores of their own under a load of 17 to 27: stage 1 102.6 s cold, 118.5 s warm
// against 114.1 s and 117.9 s; the cocoon unchanged within the noise; DoHealing medians 2.24 and
// 2.05 s against 2.24 and 2.25 s. After a refused edge repair kept the body's conversion, beside
// the build before on cores of their own under a load of 17 to 22 (a cold and two warm rounds):
// the cocoon 70.3 s cold, 74.2 s warm against 119.0 s and 111.1 s (4.4x and 5.8x against 7.3x and
// 7.7x); stage 1 and DoHealing unchanged within the noise (96.2 and 95.9 s against 100.5 and
// 101.9 s; 4.26 and 4.48 s against 4.99 and 4.81 s). The
// stage-1 healer leaves none of the 143 faults, the cocoon 30; the engine's fix leaves the copies
// invalid (48 kernel faults). A profile of the stage-1 run: half is whole-body checks (the
// face-against-face test, which meshes the whole body every time, is 23 % of the healing; the
// engine's analyzer inside the check 15 %), a quarter the check of every edge on its own (an
// analyzer over the edge's faces), a fifth the C heap.
// Measured 2026-12-17, release preset, pinned to one core each, the machine under a load of 8 to 16
// (two runs side by side, a cold and two warm rounds each), before and after the kernel came to
// keep the C heap between operations at start-up (before: the same build with the setting made a
// no-op): stage 1 4.83x cold, 5.68x warm before, 6.91x and 5.35x after; the cocoon 4.47x and
// 5.04x, 4.30x and 5.20x; DoHealing 5.07x and 5.89x, 5.12x and 6.84x: at this load the rounds
// swing more than the setting moves them. DoHealing alone, in turns four times with and without
// the setting (five rounds each, medians): ours 2,297 ms cold and 2,254 ms warm without, 1,698
// and 1,830 ms with; the ratio 7.9x and 6.9x without, 5.5x and 6.0x with, better in each of the
// four pairs. No goal met. A profile of DoHealing (perf, one damaged Bottom): the whole-body
// checks 31 %, the judge's volume of the body before and after 16 %, the edge repairs' checks of
// each edge 11 %; the heap's trimming no longer shows (the face-against-face test meshes each face
// once per content now). A healing run on the damaged copies reports no error and no assertion
// (tests/xgeneric/tplgy/healing/ps_healing_quiet_refusals_test.cpp, Bottom's copies included).
// Measured 2026-12-17, release preset, the machine under a load of 20 to 25, before and after body
// checks and mass properties came to be kept per body and state (a body a rolled-back step brings
// back answers from its state's first check, checks of other bodies in between lose nothing) and
// the partition's bodies came from the store's index: DoHealing five rounds in turns, each build
// in its own process, ours 2,877 ms cold and 2,987 ms warm before (4.84x and 5.99x), 2,584 and
// 3,452 ms after (3.81x and 5.64x): the same within the noise (this run's judges see each state
// of the body once; the profile is unchanged: whole-body checks of new states 31 %, the judge's
// volume of the body before and after 20 %, the edge repairs' checks of each edge 12 %). Stage 1,
// a cold and a warm round each, apart: 100.3 s and 98.8 s before (6.38x and 5.04x), 97.1 s and
// 127.6 s after (4.11x and 5.71x; the warm round beside a test run), against the engine's 15.7 to
// 23.6 s: within the noise. No goal met. Importing asahi.brep (6,161 wire and point bodies) took
// 16.1 s of CPU before, 7.8 s after, the same part file written: the partition's bodies are no
// longer listed by walking every record twice per judged body; what is left is the wire crossing
// test of the check (wire_crossings.cpp, about half).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "occt/occt_bench_models.h"
#include "store_bench_support.h"
#include "support/in_turns.h"
#include "support/ratio_report.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_bodytag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/heal_damage_shapes.h"

namespace {

using zilktest::Damage;

constexpr int kCopies = 31;

// The process's CPU seconds so far (what the benchmark library's CPU time counts).
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The connector, started on first use and kept for the whole run (every repetition of every case
// works in the one session), shut down at exit.
class Connector {
 public:
  static bool Started() {
    static Connector connector;
    return connector.started_;
  }
  ~Connector() {
    while (started_ && Ps_System::Instance.GetStartCount() > 0) {
      if (ConnectorShutdown() != 0) break;
    }
  }

 private:
  Connector() : started_(ConnectorStartup() == 0) {}
  bool started_ = false;
};

// The catalogue's damages that keep a solid a solid healing can close (not the face taken out),
// each of those the Bottom sample has something to work on for.
const std::vector<Damage>& CopyDamages() {
  static const std::vector<Damage> damages = [] {
    std::vector<Damage> found;
    const TopoDS_Shape bottom = zilkmil::occt::bench::Sample("Bottom.brep");
    for (const zilktest::DamageEntry& entry : zilktest::Damages()) {
      if (entry.damage == Damage::kNone || entry.damage == Damage::kFaceRemoved) continue;
      if (!zilktest::DamageShape(BRepBuilderAPI_Copy(bottom).Shape(), entry.damage).IsNull())
        found.push_back(entry.damage);
    }
    return found;
  }();
  return damages;
}

// `copies` copies of Bottom side by side in one compound, copy i damaged with the i-th damage of
// CopyDamages in turn; one copy alone has a vertex moved 1e-3. Null when the sample is missing or
// a copy could not be damaged.
TopoDS_Shape DamagedBottoms(int copies) {
  const TopoDS_Shape bottom = zilkmil::occt::bench::Sample("Bottom.brep");
  if (bottom.IsNull()) return {};
  if (copies == 1) return zilktest::DamageShape(bottom, Damage::kVertexMovedSmall);
  const std::vector<Damage>& damages = CopyDamages();
  if (damages.empty()) return {};
  const TopoDS_Shape intact = zilkmil::occt::bench::Copies(bottom, copies);
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  size_t i = 0;
  for (TopoDS_Iterator copy(intact); copy.More(); copy.Next(), ++i) {
    const TopoDS_Shape damaged = zilktest::DamageShape(copy.Value(), damages[i % damages.size()]);
    if (damaged.IsNull()) return {};
    builder.Add(compound, damaged);
  }
  return compound;
}

// The faults the body check reports with its default options (faces against faces on); -1 when
// it failed.
int Faults(int body) {
  ZILKMILBodyCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  const ZILKMILResult result = ZILKMILCheckBody(body, &options, &n, &faults);
  if (faults != nullptr && ZILKMILArrayDelete(faults) != zilkmil::kResultOk) return -1;
  return result == zilkmil::kResultOk ? n : -1;
}

// Every body of the session's partition deleted; false when the kernel refused.
bool ClearBodies() {
  int partition = 0;
  if (ZILKMILSessionGetCurrentPartition(&partition) != zilkmil::kResultOk) return false;
  Ps_KernelArray<int> bodies;
  if (ZILKMILPartitionAskBodies(partition, bodies.count(), bodies.out()) != zilkmil::kResultOk)
    return false;
  return bodies.Count() == 0 ||
         ZILKMILDeleteEntity(bodies.Count(), bodies.Data()) == zilkmil::kResultOk;
}

std::string ScratchPath(const std::string& stem) {
  return (std::filesystem::temp_directory_path() /
          ("xgeneric_healing_bench_" + std::to_string(::getpid()) + "_" + stem + ".brep"))
      .string();
}

// A shape read into the kernel as one body through a scratch file; 0 when it failed.
int ImportShape(const TopoDS_Shape& shape, const std::string& stem) {
  const std::string path = ScratchPath(stem);
  int body = 0;
  if (!BRepTools::Write(shape, path.c_str()) ||
      zilkmil::ImportBrepFile(path.c_str(), &body) != zilkmil::kResultOk)
    body = 0;
  std::remove(path.c_str());
  return body;
}

// A case's damaged shape, made once and kept for every run of either side, with its file for the
// kernel to read and what the judges make of it.
struct DamagedModel {
  TopoDS_Shape shape;
  std::string path;
  int faces = 0;
  int faults_before = -1;     // the kernel check's
  bool valid_before = false;  // the engine analyzer's
  bool ready = false;
  ~DamagedModel() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

const DamagedModel& Model(int copies) {
  static std::map<int, DamagedModel> models;
  DamagedModel& model = models[copies];
  if (model.ready || !model.path.empty() || !Connector::Started()) return model;
  model.path = ScratchPath(std::to_string(copies));
  model.shape = DamagedBottoms(copies);
  if (model.shape.IsNull() || !BRepTools::Write(model.shape, model.path.c_str())) return model;
  for (TopExp_Explorer ex(model.shape, TopAbs_FACE); ex.More(); ex.Next()) ++model.faces;
  model.valid_before = BRepCheck_Analyzer(model.shape).IsValid();
  int body = 0;
  if (zilkmil::ImportBrepFile(model.path.c_str(), &body) != zilkmil::kResultOk) return model;
  model.faults_before = Faults(body);
  model.ready = ClearBodies() && model.faults_before >= 0;
  return model;
}

// Which healing the kernel side runs.
enum class Healing { kStageOne, kCocoon, kDoHealing };

struct Case {
  const char* name;  // of the benchmark, without the side
  Healing healing;
  int copies;
};
constexpr Case kCases[] = {
    {"StageOneDamaged10k", Healing::kStageOne, kCopies},
    {"CocoonDamaged10k", Healing::kCocoon, kCopies},
    {"DoHealingDamagedBottom", Healing::kDoHealing, 1},
};

// The healing and its judge on a fresh body read from the model's file.
void Ours(benchmark::State& state, const Case& c) {
  const DamagedModel& model = Model(c.copies);
  if (!model.ready) {
    state.SkipWithError("the damaged model could not be made or read");
    return;
  }
  double heal = 0.0, judge = 0.0;
  int faults_after = 0;
  bool healed = false;
  for (auto _ : state) {
    state.PauseTiming();
    int body = 0;
    if (zilkmil::ImportBrepFile(model.path.c_str(), &body) != zilkmil::kResultOk ||
        !zilkmil::bench::MoveStoreOn()) {
      state.SkipWithError("the body could not be read");
      break;
    }
    Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
    if (c.healing == Healing::kCocoon) cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
    state.ResumeTiming();
    const double start = CpuSeconds();
    std::vector<int> results;
    if (c.healing == Healing::kCocoon) {
      cocoon->HealBodies();
      for (Ps_BodyTag* result : cocoon->FetchBodies()) results.push_back(Ps_TagValue(result));
    } else if (c.healing == Healing::kStageOne) {
      Ps_Healer healer(body);
      healed = healer.RunHealing();
      for (const int result : healer.GetResultBodies()) results.push_back(result);
      if (results.empty()) results.push_back(healer.Body);
    } else {
      healed = Ps_TagPointer<Ps_BodyTag>(body)->DoHealing().IsSuccess();
      results.push_back(body);
    }
    const double healed_at = CpuSeconds();
    // The judges: the body check converts each result to an engine shape and runs the engine's
    // analyzer over it before its own tests.
    faults_after = 0;
    for (const int result : results) {
      const int faults = Faults(result);
      faults_after = faults < 0 || faults_after < 0 ? -1 : faults_after + faults;
    }
    heal = healed_at - start;
    judge = CpuSeconds() - healed_at;
    // The cocoon answers nothing: it healed when nothing is left to heal.
    if (c.healing == Healing::kCocoon) healed = faults_after == 0;
    state.PauseTiming();
    if (!ClearBodies()) state.SkipWithError("the bodies could not be deleted");
    state.ResumeTiming();
  }
  state.counters["faces"] = model.faces;
  state.counters["faults_before"] = model.faults_before;
  state.counters["faults_after"] = faults_after;
  state.counters["healed"] = healed ? 1 : 0;
  state.counters["heal_s"] = heal;
  state.counters["judge_s"] = judge;
  state.counters["both_judges_ms"] = 1e3 * (heal + judge);
}

// The engine's shape fix and its analyzer on a fresh copy of the model's shape: the work the goals
// measure ours against. The kernel check of the fixed shape follows untimed (its CPU seconds are a
// counter), so that each side's result is judged by both judges.
void Engine(benchmark::State& state, const Case& c) {
  const DamagedModel& model = Model(c.copies);
  if (!model.ready) {
    state.SkipWithError("the damaged model could not be made or read");
    return;
  }
  double heal = 0.0, judge = 0.0, kernel_judge = 0.0;
  int faults_after = 0;
  bool valid_after = false;
  for (auto _ : state) {
    state.PauseTiming();
    const TopoDS_Shape input = BRepBuilderAPI_Copy(model.shape, Standard_True).Shape();
    state.ResumeTiming();
    const double start = CpuSeconds();
    const Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(input);
    fix->Perform();
    const TopoDS_Shape fixed = fix->Shape();
    const double fixed_at = CpuSeconds();
    valid_after = BRepCheck_Analyzer(fixed).IsValid();
    benchmark::DoNotOptimize(valid_after);
    heal = fixed_at - start;
    judge = CpuSeconds() - fixed_at;
    // The kernel's judge on the fixed shape, brought in through a file (the kernel has no import
    // from memory).
    state.PauseTiming();
    const int body = ImportShape(fixed, "fixed");
    if (body == 0) {
      state.SkipWithError("the fixed shape could not be read into the kernel");
      break;
    }
    const double check_at = CpuSeconds();
    faults_after = Faults(body);
    kernel_judge = CpuSeconds() - check_at;
    if (!ClearBodies()) state.SkipWithError("the bodies could not be deleted");
    state.ResumeTiming();
  }
  state.counters["faces"] = model.faces;
  state.counters["valid_before"] = model.valid_before ? 1 : 0;
  state.counters["valid_after"] = valid_after ? 1 : 0;
  state.counters["faults_after"] = faults_after;
  state.counters["heal_s"] = heal;
  state.counters["judge_s"] = judge;
  state.counters["kernel_judge_s"] = kernel_judge;
  state.counters["both_judges_ms"] = 1e3 * (heal + judge + kernel_judge);
}

// The runs in turns: a cold round, then the warm ones, each running every case's two sides.
bool Register() {
  std::vector<zilk::bench::TurnBenchmark> sides;
  for (const Case& c : kCases) {
    sides.push_back({"BM_Ours" + std::string(c.name), [&c](benchmark::State& s) { Ours(s, c); }});
    sides.push_back(
        {"BM_Engine" + std::string(c.name), [&c](benchmark::State& s) { Engine(s, c); }});
  }
  zilk::bench::RegisterInTurns(sides, 1 + zilk::bench::Rounds(5), "Cold");
  return true;
}

using zilk::bench::AddRatio;
using zilk::bench::Average;
using zilk::bench::Measure;

// The goal's ratios, cold and warm; beside them, without a goal, the last warm run's ratio with
// the engine side's time counting the kernel check of its result too.
bool AddRatios(const char* label, const std::string& name, double goal) {
  return AddRatio({std::string(label) + ", cold", "BM_Ours" + name + "Cold",
                   "BM_Engine" + name + "Cold", Measure::kTime, "", goal}) &&
         AddRatio({std::string(label) + ", warm", "BM_Ours" + name, "BM_Engine" + name,
                   Measure::kTime, "", goal, Average::kMedian}) &&
         AddRatio({std::string(label) + ", warm, the engine's side with the kernel check too",
                   "BM_Ours" + name, "BM_Engine" + name, Measure::kCounter, "both_judges_ms"});
}

[[maybe_unused]] const bool kRegistered =
    Register() &&
    AddRatios("stage-1 healing / engine fix, both judged, 31 damaged copies of Bottom",
              "StageOneDamaged10k", 2.0) &&
    AddRatios("cocoon healing / engine fix, both judged, 31 damaged copies of Bottom",
              "CocoonDamaged10k", 1.5) &&
    AddRatios("DoHealing / engine fix, both judged, one damaged Bottom", "DoHealingDamagedBottom",
              2.0);

}  // namespace
