// The cost of healing a large body with the default options: the cocoon's healing (the stage-2
// healer and what follows it) and the stage-1 healer's run, against the engine's own shape fix
// followed by its topology check on the same shapes. The bodies: 31 copies of the Bottom sample
// read as one body (10,013 faces), sound, and the same with each copy damaged by a vertex moved
// 1e-4 off its edges and an edge whose curve lies 3e-5 off its faces. Each side makes its fresh
// input outside the timing (the kernel reads the body, the engine copies the shape), and the
// timed part ends with the check of the result, so both sides pay their own check. The run ends
// with the ratio of each healer to the engine on each body (goal 2, the healers' own extra checks
// included). Counters outside the timing tell what there was to heal and what is left: the
// kernel check's faults before and after, the engine's validity before and after.
// Measured 2026-12-15, test preset, shared 8-core machine under load 14 to 25, one iteration a
// side. Sound copies (no faults, valid): cocoon healing 707 s, stage-1 healing 64 s, engine fix
// and check 10.8 s: ratios 63 and 5.9, goal not met. Damaged copies (186 faults before, none
// after the cocoon healing): cocoon healing 1157 s; the stage-1 healing had not ended after 19
// minutes, so neither damaged ratio was printed.
// Measured 2026-12-16, release preset, 8-core machine with another benchmark beside this one,
// after four changes to the kernel: a rollback over nothing keeps the converted body for the next
// edge repair; the body check's side test projects points onto a free-form face from the nearest
// node of its display mesh; a check of an unchanged body takes what the last check of it found of
// its costly parts (the untimed check before each run moves the store on first, so the timed run
// checks afresh); face and edge checks read and analyse only what the engine judges the face or
// edge against, not the whole body. Sound copies: cocoon healing 19.3 s, stage-1 healing 21.3 s,
// engine 11.8 s: 1.6x and 1.8x, the goal is met (one check of the body is most of either).
// Damaged copies (186 faults before, none after either healer): cocoon healing 77.6 s, stage-1
// healing 182 s, engine 9.9 s: 7.9x and 18.5x, not met. There most of the time goes to the edge
// repairs that change the body, each writing the whole body back and converting it again for the
// next repair, and (stage 1) to checking every edge one by one, then the checks of the whole body
// between the passes.
// Measured 2026-12-16 (later), release preset, the run pinned to one core of an 8-core machine
// with the tests running beside it, after four more kernel changes: an edge repair that changes
// its body writes only the edges, coedges and vertices it changed and checks the faces around
// them; it then brings its kept conversion of the body up to the store from a conversion of what
// those edges depend on, for the next repair; the body check takes the sign of each solid's
// volume from a coarse integration where the sign cannot flip; the place of each face in the walk
// over its body is worked out once per change of the store, not for every face or edge check.
// Sound copies: cocoon healing 11.3 s, stage-1 healing 12.0 s, engine 11.9 s: 0.95x and 1.0x,
// met. Damaged copies (186 faults before, none after either healer): cocoon healing 13.9 s,
// stage-1 healing 102 s, engine 14.0 s: 1.0x, met, and 7.3x, not met (a quieter run of the
// stage-1 healing alone: 76 s). The stage-1 healer checks each of the 30,000 edges on its own
// against the faces at its vertices, and the whole body several times between its passes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "occt/occt_bench_models.h"
#include "store_bench_support.h"
#include "support/ratio_report.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

constexpr int kCopies = 31;
constexpr double kVertexShift = 1e-4;
constexpr double kEdgeOffset = 3e-5;

