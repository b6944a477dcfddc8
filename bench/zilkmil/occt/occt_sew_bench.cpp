// Sewing 10,013 unshared faces (the faces of 31 copies of a real model, each as a sheet of its
// own): our stepped sewing, which converts every sheet and keeps tags, against one bare engine
// sewing pass at the last width. The faces of each copy are moved apart by a gap chosen for one
// of the widths, so that every step has bodies to close: a third of the copies close at the
// first width, a third need the second, a third the last.
// Measured 2026-12-14, Release, both benchmarks in one process on a heavily loaded shared
// machine, faces of each copy not moved apart (every body closed at the first width): stepped
// sewing 1.2-1.4x one engine pass (9.5 s against 7.2 s in the quietest run), before 1.8-2.6x
// (14.0 s against 6.5 s); peak memory 266 MB (one pass alone: 215 MB).
// 2026-12-15, RelWithDebInfo, load ~11, faces moved apart (11, 10 and 10 bodies closed at the
// three widths): stepped sewing 21.6 s against 12.2 s for one engine pass (1.77x).
// 2026-12-16, Release, load 6-18, three rounds in turns with the build before: stepped sewing
// 13.9-15.2 s cold against 16.2-19.7 s before (1.38-1.54x one engine pass, before 1.80-2.16x);
// of 12.7 s, the sewing passes take 9.9 s, the steps' history 0.5 s, the read-back 1.0 s.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopExp_Explorer.hxx>
#include <algorithm>
#include <cmath>

#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "occt_bench_models.h"
#include "support/ratio_report.h"

