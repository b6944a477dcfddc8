// The store <-> shape bridge against the engine work it frames: a 2,000-face body (six copies of
// a 323-face sample solid) read from the store into a shape and written back, against one
// boolean on the same body (milestone, subtract a box, goto back), and that boolean against the
// engine's bare cut of the same shapes (BRepAlgoAPI_Cut, nothing converted): what the kernel adds
// to an operation. The booleans are timed warm (after an untimed one) and cold (the first of a
// new session). The round trip and the write-back rule are reached through the kernel's testing
// entries: in a build without the test hooks (the release preset) only the booleans run.
// Measured 2026-12-14, Release, shared 8-core machine under heavy load (times swing by up to 2x;
// runs side by side): round trip 266-284 ms before this change; now 141-190 ms for a body that
// has been through one before and 290-325 ms for the first trip after import; the boolean
// 1.34-1.56 s. The steady round trip is ~10-12 % of a boolean (was ~20 %); the goal is 5 %.
// Store lookups by slot and kind, then the body walk without side lists (same day, load 11-13,
// times ms):          round trip  first trip  read body  body->shape  shape->body  write body
// boolean
//   before                  336         574       58.8          187         67.5        80.8 2796
//   slots + kinds           157         292       12.4         85.7         32.9        21.2 1448
//   + body walk         111-120         460       27.2          171         65.5        48.2
//   1096-1745
// Load swings the boolean as much as the round trip; side by side the round trip went from 12 %
// to 7-10 % of a boolean. What is left is mostly the shape building in the engine.
// The write-back rule (a result is checked where the operation changed it before it is written),
// 2026-12-15, RelWithDebInfo, same shared machine, CPU ms: imprint of an iso line on the first
// face 1580 with the rule, the rule alone 46.9 (3 % on top of the operation); boolean 1452, the
// rule alone 122 (9 % on top). The budget is 20 %.
#include <benchmark/benchmark.h>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <cstdio>
#include <string>

#include "occt/occt_bench_models.h"
#include "support/ratio_report.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#ifdef ZILK_BENCH_TEST_HOOKS
#include "zilkmil_testing/body_round_trip.h"
#include "zilkmil_testing/write_rule_check.h"
#endif