// Each copy of the compound damaged: its first vertex moved off its edges, and the curve of an
// edge away from that vertex moved off its faces. The copies share no topology, so each change
// stays in its copy.
void Damage(const TopoDS_Shape& compound) {
  BRep_Builder builder;
  for (TopoDS_Iterator copy(compound); copy.More(); copy.Next()) {
    TopExp_Explorer vertices(copy.Value(), TopAbs_VERTEX);
    if (!vertices.More()) continue;
    const TopoDS_Vertex vertex = TopoDS::Vertex(vertices.Current());
    const gp_Pnt at = BRep_Tool::Pnt(vertex);
    builder.UpdateVertex(vertex, gp_Pnt(at.X() + kVertexShift, at.Y(), at.Z()),
                         BRep_Tool::Tolerance(vertex));
    for (TopExp_Explorer edges(copy.Value(), TopAbs_EDGE); edges.More(); edges.Next()) {
      const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
      bool touches = false;
      for (TopExp_Explorer ends(edge, TopAbs_VERTEX); ends.More(); ends.Next())
        touches = touches || ends.Current().IsSame(vertex);
      TopLoc_Location location;
      double first = 0.0, last = 0.0;
      const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
      if (touches || curve.IsNull()) continue;
      const Handle(Geom_Curve) moved = Handle(Geom_Curve)::DownCast(curve->Copy());
      moved->Translate(gp_Vec(0, 0, kEdgeOffset));
      builder.UpdateEdge(edge, moved, location, BRep_Tool::Tolerance(edge));
      break;
    }
  }
}

TopoDS_Shape Shapes(bool damaged) {
  TopoDS_Shape shape =
      zilkmil::occt::bench::Copies(zilkmil::occt::bench::Sample("Bottom.brep"), kCopies);
  if (damaged && !shape.IsNull()) Damage(shape);
  return shape;
}

// The connector started and the shapes written once for the kernel to read as one body.
class KernelModel {
 public:
  explicit KernelModel(bool damaged)
      : path_((std::filesystem::temp_directory_path() /
               ("xgeneric_healing_bench_" + std::to_string(::getpid()) + ".brep"))
                  .string()) {
    if (ConnectorStartup() != 0) return;
    started_ = true;
    const TopoDS_Shape shape = Shapes(damaged);
    written_ = !shape.IsNull() && BRepTools::Write(shape, path_.c_str());
  }
  ~KernelModel() {
    std::remove(path_.c_str());
    while (started_ && Ps_System::Instance.GetStartCount() > 0) {
      if (ConnectorShutdown() != 0) break;
    }
  }
  KernelModel(const KernelModel&) = delete;
  KernelModel& operator=(const KernelModel&) = delete;

  // A fresh body read from the shapes; 0 when the read failed.
  int Read() const {
    int body = 0;
    if (!written_ || zilkmil::ImportBrepFile(path_.c_str(), &body) != zilkmil::kResultOk) return 0;
    return body;
  }
  // Every body of the session's partition deleted.
  static void Clear() {
    int partition = 0;
    if (ZILKMILSessionGetCurrentPartition(&partition) != zilkmil::kResultOk) return;
    Ps_KernelArray<int> bodies;
    if (ZILKMILPartitionAskBodies(partition, bodies.count(), bodies.out()) != zilkmil::kResultOk)
      return;
    if (bodies.Count() > 0)
      benchmark::DoNotOptimize(ZILKMILDeleteEntity(bodies.Count(), bodies.Data()));
  }
  // The faults the body check reports with its default options; -1 when it failed.
  static int Faults(int body) {
    ZILKMILBodyCheckOpt options;
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    const ZILKMILResult result = ZILKMILCheckBody(body, &options, &n, &faults);
    if (faults != nullptr) benchmark::DoNotOptimize(ZILKMILArrayDelete(faults));
    return result == zilkmil::kResultOk ? n : -1;
  }
  static int Faces(int body) {
    Ps_KernelArray<int> faces;
    if (ZILKMILBodyGetFaces(body, faces.count(), faces.out()) != zilkmil::kResultOk) return 0;
    return faces.Count();
  }

 private:
  std::string path_;
  bool started_ = false;
  bool written_ = false;
};

// Which healer a kernel benchmark runs.
enum class Healer { kCocoon, kStageOne };

