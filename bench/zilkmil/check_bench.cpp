// The body check with every switch on (faces against faces included) on the Bottom sample and on
// 31 copies of it side by side (10,013 faces), against the engine's topology analyzer
// (BRepCheck_Analyzer) on the same shapes, the two sides in turns over five rounds; the run ends
// with the ratios of the rounds' medians (goals: within 3x on Bottom, 2x on the 31 copies).
// Measured 2026-12-15, test build, shared 8-core machine under load: Bottom 1,441 ms against the
// analyzer's 105 ms (13.7x; the goal is not met). Faces against faces through the argument
// analyzer's self-intersection mode took about 12 s before; now a coarse display mesh finds
// candidate pairs (about 100 on Bottom, nearly all neighbours meeting at their common edge), a
// side test dismisses them and the exact intersection runs on the few left. The mesh and the
// side test are most of what remains.
// Measured again 2026-12-16, release preset, quiet machine, each check on a store moved on since
// the last (a check of an unchanged body takes what the last one found of its costly parts):
// before, Bottom 890 ms against 66 ms (13.5x); with the side test projecting points onto a
// free-form face from the nearest node of its display mesh (the grid search, rebuilt for every
// point, was half the check), Bottom 461 ms against 65 ms (7.1x) and 31 x Bottom 16.5 s against
// 2.8 s (5.9x). What remains is spread: the display mesh, the volume of each solid, the engine's
// analyzer and the surface fold check, each about a fifth.
// Measured 2026-12-16 (later), release preset, pinned to one core with the tests running beside
// it, after the inside-out test came to take each solid's volume sign from a coarse integration
// over the faces' spans (the full integration only where that sign could flip): Bottom 326 ms
// against 85 ms (3.8x), 31 x Bottom 12.8 s against 2.9 s (4.4x).
// Measured 2026-12-16 (evening), release preset, 8-core machine under a load of 20 to 27, five
// rounds in turns, medians: Bottom 403 ms against 132 ms (3.06x), 31 x Bottom 12.3 s against
// 3.2 s (3.85x; goal 2x, not met). Of the 31-copy check, the face-against-face test is 43 % (its
// mesh of the whole body 23 %, the intersections 15 %), the engine's analyzer run by the check
// 34 % (4.2 s, 1.3x the analyzer run alone), the inside-out test 12 %: to meet 2x, all the rest
// of the check must cost less than 0.7x the analyzer.
// Measured 2026-12-16 (late), release preset, under a load of 15 to 38, the check before and after
// it stopped repeating work (the mesher's display step, the fold test's far segment pairs, the
// side test's repeated samples), in turns: Bottom 3.72x -> 3.49x, 31 x Bottom 3.21x -> 3.10x
// (medians of three runs each). The analyzer the check runs costs what a plain run costs (perf on
// a quiet machine: 0.9x; the 1.3x above was the load). Of the 31-copy check: faces against faces
// 49 % (the engine's mesher 23 %, the side and exact tests 13 %, faces converted alone 4 %, the
// triangle overlap search 3 %), the engine's analyzer 34 %, the rest 2 to 4 % each.
// Measured 2026-12-16 (night), release preset, under a load of 15 to 28, the check before and after
// the fold and collapse tests came to look first through the surfaces' evaluation cache (and to
// skip iso lines a B-spline's control net rules out), the face-against-face test to classify a
// point only where it lies near both faces and its mesher to model the faces without measuring
// their box again, three runs each in turns: warm Bottom 3.49x -> 3.23x, 31 x Bottom 3.15x ->
// 2.92x; cold Bottom 3.59x -> 3.24x, 31 x Bottom 3.05x -> 2.90x (medians). Of the 31-copy check:
// faces against faces 54 % (the engine's mesher 25 %, the side and exact tests 15 %, the triangle
// overlap search 4 %, faces converted alone 3 %), the engine's analyzer 31 % (its own cost, as a
// plain run), conversion 4 %, fold and collapse tests 5 % (15 % before), the rest 2 to 4 % each.
// The mesher's share is its fixed cost per face (at this body's size the mesh is as coarse as the
// angle allows): to meet 2x the face-against-face test must find its candidates without meshing
// every face alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "occt/occt_bench_models.h"
#include "store_bench_support.h"
#include "support/in_turns.h"
#include "support/ratio_report.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

using zilk::bench::AddRatio;
using zilk::bench::Average;
using zilk::bench::Measure;