namespace {

using namespace zilkmil;
#ifdef ZILK_BENCH_TEST_HOOKS
using testing::BodyRoundTrip;
using testing::WriteRuleCheck;
#endif

// A session holding the large body and a box crossing its first copy.
struct Model {
  Model() {
    ok = ZILKMILInitializeSession(1, nullptr) == kResultOk &&
         ZILKMILSessionGetCurrentPartition(&partition) == kResultOk;
    const TopoDS_Shape sample = occt::bench::Sample("Bottom.brep");
    copies = occt::bench::Copies(sample, 6);
    Bnd_Box bounds;
    BRepBndLib::Add(sample, bounds);
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    box = BRepPrimAPI_MakeBox(gp_Pnt(x0 - 1.0, y0 - 1.0, z0 - 1.0), 0.5 * (x1 - x0),
                              0.5 * (y1 - y0), 0.5 * (z1 - z0) + 2.0)
              .Shape();
    body = Import(copies, "zilkmil_bridge_bench_body.brep");
    tool = Import(box, "zilkmil_bridge_bench_tool.brep");
    ok = ok && body != 0 && tool != 0;
  }
  ~Model() {
    if (ZILKMILTerminateSession(1) != kResultOk) std::fputs("session did not end\n", stderr);
  }
  static int Import(const TopoDS_Shape& shape, const char* name) {
    const std::string path = std::string("/tmp/") + name;
    BRepTools::Write(shape, path.c_str());
    int tag = 0;
    if (ImportBrepFile(path.c_str(), &tag) != kResultOk) tag = 0;
    std::remove(path.c_str());
    return tag;
  }
  bool ok = false;
  int partition = 0, body = 0, tool = 0;
  TopoDS_Shape copies, box;  // the engine's shapes of the body and the tool
};

// How a benchmark starts: warm, after one untimed run; cold, its run the first of a new session
// (one iteration per repetition).
enum class Start { kCold, kWarm };

#ifdef ZILK_BENCH_TEST_HOOKS
// The round trip of a body that has been through one before (every operation after the first on
// a body): the conversions find what they measured on its unchanged geometry.
void BM_StoreShapeStore(benchmark::State& state) {
  Model m;
  BodyRoundTrip trip(m.body);
  if (!m.ok || trip.Run() != kResultOk) state.SkipWithError("first round trip");
  for (auto _ : state) {
    if (trip.Run() != kResultOk) state.SkipWithError("round trip");
  }
  state.counters["faces"] = 6 * 323;
}
BENCHMARK(BM_StoreShapeStore)->Unit(benchmark::kMillisecond);

// The first round trip of a freshly imported body: everything is measured on its geometry.
void BM_StoreShapeStoreFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Model m;
      BodyRoundTrip trip(m.body);
      state.ResumeTiming();
      if (!m.ok || trip.Run() != kResultOk) state.SkipWithError("round trip");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreShapeStoreFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

// The four phases of the round trip on their own, to see where its time goes.
void BM_PhaseReadBody(benchmark::State& state) {
  Model m;
  BodyRoundTrip trip(m.body);
  for (auto _ : state) {
    if (trip.ReadBody() != kResultOk) state.SkipWithError("read");
    benchmark::DoNotOptimize(trip.FaceCount());
  }
}
BENCHMARK(BM_PhaseReadBody)->Unit(benchmark::kMillisecond);

void BM_PhaseBodyToShape(benchmark::State& state) {
  Model m;
  BodyRoundTrip trip(m.body);
  if (trip.ReadBody() != kResultOk) state.SkipWithError("read");
  for (auto _ : state) {
    if (trip.BodyToShape() != kResultOk) state.SkipWithError("convert");
  }
}
BENCHMARK(BM_PhaseBodyToShape)->Unit(benchmark::kMillisecond);

void BM_PhaseShapeToBody(benchmark::State& state) {
  Model m;
  BodyRoundTrip trip(m.body);
  if (trip.ReadBody() != kResultOk || trip.BodyToShape() != kResultOk)
    state.SkipWithError("convert");
  for (auto _ : state) {
    if (trip.ShapeToBody() != kResultOk) state.SkipWithError("back");
    benchmark::DoNotOptimize(trip.FaceCount());
  }
}
BENCHMARK(BM_PhaseShapeToBody)->Unit(benchmark::kMillisecond);

void BM_PhaseWriteBody(benchmark::State& state) {
  Model m;
  BodyRoundTrip trip(m.body);
  if (trip.ReadBody() != kResultOk || trip.BodyToShape() != kResultOk ||
      trip.ShapeToBody() != kResultOk)
    state.SkipWithError("convert");
  for (auto _ : state) {
    if (trip.WriteBody() != kResultOk) state.SkipWithError("write");
  }
}
BENCHMARK(BM_PhaseWriteBody)->Unit(benchmark::kMillisecond);

#endif

// The milestone goto's lists, released after each run.
void ReleaseAll(std::initializer_list<int*> lists, benchmark::State& state) {
  for (int* list : lists)
    if (list && ZILKMILMemoryRelease(list) != kResultOk) state.SkipWithError("release");
}

// One subtraction through the kernel: milestone, boolean, goto back.
bool BooleanOnce(const Model& m) {
  int milestone = 0;
  if (ZILKMILPartitionMakeMilestone(m.partition, &milestone) != kResultOk) return false;
  ZILKMILBodyBooleanOpt options;
  options.function = kBooleanSubtract;
  ZILKMILBooleanResult result;
  const bool done =
      ZILKMILBodyDoBoolean2(m.body, 1, &m.tool, &options, nullptr, &result) == kResultOk;
  const bool freed = ZILKMILBooleanMemoryFree(&result) == kResultOk;
  int n = 0;
  int *a = nullptr, *b = nullptr, *c = nullptr;
  const bool back = ZILKMILMilestoneGoto(milestone, &n, &a, &n, &b, &n, &c) == kResultOk;
  for (int* list : {a, b, c})
    if (list && ZILKMILMemoryRelease(list) != kResultOk) return false;
  return done && freed && back;
}

// Runs `run` on a new session's model, cold or warm.
void OnModel(benchmark::State& state, Start start, bool (*run)(const Model&)) {
  Model m;
  if (!m.ok || (start == Start::kWarm && !run(m))) state.SkipWithError("first run failed");
  for (auto _ : state)
    if (!run(m)) state.SkipWithError("run failed");
  state.SetLabel(start == Start::kWarm ? "warm" : "cold");
}
void ColdRuns(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

void BM_BooleanOnStoreBody(benchmark::State& state) {
  OnModel(state, Start::kWarm, BooleanOnce);
}
BENCHMARK(BM_BooleanOnStoreBody)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_BooleanOnStoreBodyCold(benchmark::State& state) {
  OnModel(state, Start::kCold, BooleanOnce);
}
BENCHMARK(BM_BooleanOnStoreBodyCold)->Apply(ColdRuns);

// The engine's cut of the body's and the tool's shapes as imported, nothing converted.
bool BareCut(const Model& m) {
  return occt::bench::EngineCut(m.copies, m.box);
}
void BM_BareCut(benchmark::State& state) {
  OnModel(state, Start::kWarm, BareCut);
}
BENCHMARK(BM_BareCut)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_BareCutCold(benchmark::State& state) {
  OnModel(state, Start::kCold, BareCut);
}
BENCHMARK(BM_BareCutCold)->Apply(ColdRuns);

// The write-back rule's share of an operation: the operation through the API (the rule
// included), against the rule alone on that operation's result, timed alike on the same body.
struct Imprint {
  int face = 0, curve = 0;
  ZILKMILDomain interval;
};
// The iso line v = middle of the body's first face, across its u range.
Imprint MidIso(int body) {
  Imprint im;
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILBodyGetFaces(body, &n, &faces) != kResultOk || n == 0) return im;
  im.face = faces[0];
  if (ZILKMILMemoryRelease(faces) != kResultOk) return im;
  ZILKMILSpan span;
  int surface = 0;
  if (ZILKMILFaceGetSpan(im.face, &span) != kResultOk ||
      ZILKMILFaceGetSurface(im.face, &surface) != kResultOk ||
      ZILKMILSurfaceVIsoparamCurve(surface, 0.5 * (span.v_low + span.v_high), &im.curve) !=
          kResultOk)
    im.curve = 0;
  im.interval = {span.u_low, span.u_high};
  return im;
}

void BM_ImprintOnStoreBody(benchmark::State& state) {
  Model m;
  const Imprint im = MidIso(m.body);
  for (auto _ : state) {
    int milestone = 0;
    if (ZILKMILPartitionMakeMilestone(m.partition, &milestone) != kResultOk)
      state.SkipWithError("milestone");
    int n_faces = 0, n_edges = 0;
    int *faces = nullptr, *edges = nullptr;
    if (ZILKMILFaceImprintCurve(im.face, im.curve, im.interval, &n_faces, &faces, &n_edges,
                                &edges) != kResultOk)
      state.SkipWithError("imprint");
    ReleaseAll({faces, edges}, state);
    int n = 0;
    int *a = nullptr, *b = nullptr, *c = nullptr;
    if (ZILKMILMilestoneGoto(milestone, &n, &a, &n, &b, &n, &c) != kResultOk)
      state.SkipWithError("goto");
    ReleaseAll({a, b, c}, state);
  }
}
BENCHMARK(BM_ImprintOnStoreBody)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef ZILK_BENCH_TEST_HOOKS
void BM_WriteRuleAfterImprint(benchmark::State& state) {
  Model m;
  const Imprint im = MidIso(m.body);
  WriteRuleCheck rule;
  if (im.curve == 0 || rule.PrepareImprint(m.body, im.face, im.curve, im.interval.low,
                                           im.interval.high) != kResultOk)
    state.SkipWithError("imprint");
  for (auto _ : state) {
    if (rule.Check() != kResultOk) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_WriteRuleAfterImprint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteRuleAfterBoolean(benchmark::State& state) {
  Model m;
  WriteRuleCheck rule;
  if (rule.PrepareSubtract(m.body, m.tool) != kResultOk) state.SkipWithError("boolean");
  for (auto _ : state) {
    if (rule.Check() != kResultOk) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_WriteRuleAfterBoolean)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    // What the kernel adds to the engine's operation: conversions both ways, the history mapped
    // to tags, the write-back rule, the milestone and its goto.
    AddRatio({"boolean through the kernel / bare engine cut, warm, 1,938 faces",
              "BM_BooleanOnStoreBody", "BM_BareCut", Measure::kTime, "", 1.05}),
    AddRatio({"boolean through the kernel / bare engine cut, cold, 1,938 faces",
              "BM_BooleanOnStoreBodyCold", "BM_BareCutCold", Measure::kTime, "", 1.05}),
#ifdef ZILK_BENCH_TEST_HOOKS
    AddRatio({"store -> shape -> store / bare engine cut, 1,938 faces", "BM_StoreShapeStore",
              "BM_BareCut", Measure::kTime, "", 0.05}),
    AddRatio({"first store -> shape -> store after import / bare engine cut",
              "BM_StoreShapeStoreFirst", "BM_BareCutCold", Measure::kTime, "", 0.05}),
    AddRatio({"write-back rule / imprint", "BM_WriteRuleAfterImprint", "BM_ImprintOnStoreBody",
              Measure::kTime, "", 0.2}),
    AddRatio({"write-back rule / boolean", "BM_WriteRuleAfterBoolean", "BM_BooleanOnStoreBody",
              Measure::kTime, "", 0.2}),
#endif
};

}  // namespace