void KernelHealing(benchmark::State& state, Healer which, bool damaged) {
  const KernelModel model(damaged);
  int faces = 0;
  int faults = -1;
  int faultsAfter = -1;
  for (auto _ : state) {
    state.PauseTiming();
    const int body = model.Read();
    if (body == 0) {
      state.SkipWithError("the body could not be read");
      break;
    }
    faces = KernelModel::Faces(body);
    // What there is to heal, once, outside the timing; the store then moves on, so that the
    // healing checks the body afresh instead of taking what this check found.
    if (faults < 0) faults = KernelModel::Faults(body);
    if (!zilkmil::bench::MoveStoreOn()) {
      state.SkipWithError("the store could not move on");
      break;
    }
    Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
    cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
    state.ResumeTiming();
    std::vector<int> results;
    if (which == Healer::kCocoon) {
      cocoon->HealBodies();
      state.PauseTiming();
      for (Ps_BodyTag* result : cocoon->FetchBodies()) results.push_back(Ps_TagValue(result));
    } else {
      Ps_Healer healer(body);
      benchmark::DoNotOptimize(healer.RunHealing());
      state.PauseTiming();
      for (const int result : healer.GetResultBodies()) results.push_back(result);
      if (results.empty()) results.push_back(healer.Body);
    }
    // What is left to heal, outside the timing.
    faultsAfter = 0;
    for (const int result : results) faultsAfter += KernelModel::Faults(result);
    KernelModel::Clear();
    state.ResumeTiming();
  }
  state.counters["faces"] = faces;
  state.counters["faults_before"] = faults;
  state.counters["faults_after"] = faultsAfter;
}

void EngineFixAndCheck(benchmark::State& state, bool damaged) {
  const TopoDS_Shape shapes = Shapes(damaged);
  if (shapes.IsNull()) {
    state.SkipWithError("the shapes could not be read");
    return;
  }
  int faces = 0;
  for (TopExp_Explorer ex(shapes, TopAbs_FACE); ex.More(); ex.Next()) ++faces;
  // What there is to heal, outside the timing: 1 when the engine finds the input valid.
  state.counters["valid_before"] = BRepCheck_Analyzer(shapes).IsValid() ? 1 : 0;
  bool valid = false;
  for (auto _ : state) {
    state.PauseTiming();
    const TopoDS_Shape input = BRepBuilderAPI_Copy(shapes).Shape();
    state.ResumeTiming();
    const Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(input);
    fix->Perform();
    const BRepCheck_Analyzer check(fix->Shape());
    valid = check.IsValid();
    benchmark::DoNotOptimize(valid);
  }
  state.counters["faces"] = faces;
  state.counters["valid_after"] = valid ? 1 : 0;
}

void BM_CocoonHealing10k(benchmark::State& state) {
  KernelHealing(state, Healer::kCocoon, false);
}
void BM_StageOneHealing10k(benchmark::State& state) {
  KernelHealing(state, Healer::kStageOne, false);
}
void BM_EngineFixAndCheck10k(benchmark::State& state) {
  EngineFixAndCheck(state, false);
}
void BM_CocoonHealingDamaged10k(benchmark::State& state) {
  KernelHealing(state, Healer::kCocoon, true);
}
void BM_StageOneHealingDamaged10k(benchmark::State& state) {
  KernelHealing(state, Healer::kStageOne, true);
}
void BM_EngineFixAndCheckDamaged10k(benchmark::State& state) {
  EngineFixAndCheck(state, true);
}
// Minutes a run on the kernel side: one iteration each, on a fresh body.
BENCHMARK(BM_CocoonHealing10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StageOneHealing10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineFixAndCheck10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CocoonHealingDamaged10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StageOneHealingDamaged10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineFixAndCheckDamaged10k)->Unit(benchmark::kMillisecond)->Iterations(1);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"cocoon healing / engine fix and check, 31 copies of Bottom", "BM_CocoonHealing10k",
              "BM_EngineFixAndCheck10k", Measure::kTime, "", 2.0}),
    AddRatio({"stage-1 healing / engine fix and check, 31 copies of Bottom",
              "BM_StageOneHealing10k", "BM_EngineFixAndCheck10k", Measure::kTime, "", 2.0}),
    AddRatio({"cocoon healing / engine fix and check, 31 damaged copies of Bottom",
              "BM_CocoonHealingDamaged10k", "BM_EngineFixAndCheckDamaged10k", Measure::kTime, "",
              2.0}),
    AddRatio({"stage-1 healing / engine fix and check, 31 damaged copies of Bottom",
              "BM_StageOneHealingDamaged10k", "BM_EngineFixAndCheckDamaged10k", Measure::kTime, "",
              2.0}),
};

}  // namespace
