// The face-against-face test of the body check on 31 copies of a real model in one body (10,013
// faces): on the whole body with nothing kept (every face meshed, every pair judged), and after a
// one-face repair with what the last test kept (that face meshed again, only its pairs judged).
// The run ends with the ratio and its goal (at most 5 %).
// Measured 2026-12-16, release preset, 5 repetitions, shared 8-core machine under load (5 to 20):
// whole body 6.9 s, after a one-face repair 128 ms (1.8 %; met). The whole body searched on one
// mesh of the whole shape, as before faces were meshed alone, took 5.4 s in one run beside it.
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <vector>

#include "occt/algorithms/body_check.h"
#include "occt/algorithms/face_face_check.h"
#include "occt/conversion.h"
#include "occt_bench_models.h"
#include "support/ratio_report.h"

namespace zilkmil::occt::bench {
namespace {

constexpr int kCopies = 31;

// The copies as one tagged body record.
const BodyData& CopiesBody() {
  static const BodyData body = [] {
    BodyData made;
    if (ShapeToBody(Copies(Sample("Bottom.brep"), kCopies), nullptr, made) != Status::kOk)
      return BodyData{};
    int next = 1;
    record::AssignTags(made, next);
    return made;
  }();
  return body;
}

// The body converted as the check converts it.
struct Converted {
  explicit Converted(const BodyData& body)
      : ok(BodyToShape(body, shape, tags, nullptr, false) == Status::kOk) {}
  TopoDS_Shape shape;
  ShapeTagMap tags;
  bool ok = false;
};

// The face-against-face test on a shape converted afresh, with `cache`; the conversion, and the
// freeing of the last one, untimed.
bool RunTest(benchmark::State& state, const BodyData& body, FaceMeshCache& cache,
             std::unique_ptr<Converted>& converted, size_t& found) {
  state.PauseTiming();
  converted.reset();
  converted = std::make_unique<Converted>(body);
  std::vector<FaceClash> clashes;
  state.ResumeTiming();
  if (!converted->ok) return false;
  FindFaceClashes(body, converted->shape, converted->tags, &cache, INT_MAX, clashes);
  found = clashes.size();
  return true;
}

void BM_FaceFaceWholeBody(benchmark::State& state) {
  const BodyData& body = CopiesBody();
  if (body.faces.empty()) state.SkipWithError("the model could not be read");
  size_t found = 0;
  std::unique_ptr<Converted> converted;
  std::unique_ptr<FaceMeshCache> cache;
  for (auto _ : state) {
    // Nothing kept: every face meshed, every pair judged (the last cache freed untimed).
    state.PauseTiming();
    cache = std::make_unique<FaceMeshCache>();
    state.ResumeTiming();
    if (!RunTest(state, body, *cache, converted, found)) state.SkipWithError("conversion failed");
  }
  state.counters["faces"] = static_cast<double>(body.faces.size());
  state.counters["clashes"] = static_cast<double>(found);
}
BENCHMARK(BM_FaceFaceWholeBody)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FaceFaceAfterOneFaceRepair(benchmark::State& state) {
  BodyData body = CopiesBody();
  if (body.faces.empty()) state.SkipWithError("the model could not be read");
  FaceMeshCache cache;
  size_t found = 0;
  std::unique_ptr<Converted> converted = std::make_unique<Converted>(body);
  if (!converted->ok) state.SkipWithError("conversion failed");
  std::vector<FaceClash> clashes;
  FindFaceClashes(body, converted->shape, converted->tags, &cache, INT_MAX, clashes);
  size_t next = 0;
  for (auto _ : state) {
    // A repair rewrites one face (its tolerance record, the same tolerance in effect), a
    // different face each time: that face is meshed again and its pairs judged again.
    state.PauseTiming();
    FaceData& face = body.faces[(next++ * 97) % body.faces.size()];
    face.tolerance = face.tolerance > 0.0 ? 0.0 : kDefaultTolerance;
    state.ResumeTiming();
    if (!RunTest(state, body, cache, converted, found)) state.SkipWithError("conversion failed");
  }
  state.counters["clashes"] = static_cast<double>(found);
  state.counters["kept_faces"] = static_cast<double>(cache.FaceCount());
}
BENCHMARK(BM_FaceFaceAfterOneFaceRepair)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"face-against-face test after a one-face repair / on the whole body, 10,013 faces",
              "BM_FaceFaceAfterOneFaceRepair", "BM_FaceFaceWholeBody", Measure::kTime, "", 0.05}),
};

}  // namespace
}  // namespace zilkmil::occt::bench
