// Sewing 10,000 unshared faces (copies of a real model's faces): our stepped sewing, which
// converts every sheet and keeps tags, against one bare engine sewing pass.
// Measured 2026-12-14, Release, both benchmarks in one process on a heavily loaded shared
// machine: stepped sewing 1.2-1.4x one engine pass (9.5 s against 7.2 s in the quietest run),
// before 1.8-2.6x (14.0 s against 6.5 s); peak memory 266 MB (one pass alone: 215 MB).
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Sewing.hxx>

#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "occt_bench_models.h"

namespace zilkmil::occt::bench {
namespace {

// 31 copies of a 323-face solid: 10,013 faces, each as its own sheet.
std::vector<TopoDS_Shape> Faces() {
  return UnsharedFaces(Copies(Sample("Bottom.brep"), 31));
}

void BM_SteppedSewing(benchmark::State& state) {
  std::vector<BodyData> sheets;
  int next = 1;
  for (const TopoDS_Shape& face : Faces()) {
    BodyData sheet;
    if (ShapeToBody(face, nullptr, sheet) != Status::kOk) state.SkipWithError("sheet failed");
    AssignTags(sheet, next);
    sheets.push_back(std::move(sheet));
  }
  SewOptions options;
  options.tolerances = {1e-6, 1e-4, 1e-2};
  for (auto _ : state) {
    SewOutcome outcome;
    if (SewBodies(sheets, options, outcome) != Status::kOk) state.SkipWithError("sewing failed");
    state.counters["bodies"] = static_cast<double>(outcome.bodies.size());
  }
  state.counters["faces"] = static_cast<double>(sheets.size());
}
BENCHMARK(BM_SteppedSewing)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OneEngineSewingPass(benchmark::State& state) {
  const std::vector<TopoDS_Shape> faces = Faces();
  for (auto _ : state) {
    BRepBuilderAPI_Sewing sewing(1e-2);
    for (const TopoDS_Shape& f : faces) sewing.Add(f);
    sewing.Perform();
    benchmark::DoNotOptimize(sewing.SewedShape());
  }
  state.counters["faces"] = static_cast<double>(faces.size());
}
BENCHMARK(BM_OneEngineSewingPass)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace zilkmil::occt::bench
