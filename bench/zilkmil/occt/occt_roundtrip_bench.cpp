// A real body (Bottom, 7 and 31 copies of it side by side) through record -> shape -> record,
// against one subtraction of a box on the same body: through the adapter (which converts both
// arguments and reads the result back, so it contains a conversion itself) and bare, the engine's
// BRepAlgoAPI_Cut of the shapes built once. The conversion framing every heavy operation should
// cost a fraction of the operation: under 5 % of the bare cut. Each side is timed warm (after an
// untimed run on the same data) and cold (the first run on data made anew, five repetitions).
// Measured 2026-12-14, Release, heavily loaded shared machine, runs side by side: record ->
// shape -> record 149-248 ms before, 84-172 ms after the conversion work; the boolean ~690 ms,
// but its box missed the body (it cut nothing). 2026-12-15, RelWithDebInfo, load ~11, with a box
// that cuts the first copy (2,261 -> 2,274 faces): the boolean 1,495 ms, the round trip 228 ms
// (15 % of it).
#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <string>

#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "occt_bench_models.h"
#include "support/ratio_report.h"

namespace zilkmil::occt::bench {
namespace {

// How a benchmark starts: warm, after one untimed run on its data; cold, its first run on data
// made anew (one iteration per repetition).
enum class Start { kCold, kWarm };

// Bottom, 7 and 31 copies; one iteration in each of five repetitions, each on data made anew.
void ColdRuns(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(7)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}

BodyData LargeBody(int copies) {
  BodyData body;
  const TopoDS_Shape sample = Sample("Bottom.brep");
  if (ShapeToBody(copies == 1 ? sample : Copies(sample, copies), nullptr, body) != Status::kOk)
    return {};
  int next = 1;
  AssignTags(body, next);
  return body;
}

// A box over a corner of the first copy of the sample: it cuts that copy (the sample's bounds
// start far from the origin, so a box about the origin would miss the body).
TopoDS_Shape CornerBox() {
  Bnd_Box bounds;
  BRepBndLib::Add(Sample("Bottom.brep"), bounds);
  double x0, y0, z0, x1, y1, z1;
  bounds.Get(x0, y0, z0, x1, y1, z1);
  return BRepPrimAPI_MakeBox(gp_Pnt(x0 - 1.0, y0 - 1.0, z0 - 1.0), 0.5 * (x1 - x0), 0.5 * (y1 - y0),
                             0.5 * (z1 - z0) + 2.0)
      .Shape();
}

// The corner box as records, tagged apart from the body's.
BodyData BoxBody(benchmark::State& state) {
  BodyData box;
  if (ShapeToBody(CornerBox(), nullptr, box) != Status::kOk) state.SkipWithError("box failed");
  int next = 10000000;
  AssignTags(box, next);
  return box;
}

std::string Label(int copies, Start start) {
  return (copies == 1 ? std::string("Bottom") : std::to_string(copies) + " x Bottom") +
         (start == Start::kCold ? ", cold" : ", warm");
}

bool RoundTrip(const BodyData& body) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (BodyToShape(body, shape, tags) != Status::kOk) return false;
  BodyData back;
  if (ShapeToBody(shape, &tags, back) != Status::kOk) return false;
  benchmark::DoNotOptimize(back.faces.size());
  return true;
}

void RecordShapeRecord(benchmark::State& state, Start start) {
  const int copies = static_cast<int>(state.range(0));
  const BodyData body = LargeBody(copies);
  if (start == Start::kWarm && !RoundTrip(body)) state.SkipWithError("round trip failed");
  for (auto _ : state)
    if (!RoundTrip(body)) state.SkipWithError("round trip failed");
  state.counters["faces"] = static_cast<double>(body.faces.size());
  state.SetLabel(Label(copies, start));
}
void BM_RecordShapeRecord(benchmark::State& state) {
  RecordShapeRecord(state, Start::kWarm);
}
BENCHMARK(BM_RecordShapeRecord)->Arg(1)->Arg(7)->Arg(31)->Unit(benchmark::kMillisecond);
void BM_RecordShapeRecordCold(benchmark::State& state) {
  RecordShapeRecord(state, Start::kCold);
}
BENCHMARK(BM_RecordShapeRecordCold)->Apply(ColdRuns);

// The subtraction through the adapter: both arguments converted, the result read back.
void BooleanOnLargeBody(benchmark::State& state, Start start) {
  const int copies = static_cast<int>(state.range(0));
  const BodyData body = LargeBody(copies);
  const BodyData box = BoxBody(state);
  auto subtract = [&](BooleanOutcome& outcome) {
    return BooleanBodies(body, box, BooleanKind::kSubtract, BooleanOptions{}, outcome) ==
           Status::kOk;
  };
  if (start == Start::kWarm) {
    // The subtraction must change the body, or the benchmark times a boolean that finds nothing.
    BooleanOutcome outcome;
    if (!subtract(outcome) || outcome.result.body.faces.size() == body.faces.size())
      state.SkipWithError("the box does not cut the body");
  }
  for (auto _ : state) {
    BooleanOutcome outcome;
    if (!subtract(outcome)) state.SkipWithError("boolean failed");
    benchmark::DoNotOptimize(outcome.result.body.faces.size());
  }
  state.counters["faces"] = static_cast<double>(body.faces.size());
  state.SetLabel(Label(copies, start));
}
void BM_BooleanOnLargeBody(benchmark::State& state) {
  BooleanOnLargeBody(state, Start::kWarm);
}
BENCHMARK(BM_BooleanOnLargeBody)
    ->Arg(1)
    ->Arg(7)
    ->Arg(31)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The engine's cut alone, on the shapes the adapter builds of the same records (built untimed).
void BareCut(benchmark::State& state, Start start) {
  const int copies = static_cast<int>(state.range(0));
  const BodyData body = LargeBody(copies);
  const BodyData box = BoxBody(state);
  TopoDS_Shape a, b;
  ShapeTagMap a_tags, b_tags;
  if (BodyToShape(body, a, a_tags) != Status::kOk || BodyToShape(box, b, b_tags) != Status::kOk)
    state.SkipWithError("to shape failed");
  auto cut = [&]() { return EngineCut(a, b); };
  if (start == Start::kWarm && !cut()) state.SkipWithError("cut failed");
  for (auto _ : state)
    if (!cut()) state.SkipWithError("cut failed");
  state.counters["faces"] = static_cast<double>(body.faces.size());
  state.SetLabel(Label(copies, start));
}
void BM_BareCut(benchmark::State& state) {
  BareCut(state, Start::kWarm);
}
BENCHMARK(BM_BareCut)->Arg(1)->Arg(7)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_BareCutCold(benchmark::State& state) {
  BareCut(state, Start::kCold);
}
BENCHMARK(BM_BareCutCold)->Apply(ColdRuns);

bool AddRatios() {
  using zilk::bench::AddRatio;
  using zilk::bench::Measure;
  for (const char* arg : {"1", "7", "31"}) {
    const std::string model = std::string(arg) == "1" ? "Bottom" : std::string(arg) + " x Bottom";
    const std::string n = std::string("/") + arg;
    AddRatio({"record -> shape -> record / bare cut, warm, " + model, "BM_RecordShapeRecord" + n,
              "BM_BareCut" + n, Measure::kTime, "", 0.05});
    AddRatio({"record -> shape -> record / bare cut, cold, " + model,
              "BM_RecordShapeRecordCold" + n, "BM_BareCutCold" + n, Measure::kTime, "", 0.05});
    // The adapter's boolean holds a conversion of its own: its excess over the bare cut is
    // what the conversion costs an operation.
    AddRatio({"adapter boolean / bare cut, warm, " + model, "BM_BooleanOnLargeBody" + n,
              "BM_BareCut" + n, Measure::kTime, "", 1.05});
  }
  return true;
}
[[maybe_unused]] const bool kRatios = AddRatios();

}  // namespace
}  // namespace zilkmil::occt::bench
