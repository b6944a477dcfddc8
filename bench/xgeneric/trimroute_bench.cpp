// The trim route of the B-rep importer with sewing (every face made a sheet of its own from its
// surface and trimming curves, the sheets sewn) on a source read by the peer: the Bottom sample
// (323 faces) and 31 copies of it side by side (10,013 faces), each written once as a .brep
// outside the timing. Beside it the engine sews the same faces taken apart (each face a shell of
// its own sharing nothing, made outside the timing) in one pass at the widest sewing width. Each
// run of the route imports every body of the source into a fresh target; the bodies made are
// counted and deleted outside the timing, and a run whose bodies lack a face of the source is an
// error, not a figure. Cold: the first run of a case in the process; warm: after one untimed run.
// The run ends with the ratios: the route's per-face cost at 10,013 faces against 323 (goal
// 1.5), and the route against the engine's sewing of the same faces (goal 3).
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_importcontext.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "route_source.h"
#include "support/ratio_report.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil.h"

namespace {

using zilk::bench::RouteSource;

// The widest width of the connector's default sewing series: one engine pass there closes what
// the stepped sewing closes width by width.
constexpr double kWidestSewingWidth = 0.01;

enum class Start { kCold, kWarm };

// Faces of the bodies made, all deleted; -1 when a body could not be read or deleted.
int CountAndDelete(ZILKGenericBRepImporter& importer) {
  int faces = 0;
  for (int i = 0; i < importer.GetNumberOfCreatedBodies(); ++i) {
    int tag = Ps_TagValue(importer.GetCreatedBodyAt(i));
    if (tag == 0) continue;
    int n = 0;
    int* list = nullptr;
    if (ZILKMILBodyGetFaces(tag, &n, &list) != zilkmil::kResultOk) return -1;
    faces += n;
    if (list != nullptr && ZILKMILMemoryRelease(list) != zilkmil::kResultOk) return -1;
    if (ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk) return -1;
  }
  return faces;
}

// One run of the route over every body of the source; the faces made, or -1 on a failure.
int RunTrimRoute(const RouteSource& source, benchmark::State& state, bool timed) {
  Ps_DocumentTag target(false, true);
  ZILKGenericBRepImporter importer(&target);
  Gk_ImportContext context(&target, source.document.Get());
  for (int i = 0; i < source.bodies; ++i) {
    ZILKIdentifier body;
    if (source.exporter->GetBodyAt(i, body).IsFailure() ||
        importer.CreateTrimmedBodyFromId(source.exporter, body, &context, true, true).IsFailure())
      return -1;
  }
  if (timed) state.PauseTiming();
  const int made = CountAndDelete(importer);
  if (timed) state.ResumeTiming();
  return made;
}

void TrimRoute(benchmark::State& state, int copies, Start start) {
  const RouteSource source(copies);
  if (source.exporter == nullptr || source.bodies == 0) {
    state.SkipWithError("no source");
    return;
  }
  int made = start == Start::kWarm ? RunTrimRoute(source, state, false) : 0;
  for (auto _ : state) made = RunTrimRoute(source, state, true);
  if (made < 0) {
    state.SkipWithError("a body was not imported, or its result could not be read or deleted");
    return;
  }
  if (made != source.faces) {
    state.SkipWithError(("the route made " + std::to_string(made) + " of " +
                         std::to_string(source.faces) + " faces")
                            .c_str());
    return;
  }
  state.counters["faces"] = source.faces;
  state.counters["faces_per_second"] =
      benchmark::Counter(source.faces, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["seconds_per_face"] = benchmark::Counter(
      source.faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int EngineSewing(const std::vector<TopoDS_Shape>& faces) {
  BRepBuilderAPI_Sewing sewing(kWidestSewingWidth);
  for (const TopoDS_Shape& f : faces) sewing.Add(f);
  sewing.Perform();
  TopTools_IndexedMapOfShape made;
  TopExp::MapShapes(sewing.SewedShape(), TopAbs_FACE, made);
  return made.Extent();
}

void EngineSew(benchmark::State& state, int copies, Start start) {
  TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
  if (shape.IsNull()) {
    state.SkipWithError("no source");
    return;
  }
  if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
  const std::vector<TopoDS_Shape> faces = zilkmil::occt::bench::UnsharedFaces(shape);
  int made = start == Start::kWarm ? EngineSewing(faces) : 0;
  for (auto _ : state) made = EngineSewing(faces);
  state.counters["faces"] = static_cast<double>(faces.size());
  state.counters["faces_made"] = made;
  state.counters["faces_per_second"] = benchmark::Counter(
      static_cast<double>(faces.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// Cold cases first, so that each is the first run of its data in the process.
void BM_TrimRouteBottom(benchmark::State& state) {
  TrimRoute(state, 1, Start::kCold);
}
BENCHMARK(BM_TrimRouteBottom)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_EngineSewBottom(benchmark::State& state) {
  EngineSew(state, 1, Start::kCold);
}
BENCHMARK(BM_EngineSewBottom)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_TrimRoute10k(benchmark::State& state) {
  TrimRoute(state, 31, Start::kCold);
}
BENCHMARK(BM_TrimRoute10k)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_EngineSew10k(benchmark::State& state) {
  EngineSew(state, 31, Start::kCold);
}
BENCHMARK(BM_EngineSew10k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrimRouteBottomWarm(benchmark::State& state) {
  TrimRoute(state, 1, Start::kWarm);
}
BENCHMARK(BM_TrimRouteBottomWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_EngineSewBottomWarm(benchmark::State& state) {
  EngineSew(state, 1, Start::kWarm);
}
BENCHMARK(BM_EngineSewBottomWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_TrimRoute10kWarm(benchmark::State& state) {
  TrimRoute(state, 31, Start::kWarm);
}
BENCHMARK(BM_TrimRoute10kWarm)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_EngineSew10kWarm(benchmark::State& state) {
  EngineSew(state, 31, Start::kWarm);
}
BENCHMARK(BM_EngineSew10kWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"trim route with sewing per face, 10,013 faces / 323 faces, cold", "BM_TrimRoute10k",
              "BM_TrimRouteBottom", Measure::kCounter, "seconds_per_face", 1.5}),
    AddRatio({"trim route with sewing per face, 10,013 faces / 323 faces, warm",
              "BM_TrimRoute10kWarm", "BM_TrimRouteBottomWarm", Measure::kCounter,
              "seconds_per_face", 1.5}),
    AddRatio({"trim route with sewing / engine sewing of the faces, 323 faces, cold",
              "BM_TrimRouteBottom", "BM_EngineSewBottom", Measure::kTime, "", 3.0}),
    AddRatio({"trim route with sewing / engine sewing of the faces, 10,013 faces, cold",
              "BM_TrimRoute10k", "BM_EngineSew10k", Measure::kTime, "", 3.0}),
    AddRatio({"trim route with sewing / engine sewing of the faces, 10,013 faces, warm",
              "BM_TrimRoute10kWarm", "BM_EngineSew10kWarm", Measure::kTime, "", 3.0}),
};

}  // namespace
