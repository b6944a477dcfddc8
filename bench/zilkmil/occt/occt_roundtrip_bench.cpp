// A 2,000-face body through record -> shape -> record, against one boolean on the same body:
// the conversion framing every heavy operation should cost a fraction of the operation.
// Measured 2026-12-14, Release, heavily loaded shared machine, runs side by side: record ->
// shape -> record 149-248 ms before, 84-172 ms after the conversion work; the boolean ~690 ms.
#include <benchmark/benchmark.h>

#include <BRepPrimAPI_MakeBox.hxx>

#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "occt_bench_models.h"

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

void BM_BooleanOnLargeBody(benchmark::State& state) {
  const BodyData body = LargeBody();
  BodyData box;
  {
    if (ShapeToBody(BRepPrimAPI_MakeBox(gp_Pnt(-50, -50, -50), 100, 100, 100).Shape(), nullptr,
                    box) != Status::kOk) {
      state.SkipWithError("box failed");
    }
    int next = 1000000;
    AssignTags(box, next);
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

}  // namespace
}  // namespace zilkmil::occt::bench
