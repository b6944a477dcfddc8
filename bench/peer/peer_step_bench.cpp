// A native part file translated into STEP through the connector (the source) and the peer
// connector (the target), against Open CASCADE reading the same model's .brep and writing it as
// STEP through the same XCAF writer with the same settings. Both sides run file to file inside the
// timer (read, translate, write) and warm (one untimed run first); the files are made outside it.
// On the Bottom sample (323 faces) and on 31 copies of it side by side as one body; faces per
// second on each side, and the run ends with the ratio of the times (goal 1.5).
// Measured 2026-12-15, test preset, shared 8-core machine under load (about 15-20): Bottom 3.2 s
// CPU through the connector and the peer (100 faces/s) against the engine's 0.33 s (966 faces/s):
// 9.6x, the goal is not met. The engine writes the 31 copies in 14.8 s CPU (675 faces/s); the
// connector's run on them was stopped after 19 minutes (13 minutes CPU), its untimed first run
// not ended, its samples in the same whole-body rebuilds. Sampling the connector's run on
// Bottom puts about nine tenths of it in the kernel's face span query
// (ZILKMILFaceGetSpan, asked by the B-rep exporter's GetFaceSurface for each face), which
// rebuilds the whole body's engine shape on each call: the kept shape is dropped on any change of
// the store, and between one face and the next the peer's reading of a B-spline edge curve
// (GetCurveType, through the curve adapter's traverse and the curve tag's GetBSpline) makes and
// deletes a kernel B-spline curve; so the cost grows with faces x body size.
// After the kernel's face questions came to build only the face and the faces around its vertices
// when the store changed since the last question (same day, same preset, load about 8): Bottom
// 0.48 s CPU (673 faces/s) against the engine's 0.25 s: 1.9x; 31 x Bottom 43.1 s CPU against the
// engine's 8.1 s: 5.3x. The goal is not met yet.
// What still grew faster than the model: between two face questions the exporter makes and deletes
// free B-spline curves and pcurves (the latter built on the face's surface), and any write to the
// store dropped the kept shapes, so a walk built each face's surroundings (ordering them by a walk
// over the body's faces) and the whole body every few faces: faces x body size. The kept shapes
// now follow the store's shape revision, which such writes leave alone; a walk builds the whole
// body once. Besides, the self-intersection check run on each new curve skips segment pairs whose
// boxes lie apart, and a body walk sizes its lists once. Release preset, same day, shared machine
// under load (4 to 20; single runs vary by a third), the builds before and after run in turn:
// Bottom before 794 to 1142 ms CPU against the engine's 410 ms (1.9x to 2.8x), after 533 to
// 696 ms against 389 to 564 ms (1.0x to 1.7x, mostly 1.2x to 1.4x); 31 x Bottom before 71.6 s
// against 12.6 s (5.7x), after 18.5 to 22.8 s against 12.1 to 13.6 s (1.45x to 1.68x): the goal
// is met on Bottom in most runs, not yet reliably on 31 copies. Per face the connector now costs
// about the same on 31 copies as on one. The rest of the gap: the peer's STEP text write runs
// about 1.5x the engine's (same writer, files of the same size; its time goes to the allocator,
// slower in a process that has just read and translated the model), the whole body built once for
// the face spans, the peer's same-parameter pass and projected 2D curves, the file read and the
// document's copy.
// Measured again 2026-12-15 late evening, release preset, 8-core machine with a two-core test run
// beside it (load about 2), this run pinned to one core: Bottom 305 ms CPU against the engine's
// 293 ms (1.04x); 31 x Bottom 12.2 s against 10.8 s (1.13x). Again 2026-12-16 with the healing
// benchmark beside it: Bottom 292 ms against 378 ms (0.77x), 31 x Bottom 13.1 s against 10.0 s
// (1.32x). The goal is met on both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "engine_step.h"
#include "occt/occt_bench_models.h"
#include "support/ratio_report.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