// The kernel session, started on first use and ended at exit, after the models' bodies.
struct Session {
  Session() : started(ZILKMILInitializeSession(1, nullptr) == zilkmil::kResultOk) {}
  ~Session() {
    if (started && ZILKMILTerminateSession(1) != zilkmil::kResultOk)
      std::fputs("session did not end\n", stderr);
  }
  bool started;
};

// The model as the engine's shape and as a body of ours imported from it, made once for every
// round.
struct CheckModel {
  explicit CheckModel(int copies) {
    const TopoDS_Shape bottom = zilkmil::occt::bench::Sample("Bottom.brep");
    shape = copies == 1 ? bottom : zilkmil::occt::bench::Copies(bottom, copies);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zilkmil_check_bench_" + std::to_string(::getpid()) + "_" +
                               std::to_string(copies) + ".brep"))
                                 .string();
    BRepTools::Write(shape, path.c_str());
    if (zilkmil::ImportBrepFile(path.c_str(), &body) != zilkmil::kResultOk) body = 0;
    std::remove(path.c_str());
  }
  TopoDS_Shape shape;
  int body = 0;
};

const CheckModel& Model(int copies) {
  static const Session session;
  static std::map<int, std::unique_ptr<CheckModel>> models;
  std::unique_ptr<CheckModel>& model = models[copies];
  if (!model) model = std::make_unique<CheckModel>(copies);
  if (!session.started) model->body = 0;
  return *model;
}

void CheckEverySwitch(benchmark::State& state, int copies) {
  const CheckModel& model = Model(copies);
  if (!model.body) state.SkipWithError("import failed");
  ZILKMILBodyCheckOpt options;
  options.check_corruption = 1;  // every switch on
  int faults = 0;
  for (auto _ : state) {
    // Each check on a fresh copy of the body: the check keeps what it found per face (meshes,
    // answers) and would reuse it on the same body, so every run judges faces it never saw.
    state.PauseTiming();
    int copy = 0;
    if (!zilkmil::bench::MoveStoreOn() ||
        ZILKMILCopyEntity(model.body, &copy) != zilkmil::kResultOk || copy == 0)
      state.SkipWithError("the body could not be copied");
    state.ResumeTiming();
    ZILKMILCheckError* list = nullptr;
    if (ZILKMILCheckBody(copy, &options, &faults, &list) != zilkmil::kResultOk)
      state.SkipWithError("check failed");
    state.PauseTiming();
    if (list && ZILKMILArrayDelete(list) != zilkmil::kResultOk) state.SkipWithError("release");
    if (copy && ZILKMILDeleteEntity(1, &copy) != zilkmil::kResultOk)
      state.SkipWithError("the copy could not be deleted");
    state.ResumeTiming();
  }
  state.counters["faults"] = faults;
}

// A new analyzer each run: it keeps its results in itself, not on the shape.
void EngineAnalyzer(benchmark::State& state, int copies) {
  const CheckModel& model = Model(copies);
  bool valid = false;
  for (auto _ : state) {
    BRepCheck_Analyzer analyzer(model.shape, Standard_True, Standard_False);
    valid = analyzer.IsValid();
  }
  state.counters["valid"] = valid ? 1 : 0;
}

// Five rounds, each checking Bottom and then the 31 copies on both sides in turn; the ratios take
// the medians of the rounds.
bool Register() {
  std::vector<zilk::bench::TurnBenchmark> sides;
  for (const int copies : {1, 31}) {
    const std::string arg = "/" + std::to_string(copies);
    sides.push_back({"BM_CheckEverySwitch" + arg,
                     [copies](benchmark::State& s) { CheckEverySwitch(s, copies); }});
    sides.push_back(
        {"BM_EngineAnalyzer" + arg, [copies](benchmark::State& s) { EngineAnalyzer(s, copies); }});
  }
  zilk::bench::RegisterInTurns(sides, zilk::bench::Rounds(5), "");
  return true;
}

const bool kRegistered =
    Register() &&
    AddRatio({"check, every switch / engine analyzer, Bottom", "BM_CheckEverySwitch/1",
              "BM_EngineAnalyzer/1", Measure::kTime, "", 3.0, Average::kMedian}) &&
    AddRatio({"check, every switch / engine analyzer, 31 x Bottom", "BM_CheckEverySwitch/31",
              "BM_EngineAnalyzer/31", Measure::kTime, "", 2.0, Average::kMedian});

}  // namespace
