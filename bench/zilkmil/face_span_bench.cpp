// Every face's span asked on a real 10,013-face body (31 copies of the 323-face Bottom sample),
// against the engine's parameter bounds of the same faces. After a change the kernel builds the
// first few faces asked with the faces around them, then the body's shape, which it keeps for the
// rest of the walk: the cold walk follows
// a change to the body (made with the timer stopped), the warm walk asks again. The run ends with
// the ratios.
// Measured 2026-12-15, RelWithDebInfo, shared 8-core machine: before the shape was kept, each
// question read and built the whole body (about 10 ms per question on Bottom alone, so hours for
// this walk). Now: cold 672 ms (nearly all the one build of the body's shape), warm 114 ms,
// against the engine's 149 ms.
// The walk between changes makes and deletes a curve before each question, so that no shape is
// kept from one face to the next: each question builds the face with the faces around its
// vertices. Measured 2026-12-15, test preset, machine under load 8: 4.1-4.8 s for the 10,013
// faces (about 0.45 ms a face; the engine's bounds walk 100 ms, cold walk 593 ms, warm 70 ms);
// before, each question rebuilt the whole body (about 0.6 s here, so about 100 minutes). About 1.3
// s of it puts the neighbouring faces in the body's walk order (a walk over the body's side list)
// and 2.3 s builds them; the face alone would take 0.44 s, but its edges and vertices would then
// miss the tolerances and ranges their other faces give them in the whole body's shape.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "occt/occt_bench_models.h"
#include "support/ratio_report.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

constexpr int kCopies = 31;

// The shape and our body imported from it, with the body's faces.
struct SpanModel {
  SpanModel() {
    if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk) return;
    shape = zilkmil::occt::bench::Copies(zilkmil::occt::bench::Sample("Bottom.brep"), kCopies);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zilkmil_face_span_bench_" + std::to_string(::getpid())))
                                 .string();
    BRepTools::Write(shape, path.c_str());
    if (zilkmil::ImportBrepFile(path.c_str(), &body) != zilkmil::kResultOk) body = 0;
    std::remove(path.c_str());
    int n = 0;
    int* list = nullptr;
    if (body && ZILKMILBodyGetFaces(body, &n, &list) == zilkmil::kResultOk && list) {
      faces.assign(list, list + n);
      if (ZILKMILMemoryRelease(list) != zilkmil::kResultOk) faces.clear();
    }
  }
  ~SpanModel() {
    if (ZILKMILTerminateSession(1) != zilkmil::kResultOk) std::fputs("session not ended\n", stderr);
  }
  // A change to the body that leaves it as it was: the kept shape goes.
  bool Touch() const {
    return ZILKMILFaceSetApprox(1, &faces[0]) == zilkmil::kResultOk &&
           ZILKMILFaceUnsetApprox(1, &faces[0]) == zilkmil::kResultOk;
  }
  TopoDS_Shape shape;
  int body = 0;
  std::vector<int> faces;
};

// One walk: the sum of the spans, false when a question failed.
bool SpanWalk(const std::vector<int>& faces, double& sum) {
  for (int face : faces) {
    ZILKMILSpan s;
    if (ZILKMILFaceGetSpan(face, &s) != zilkmil::kResultOk) return false;
    sum += s.u_high - s.u_low + s.v_high - s.v_low;
  }
  return true;
}

void SpanWalkBench(benchmark::State& state, bool cold) {
  const SpanModel model;
  if (model.faces.empty()) {
    state.SkipWithError("no model");
    return;
  }
  double sum = 0.0;
  if (!cold && !SpanWalk(model.faces, sum)) state.SkipWithError("a span failed");
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      if (!model.Touch()) state.SkipWithError("no change made");
      state.ResumeTiming();
    }
    if (!SpanWalk(model.faces, sum)) {
      state.SkipWithError("a span failed");
      break;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["faces"] = static_cast<double>(model.faces.size());
}

void BM_FaceSpanWalkCold(benchmark::State& state) {
  SpanWalkBench(state, true);
}
BENCHMARK(BM_FaceSpanWalkCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FaceSpanWalkWarm(benchmark::State& state) {
  SpanWalkBench(state, false);
}
BENCHMARK(BM_FaceSpanWalkWarm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One walk with a curve made and deleted before each question, as an exporter reading an edge's
// curve as a B-spline between two faces does: every question follows a change.
bool SpanWalkBetweenChanges(const std::vector<int>& faces, double& sum) {
  for (int face : faces) {
    ZILKMILLineDef def;
    int line = 0;
    if (ZILKMILCreateLine(&def, &line) != zilkmil::kResultOk ||
        ZILKMILDeleteEntity(1, &line) != zilkmil::kResultOk)
      return false;
    ZILKMILSpan s;
    if (ZILKMILFaceGetSpan(face, &s) != zilkmil::kResultOk) return false;
    sum += s.u_high - s.u_low + s.v_high - s.v_low;
  }
  return true;
}

void BM_FaceSpanWalkBetweenChanges(benchmark::State& state) {
  const SpanModel model;
  if (model.faces.empty()) {
    state.SkipWithError("no model");
    return;
  }
  double sum = 0.0;
  for (auto _ : state) {
    if (!SpanWalkBetweenChanges(model.faces, sum)) {
      state.SkipWithError("a span failed");
      break;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["faces"] = static_cast<double>(model.faces.size());
}
BENCHMARK(BM_FaceSpanWalkBetweenChanges)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineUVBoundsWalk(benchmark::State& state) {
  const SpanModel model;
  double sum = 0.0;
  for (auto _ : state) {
    for (TopExp_Explorer e(model.shape, TopAbs_FACE); e.More(); e.Next()) {
      double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
      BRepTools::UVBounds(TopoDS::Face(e.Current()), u0, u1, v0, v1);
      sum += u1 - u0 + v1 - v0;
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EngineUVBoundsWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"span walk after a change / engine bounds walk, 10,013 faces", "BM_FaceSpanWalkCold",
              "BM_EngineUVBoundsWalk", Measure::kTime, "", 0.0}),
    AddRatio({"span walk, shape kept / engine bounds walk, 10,013 faces", "BM_FaceSpanWalkWarm",
              "BM_EngineUVBoundsWalk", Measure::kTime, "", 2.0}),
    AddRatio({"span walk, a change before each face / engine bounds walk, 10,013 faces",
              "BM_FaceSpanWalkBetweenChanges", "BM_EngineUVBoundsWalk", Measure::kTime, "", 0.0}),
};

}  // namespace
