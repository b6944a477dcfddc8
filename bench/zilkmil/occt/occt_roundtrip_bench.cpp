// A 2,000-face body through record -> shape -> record, against one boolean on the same body:
// the conversion framing every heavy operation should cost a fraction of the operation.
// Measured 2026-12-14, Release, heavily loaded shared machine, runs side by side: record ->
// shape -> record 149-248 ms before, 84-172 ms after the conversion work; the boolean ~690 ms,
// but its box missed the body (it cut nothing). 2026-12-15, RelWithDebInfo, load ~11, with a box
// that cuts the first copy (2,261 -> 2,274 faces): the boolean 1,495 ms, the round trip 228 ms
// (15 % of it).
#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>

#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "occt_bench_models.h"
#include "support/ratio_report.h"

namespace zilkmil::occt::bench {
namespace {

BodyData LargeBody() {
  // Seven copies of a 323-face solid: 2,261 faces.
  BodyData body;
  if (ShapeToBody(Copies(Sample("Bottom.brep"), 7), nullptr, body) != Status::kOk) return {};
  int next = 1;
  AssignTags(body, next);
  return body;
}

void BM_RecordShapeRecord(benchmark::State& state) {
  const BodyData body = LargeBody();
  for (auto _ : state) {
    TopoDS_Shape shape;
    ShapeTagMap tags;
    if (BodyToShape(body, shape, tags) != Status::kOk) state.SkipWithError("to shape failed");
    BodyData back;
    if (ShapeToBody(shape, &tags, back) != Status::kOk) state.SkipWithError("to record failed");
    benchmark::DoNotOptimize(back.faces.size());
  }
  state.counters["faces"] = static_cast<double>(body.faces.size());
}
BENCHMARK(BM_RecordShapeRecord)->Unit(benchmark::kMillisecond);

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

void BM_BooleanOnLargeBody(benchmark::State& state) {
  const BodyData body = LargeBody();
  BodyData box;
  if (ShapeToBody(CornerBox(), nullptr, box) != Status::kOk) state.SkipWithError("box failed");
  int next = 1000000;
  AssignTags(box, next);
  // The subtraction must change the body, or the benchmark times a boolean that finds nothing.
  {
    BooleanOutcome outcome;
    if (BooleanBodies(body, box, BooleanKind::kSubtract, BooleanOptions{}, outcome) !=
            Status::kOk ||
        outcome.result.body.faces.size() == body.faces.size())
      state.SkipWithError("the box does not cut the body");
    state.counters["faces_before"] = static_cast<double>(body.faces.size());
    state.counters["faces_after"] = static_cast<double>(outcome.result.body.faces.size());
  }
  for (auto _ : state) {
    BooleanOutcome outcome;
    if (BooleanBodies(body, box, BooleanKind::kSubtract, BooleanOptions{}, outcome) !=
        Status::kOk) {
      state.SkipWithError("boolean failed");
    }
    benchmark::DoNotOptimize(outcome.result.body.faces.size());
  }
}
BENCHMARK(BM_BooleanOnLargeBody)->Unit(benchmark::kMillisecond)->Iterations(3);

[[maybe_unused]] const bool kRatio = zilk::bench::AddRatio(
    {"record -> shape -> record / one boolean, 2,261 faces", "BM_RecordShapeRecord",
     "BM_BooleanOnLargeBody", zilk::bench::Measure::kTime, "", 0.05});

}  // namespace
}  // namespace zilkmil::occt::bench