std::string BenchFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("peer_step_bench_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// The model of `copies` copies of Bottom as a .brep file (millimetres) and, when `native`, as a
// native part file of one body (metres), with its face count; the connector runs for the life of
// the object.
struct StepModel {
  StepModel(int copies, bool native) {
    if (ConnectorStartup() != 0) return;
    started = true;
    if (ZILKPeerDocument::Register().IsFailure()) return;
    TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
    if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_FACE, map);
    faces = map.Extent();
    const std::string tag = std::to_string(copies);
    brep = BenchFile(tag + ".brep");
    nativeFile = BenchFile(tag + ".x_t");
    step = BenchFile(tag + ".step");
    if (!BRepTools::Write(shape, brep.c_str())) return;
    if (!native) {
      ready = true;
      return;
    }
    int body = 0, transform = 0;
    if (zilkmil::ImportBrepFile(brep.c_str(), &body) != zilkmil::kResultOk) return;
    ZILKMILMorphDef millimetresToMetres;
    for (int i = 0; i < 3; ++i) millimetresToMetres.matrix[i][i] = 1e-3;
    const std::u16string wide(nativeFile.begin(), nativeFile.end());
    ZILKMILFileSaveOpt options;
    ready = ZILKMILCreateTransform(&millimetresToMetres, &transform) == zilkmil::kResultOk &&
            ZILKMILBodyTransform(body, transform, 1e-8) == zilkmil::kResultOk &&
            ZILKMILSave(1, &body, wide.c_str(), &options) == zilkmil::kResultOk;
  }
  ~StepModel() {
    for (const std::string* path : {&brep, &nativeFile, &step}) std::remove(path->c_str());
    if (started && ConnectorShutdown() != 0) std::fputs("the connector did not stop\n", stderr);
  }
  StepModel(const StepModel&) = delete;
  StepModel& operator=(const StepModel&) = delete;

  bool started = false;
  bool ready = false;
  int faces = 0;
  std::string brep, nativeFile, step;
};

ZILKFileHandle BenchFileHandle(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// Native file to STEP file through the connector and the peer.
bool ConnectorToStep(const StepModel& model) {
  ZILKDocument* made = nullptr;
  if (CreateSourceDocument(&made) != 0 || made == nullptr) return false;
  ZILKDocumentHandle source(made);
  ZILKConverter converter;
  if (source->SetFileHandle(BenchFileHandle(model.nativeFile)).IsFailure() ||
      source->DoLoadHeader().IsFailure() || source->DoLoad().IsFailure()) {
    return false;
  }
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kStep));
  if (target->SetFileHandle(BenchFileHandle(model.step)).IsFailure()) return false;
  return ZILKTranslation::Run(&converter, source, target).IsSuccess();
}

// .brep file to STEP file by the engine, written as the peer writes it.
bool EngineToStep(const StepModel& model) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, model.brep.c_str(), builder)) return false;
  return zilk::bench::EngineWriteStep(shape, model.step.c_str());
}

void SetFaceCounters(benchmark::State& state, const StepModel& model) {
  state.counters["faces"] = model.faces;
  state.counters["faces_per_second"] =
      benchmark::Counter(model.faces, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ConnectorNativeToStep(benchmark::State& state) {
  const StepModel model(static_cast<int>(state.range(0)), true);
  if (!model.ready || !ConnectorToStep(model)) {
    state.SkipWithError("no model, or the translation failed");
    return;
  }
  for (auto _ : state) {
    if (!ConnectorToStep(model)) state.SkipWithError("translation failed");
  }
  SetFaceCounters(state, model);
}
BENCHMARK(BM_ConnectorNativeToStep)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_ConnectorNativeToStep)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineBRepToStep(benchmark::State& state) {
  const StepModel model(static_cast<int>(state.range(0)), false);
  if (!model.ready || !EngineToStep(model)) {
    state.SkipWithError("no model, or the engine did not write it");
    return;
  }
  for (auto _ : state) {
    if (!EngineToStep(model)) state.SkipWithError("engine write failed");
  }
  SetFaceCounters(state, model);
}
BENCHMARK(BM_EngineBRepToStep)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_EngineBRepToStep)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(1);

const bool kRatios =
    zilk::bench::AddRatio({"native to STEP: connector and peer / engine .brep to STEP, Bottom",
                           "BM_ConnectorNativeToStep/1", "BM_EngineBRepToStep/1",
                           zilk::bench::Measure::kTime, "", 1.5}) &&
    zilk::bench::AddRatio({"native to STEP: connector and peer / engine .brep to STEP, 31 x Bottom",
                           "BM_ConnectorNativeToStep/31", "BM_EngineBRepToStep/31",
                           zilk::bench::Measure::kTime, "", 1.5});

}  // namespace