namespace zilkmil::occt::bench {
namespace {

constexpr int kCopies = 31;
const std::vector<double> kWidths = {1e-6, 1e-4, 1e-2};

// How far each face of copy `copy` moves: nothing for the first width; for the next ones a fifth
// of the width, so two faces moved in different directions are apart by more than the width
// before and less than this one.
double Shift(int copy) {
  const size_t step = static_cast<size_t>(copy) * kWidths.size() / kCopies;
  return step == 0 ? 0.0 : 0.2 * kWidths[step];
}

// A direction of its own for each face (spread over the sphere, the same on every run).
gp_Vec Direction(int face) {
  const double t = 2.399963 * face;  // the golden angle
  const double z = 1.0 - 2.0 * std::fmod(0.618034 * face, 1.0);
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  return gp_Vec(r * std::cos(t), r * std::sin(t), z);
}

// The faces of every copy, each as a sheet of its own, moved apart as Shift says.
std::vector<TopoDS_Shape> Faces() {
  const TopoDS_Shape sample = Sample("Bottom.brep");
  std::vector<TopoDS_Shape> faces;
  int n = 0;
  for (int copy = 0; copy < kCopies; ++copy) {
    gp_Trsf place;
    place.SetTranslation(gp_Vec(1000.0 * copy, 0, 0));
    const TopoDS_Shape placed = BRepBuilderAPI_Transform(sample, place, true).Shape();
    for (const TopoDS_Shape& sheet : UnsharedFaces(placed)) {
      gp_Trsf apart;
      apart.SetTranslation(Shift(copy) * Direction(n++));
      faces.push_back(Shift(copy) == 0.0 ? sheet
                                         : BRepBuilderAPI_Transform(sheet, apart, true).Shape());
    }
  }
  return faces;
}

// How many sewn bodies each width completed.
std::vector<int> ClosedPerWidth(const SewOutcome& outcome) {
  std::vector<int> closed(kWidths.size(), 0);
  for (double w : outcome.widths)
    for (size_t i = 0; i < kWidths.size(); ++i)
      if (w == kWidths[i]) ++closed[i];
  return closed;
}

// How a benchmark starts: cold, its run the first on its data; warm, after one untimed run.
enum class Start { kCold, kWarm };

// The peak memory of the benchmark (its input made and its runs), against the budget.
void CountPeak(benchmark::State& state) {
  state.counters["peak_MB"] = zilk::bench::PeakMemoryMegabytes();
}

void SteppedSewing(benchmark::State& state, Start start) {
  zilk::bench::ResetPeakMemory();
  std::vector<BodyData> sheets;
  int next = 1;
  for (const TopoDS_Shape& face : Faces()) {
    BodyData sheet;
    if (ShapeToBody(face, nullptr, sheet) != Status::kOk) state.SkipWithError("sheet failed");
    AssignTags(sheet, next);
    sheets.push_back(std::move(sheet));
  }
  SewOptions options;
  options.tolerances = kWidths;
  SewOutcome outcome;
  if (start == Start::kWarm && SewBodies(sheets, options, outcome) != Status::kOk)
    state.SkipWithError("sewing failed");
  for (auto _ : state) {
    outcome = SewOutcome{};
    if (SewBodies(sheets, options, outcome) != Status::kOk) state.SkipWithError("sewing failed");
  }
  // Every step must have closed something, or the run did not time the stepping.
  const std::vector<int> closed = ClosedPerWidth(outcome);
  for (size_t i = 0; i < closed.size(); ++i)
    state.counters["closed_at_" + std::to_string(i + 1)] = closed[i];
  if (std::count(closed.begin(), closed.end(), 0) != 0)
    state.SkipWithError("a step of the sewing closed nothing");
  state.counters["bodies"] = static_cast<double>(outcome.bodies.size());
  state.counters["faces"] = static_cast<double>(sheets.size());
  CountPeak(state);
}
void BM_SteppedSewing(benchmark::State& state) {
  SteppedSewing(state, Start::kCold);
}
BENCHMARK(BM_SteppedSewing)->Unit(benchmark::kSecond)->Iterations(1);
void BM_SteppedSewingWarm(benchmark::State& state) {
  SteppedSewing(state, Start::kWarm);
}
BENCHMARK(BM_SteppedSewingWarm)->Unit(benchmark::kSecond)->Iterations(1);

int EngineSewingPass(const std::vector<TopoDS_Shape>& faces) {
  BRepBuilderAPI_Sewing sewing(kWidths.back());
  for (const TopoDS_Shape& f : faces) sewing.Add(f);
  sewing.Perform();
  int shells = 0;
  for (TopExp_Explorer ex(sewing.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next()) ++shells;
  return shells;
}

void OneEngineSewingPass(benchmark::State& state, Start start) {
  zilk::bench::ResetPeakMemory();
  const std::vector<TopoDS_Shape> faces = Faces();
  int shells = start == Start::kWarm ? EngineSewingPass(faces) : 0;
  for (auto _ : state) shells = EngineSewingPass(faces);
  state.counters["shells"] = shells;
  state.counters["faces"] = static_cast<double>(faces.size());
  CountPeak(state);
}
void BM_OneEngineSewingPass(benchmark::State& state) {
  OneEngineSewingPass(state, Start::kCold);
}
BENCHMARK(BM_OneEngineSewingPass)->Unit(benchmark::kSecond)->Iterations(1);
void BM_OneEngineSewingPassWarm(benchmark::State& state) {
  OneEngineSewingPass(state, Start::kWarm);
}
BENCHMARK(BM_OneEngineSewingPassWarm)->Unit(benchmark::kSecond)->Iterations(1);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"stepped sewing (3 widths) / one engine sewing pass, 10,013 faces, cold",
              "BM_SteppedSewing", "BM_OneEngineSewingPass", Measure::kTime, "", 1.5}),
    AddRatio({"stepped sewing (3 widths) / one engine sewing pass, 10,013 faces, warm",
              "BM_SteppedSewingWarm", "BM_OneEngineSewingPassWarm", Measure::kTime, "", 1.5}),
    AddRatio({"stepped sewing, peak memory (MB)", "BM_SteppedSewing", "", Measure::kLimit,
              "peak_MB", 400}),
    AddRatio({"stepped sewing, peak memory / one engine pass's", "BM_SteppedSewing",
              "BM_OneEngineSewingPass", Measure::kCounter, "peak_MB", 0.0}),
};

}  // namespace
}  // namespace zilkmil::occt::bench
