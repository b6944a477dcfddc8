// The trim route of the B-rep importer with sewing (every face of every solid made into a sheet,
// the sheets sewn) on a source read by the peer: the Bottom sample (323 faces) and 31 copies of it
// side by side (10,013 faces), each written once as a .brep outside the timing. Each run imports
// every body of the source by the trim route into a fresh target; the bodies made are deleted
// outside the timing. Beside it, the engine sews the same faces taken apart, one sewing of all of
// them at the route's widest sewing tolerance (XGeneric_MaxSewTol, 0.01). Each is timed cold (its
// first run in the process) and warm (after one untimed run). The run ends with two ratios: the
// per-face cost of the larger source against the smaller (goal 1.5) and the route against the
// engine's sewing on the larger (goal 3).
// Measured 2026-12-16, release preset, one core of the shared 8-core machine, one run each:
// Bottom 3.22 s CPU cold (100 faces/s), 3.61 s warm; 31 copies 119.9 s cold (84 faces/s), 109.7 s
// warm, every copy sewn into its closed solid; per-face ratio 1.20 cold, 0.98 warm (met). The
// engine sews the 10,013 faces apart in 6.6 s: the route takes 18.1x cold, 16.2x warm (Bottom:
// 17.6x warm), goal NOT met. A profile of Bottom puts a quarter of the samples in the engine's
// point-on-surface extrema (Extrema_GenExtPS: BuildGrid, Perform), below the sheet maker, and
// much of the rest in B-spline evaluation.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopExp_Explorer.hxx>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_importcontext.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "route_source.h"
#include "support/ratio_report.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil.h"

namespace {

// How a benchmark starts: cold, its run the first on its data; warm, after one untimed run.
enum class Start { kCold, kWarm };

constexpr double kSewWidth = 0.01;

// Every body of the source by the trim route with sewing into a fresh target; the bodies made
// are deleted afterwards. The number of bodies made, of them closed; -1 when a body failed.
struct RouteRun {
  int made = 0;
  int solids = 0;
};
bool TrimRouteOnce(const RouteSource& source, RouteRun& run, benchmark::State* state) {
  Ps_DocumentTag target(false, true);
  ZILKGenericBRepImporter importer(&target);
  Gk_ImportContext context(&target, source.document.Get());
  for (int i = 0; i < source.bodies; ++i) {
    ZILKIdentifier body;
    if (source.exporter->GetBodyAt(i, body).IsFailure()) return false;
    // A sewing the kernel answers with problem groups leaves the sheets apart: the route did its
    // work all the same, and the counters say what came of it.
    (void)importer.CreateTrimmedBody(source.exporter, body.GetEntity(), &context, true, true);
  }
  if (state != nullptr) state->PauseTiming();
  run = RouteRun{};
  run.made = importer.GetNumberOfCreatedBodies();
  bool deleted = true;
  for (int i = 0; i < run.made; ++i) {
    int tag = Ps_TagValue(importer.GetCreatedBodyAt(i));
    int type = 0;
    if (tag != 0 && ZILKMILBodyGetType(tag, &type) == zilkmil::kResultOk &&
        type == zilkmil::kBodyTypeSolid)
      ++run.solids;
    if (tag != 0 && ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk) deleted = false;
  }
  if (state != nullptr) state->ResumeTiming();
  return deleted;
}

void PerFace(benchmark::State& state, int faces) {
  state.counters["faces"] = faces;
  state.counters["faces_per_second"] =
      benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["seconds_per_face"] = benchmark::Counter(
      faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TrimRoute(benchmark::State& state, int copies, Start start) {
  const RouteSource source(copies, "trimroute");
  if (source.exporter == nullptr || source.bodies == 0) {
    state.SkipWithError("no source");
    return;
  }
  RouteRun run;
  if (start == Start::kWarm && !TrimRouteOnce(source, run, nullptr)) {
    state.SkipWithError("a made body could not be deleted");
    return;
  }
  for (auto _ : state) {
    if (!TrimRouteOnce(source, run, &state)) {
      state.SkipWithError("a made body could not be deleted");
      return;
    }
  }
  PerFace(state, source.faces);
  state.counters["bodies_made"] = run.made;
  state.counters["solids_made"] = run.solids;
}

// The engine's one sewing of the source's faces taken apart.
int EngineSewing(const std::vector<TopoDS_Shape>& faces) {
  BRepBuilderAPI_Sewing sewing(kSewWidth);
  for (const TopoDS_Shape& f : faces) sewing.Add(f);
  sewing.Perform();
  int shells = 0;
  for (TopExp_Explorer ex(sewing.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next()) ++shells;
  return shells;
}

void EngineSewingOf(benchmark::State& state, int copies, Start start) {
  TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
  if (shape.IsNull()) {
    state.SkipWithError("no source");
    return;
  }
  if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
  const std::vector<TopoDS_Shape> faces = zilkmil::occt::bench::UnsharedFaces(shape);
  int shells = start == Start::kWarm ? EngineSewing(faces) : 0;
  for (auto _ : state) shells = EngineSewing(faces);
  PerFace(state, static_cast<int>(faces.size()));
  state.counters["shells"] = shells;
}

void BM_TrimRouteBottom(benchmark::State& state) {
  TrimRoute(state, 1, Start::kCold);
}
BENCHMARK(BM_TrimRouteBottom)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_TrimRouteBottomWarm(benchmark::State& state) {
  TrimRoute(state, 1, Start::kWarm);
}
BENCHMARK(BM_TrimRouteBottomWarm)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_TrimRoute10k(benchmark::State& state) {
  TrimRoute(state, 31, Start::kCold);
}
BENCHMARK(BM_TrimRoute10k)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_TrimRoute10kWarm(benchmark::State& state) {
  TrimRoute(state, 31, Start::kWarm);
}
BENCHMARK(BM_TrimRoute10kWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineSewingBottom(benchmark::State& state) {
  EngineSewingOf(state, 1, Start::kCold);
}
BENCHMARK(BM_EngineSewingBottom)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_EngineSewingBottomWarm(benchmark::State& state) {
  EngineSewingOf(state, 1, Start::kWarm);
}
BENCHMARK(BM_EngineSewingBottomWarm)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_EngineSewing10k(benchmark::State& state) {
  EngineSewingOf(state, 31, Start::kCold);
}
BENCHMARK(BM_EngineSewing10k)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_EngineSewing10kWarm(benchmark::State& state) {
  EngineSewingOf(state, 31, Start::kWarm);
}
BENCHMARK(BM_EngineSewing10kWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"trim route per face, 10,013 faces / 323 faces, cold", "BM_TrimRoute10k",
              "BM_TrimRouteBottom", Measure::kCounter, "seconds_per_face", 1.5}),
    AddRatio({"trim route per face, 10,013 faces / 323 faces, warm", "BM_TrimRoute10kWarm",
              "BM_TrimRouteBottomWarm", Measure::kCounter, "seconds_per_face", 1.5}),
    AddRatio({"trim route / engine sewing of the faces apart, 10,013 faces, cold",
              "BM_TrimRoute10k", "BM_EngineSewing10k", Measure::kTime, "", 3.0}),
    AddRatio({"trim route / engine sewing of the faces apart, 10,013 faces, warm",
              "BM_TrimRoute10kWarm", "BM_EngineSewing10kWarm", Measure::kTime, "", 3.0}),
    AddRatio({"trim route / engine sewing of the faces apart, 323 faces, warm",
              "BM_TrimRouteBottomWarm", "BM_EngineSewingBottomWarm", Measure::kTime, "", 3.0}),
};

}  // namespace
