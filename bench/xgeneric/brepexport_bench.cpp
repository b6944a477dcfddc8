// The B-rep exporter's walk of a source document as the toolkit does it, against Open CASCADE's
// explorer walk of the same shape: every face's surface and span and every edge's curve is asked
// for and evaluated at the same fixed fractions of the face span (3 x 3) and of the curve's domain
// (3), then let go (the exporter's geometry is released, as the toolkit releases it). On the
// 323-face Bottom sample and on the 10,013-face body (31 copies of it side by side, read as one
// body). The models are made outside the timing, and so is the document's pre-process.
// Cold: the first walk in a fresh process (each repetition runs this binary again for one walk;
// process CPU time). Warm: later walks in one process, after one untimed walk. The run ends with
// the four ratios and their goal.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_geometryregistry.h"
#include "occt/occt_bench_models.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "support/ratio_report.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

constexpr double kFractions[] = {0.1, 0.5, 0.9};

// The connector started, the shape of `copies` copies of Bottom, and a source document listing
// the body read from a file the engine wrote.
struct Model {
  explicit Model(int copies) {
    if (ConnectorStartup() != 0) return;
    started = true;
    shape = zilkmil::occt::bench::Sample("Bottom.brep");
    if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("xgeneric_brepexport_bench_" + std::to_string(::getpid())))
                                 .string();
    BRepTools::Write(shape, path.c_str());
    int read = 0;
    if (zilkmil::ImportBrepFile(path.c_str(), &read) == zilkmil::kResultOk) body = read;
    std::remove(path.c_str());
    if (body == 0) return;
    document = ZILKDocumentHandle(new Ps_DocumentTag(true, false));
    if (!static_cast<Ps_DocumentTag*>(document.Get())->AddEntity(body)) body = 0;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    faceCount = faces.Extent();
  }
  ~Model() {
    document = ZILKDocumentHandle();
    while (started && Ps_System::Instance.GetStartCount() > 0) {
      if (ConnectorShutdown() != 0) break;
    }
  }
  Ps_DocumentTag* Document() const { return static_cast<Ps_DocumentTag*>(document.Get()); }

  bool started = false;
  TopoDS_Shape shape;
  int body = 0;
  int faceCount = 0;
  ZILKDocumentHandle document;
};

// One walk through the exporter; the sum of the evaluated coordinates, so that nothing is left
// out by the optimiser. False when an answer failed.
bool ExporterWalk(ZILKGenericBRepExporter& x, ZILKGeometryExporter& g, double& sum) {
  ZILPResult r;
  auto edgeOf = [&](const ZILKIdentifier& edge) {
    ZILKIdentifier curve;
    if (x.GetEdgeCurve(edge, curve).IsFailure()) return;  // an edge without a curve
    double low = 0.0, high = 0.0;
    r &= g.GetCurveDomain(curve, low, high);
    const ZILKCurve3DHandle c = Gk_FindCurve3D(static_cast<uint32_t>(curve.GetEntityValue()));
    if (c) {
      for (double f : kFractions) sum += c->eval(low + f * (high - low)).x();
    }
    r &= x.ReleaseGeometry(edge, ZILKBRepExporter::ZILKGeometryKindCurve);
  };
  auto faceOf = [&](const ZILKIdentifier& face) {
    ZILKIdentifier surface;
    double u[2] = {}, v[2] = {};
    r &= x.GetFaceSurface(face, surface);
    r &= x.GetFaceSpan(face, u, v);
    const Gk_Surface3Handle s = Gk_FindSurface3(static_cast<uint32_t>(surface.GetEntityValue()));
    if (s) {
      for (double fu : kFractions)
        for (double fv : kFractions)
          sum += s->eval(ZILKPoint2D(u[0] + fu * (u[1] - u[0]), v[0] + fv * (v[1] - v[0]))).x();
    }
    r &= x.ReleaseGeometry(face, ZILKBRepExporter::ZILKGeometryKindSurface);
    int loops = 0;
    r &= x.GetNumberOfLoopsFromFace(face, loops);
    for (int l = 0; l < loops; ++l) {
      ZILKIdentifier loop;
      int coedges = 0;
      r &= x.GetLoopFromFaceAt(face, l, loop);
      r &= x.GetNumberOfCoedgesFromLoop(loop, coedges);
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge;
        bool forward = true;
        r &= x.GetCoedgeFromLoopAt(loop, c, coedge);
        r &= x.GetEdgeFromCoedge(coedge, edge);
        r &= x.GetCoedgeEdgeOrientation(coedge, forward);
        // Each edge once: from the coedge that runs along it.
        if (forward) edgeOf(edge);
      }
    }
  };
  int bodies = 0;
  r &= x.GetNumberOfBodies(bodies);
  for (int b = 0; b < bodies; ++b) {
    ZILKIdentifier body;
    int lumps = 0;
    r &= x.GetBodyAt(b, body);
    r &= x.GetNumberOfLumpsFromBody(body, lumps);
    for (int l = 0; l < lumps; ++l) {
      ZILKIdentifier lump, volume;
      int shells = 0;
      r &= x.GetLumpFromBodyAt(body, l, lump);
      r &= x.GetVolumeFromLumpAt(lump, 0, volume);
      r &= x.GetNumberOfShellsFromVolume(volume, shells);
      for (int s = 0; s < shells; ++s) {
        ZILKIdentifier shell;
        int faces = 0;
        r &= x.GetShellFromVolumeAt(volume, s, shell);
        r &= x.GetNumberOfFacesFromShell(shell, faces);
        for (int f = 0; f < faces; ++f) {
          ZILKIdentifier face;
          r &= x.GetFaceFromShellAt(shell, f, face);
          faceOf(face);
        }
      }
    }
  }
  return r.IsSuccess();
}

void SetCounters(benchmark::State& state, int faces) {
  state.counters["faces_per_second"] =
      benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["faces"] = faces;
  state.SetLabel(std::to_string(faces) + " faces");
}

// The engine's walk of the shape: the same questions answered by its explorer.
void EngineWalk(const TopoDS_Shape& shape, double& sum) {
  TopTools_IndexedMapOfShape edges;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (!s.IsNull()) {
      for (double fu : kFractions)
        for (double fv : kFractions) sum += s->Value(u0 + fu * (u1 - u0), v0 + fv * (v1 - v0)).X();
    }
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
      if (edges.Add(x.Current()) == 0) continue;
      double first = 0.0, last = 0.0;
      const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(x.Current()), first, last);
      if (c.IsNull()) continue;
      for (double f : kFractions) sum += c->Value(first + f * (last - first)).X();
    }
  }
}

// One side of the comparison on a model: its walks, from the first one in the process on.
class Side {
 public:
  virtual ~Side() = default;
  // False when the side cannot walk (no model, no pre-process).
  virtual bool Ready() const = 0;
  virtual bool Walk(double& sum) = 0;
};

class ExporterSide : public Side {
 public:
  explicit ExporterSide(int copies) : model_(copies) {
    if (model_.body == 0) return;
    exporter_ = std::make_unique<ZILKGenericBRepExporter>(model_.Document());
    ready_ = exporter_->DoPreProcess().IsSuccess() &&
             exporter_->GetGeometryExporter(geometry_).IsSuccess() && geometry_ != nullptr;
  }
  bool Ready() const override { return ready_; }
  bool Walk(double& sum) override { return ExporterWalk(*exporter_, *geometry_, sum); }
  int Faces() const { return model_.faceCount; }

 private:
  Model model_;
  std::unique_ptr<ZILKGenericBRepExporter> exporter_;
  ZILKGeometryExporter* geometry_ = nullptr;
  bool ready_ = false;
};

class EngineSide : public Side {
 public:
  explicit EngineSide(int copies) : model_(copies) {}
  bool Ready() const override { return model_.body != 0; }
  bool Walk(double& sum) override {
    EngineWalk(model_.shape, sum);
    return true;
  }
  int Faces() const { return model_.faceCount; }

 private:
  Model model_;
};

// Warm: the walk once outside the timing (what the first walk builds or loads stays), then timed
// walks.
template <class S>
void WalkWarm(benchmark::State& state) {
  S side(static_cast<int>(state.range(0)));
  double sum = 0.0;
  if (!side.Ready() || !side.Walk(sum)) {
    state.SkipWithError("no model, or a walk answer failed");
    return;
  }
  for (auto _ : state) {
    if (!side.Walk(sum)) {
      state.SkipWithError("a walk answer failed");
      break;
    }
  }
  benchmark::DoNotOptimize(sum);
  SetCounters(state, side.Faces());
}

// ---- Cold: the first walk in a fresh process ----
// Each repetition runs this binary again with only the named first-walk benchmark and its
// answer file in the environment; that child makes the model (outside the timing), times its
// first walk in process CPU time and writes the seconds to the file.
constexpr char kFirstWalkFile[] = "ZILK_BREPEXPORT_FIRST_WALK_FILE";
// The sizes walked: copies of Bottom side by side.
constexpr int kCopies[] = {1, 4, 16, 31, 32};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <class S>
void FirstWalk(benchmark::State& state, int copies) {
  const char* file = std::getenv(kFirstWalkFile);
  for (auto _ : state) {
    S side(copies);
    double sum = 0.0;
    const double start = ProcessCpuSeconds();
    const bool ok = side.Ready() && side.Walk(sum);
    const double seconds = ProcessCpuSeconds() - start;
    benchmark::DoNotOptimize(sum);
    if (std::FILE* out = file ? std::fopen(file, "w") : nullptr) {
      std::fprintf(out, "%.9g\n", ok ? seconds : -1.0);
      std::fclose(out);
    }
  }
}

// Registered only in a child run: in the parent process a walk would not be the first.
[[maybe_unused]] const bool kFirstWalks = [] {
  if (!std::getenv(kFirstWalkFile)) return false;
  for (int copies : kCopies) {
    const std::string n = std::to_string(copies);
    benchmark::RegisterBenchmark(("BM_FirstWalkExporter/" + n).c_str(), [copies](
                                                                            benchmark::State& s) {
      FirstWalk<ExporterSide>(s, copies);
    })->Iterations(1);
    benchmark::RegisterBenchmark(("BM_FirstWalkEngine/" + n).c_str(), [copies](
                                                                          benchmark::State& s) {
      FirstWalk<EngineSide>(s, copies);
    })->Iterations(1);
  }
  return true;
}();

// The CPU seconds of the first walk of `which` ("Exporter" or "Engine") in a fresh process; a
// negative value when the child failed.
double ColdWalkInChild(const std::string& which, int copies) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return -1.0;
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("xgeneric_brepexport_first_walk_" + std::to_string(::getpid())))
                               .string();
  std::remove(file.c_str());
  const std::string command = std::string(kFirstWalkFile) + "='" + file + "' '" + self.string() +
                              "' --benchmark_filter='^BM_FirstWalk" + which + "/" +
                              std::to_string(copies) + "/' >/dev/null 2>&1";
  double seconds = -1.0;
  if (std::system(command.c_str()) == 0) {
    if (std::FILE* in = std::fopen(file.c_str(), "r")) {
      if (std::fscanf(in, "%lf", &seconds) != 1) seconds = -1.0;
      std::fclose(in);
    }
  }
  std::remove(file.c_str());
  return seconds;
}

// Cold: each iteration is one fresh process; the iteration's time is the child's first walk
// (CPU seconds), also kept as the counter the ratios compare.
void WalkCold(benchmark::State& state, const std::string& which) {
  const int copies = static_cast<int>(state.range(0));
  double total = 0.0;
  for (auto _ : state) {
    const double seconds = ColdWalkInChild(which, copies);
    if (seconds < 0.0) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["first_walk_cpu_ms"] =
      benchmark::Counter(1e3 * total / static_cast<double>(state.iterations()));
}

void BM_ExporterWalkWarm(benchmark::State& state) {
  WalkWarm<ExporterSide>(state);
}
void BM_EngineWalkWarm(benchmark::State& state) {
  WalkWarm<EngineSide>(state);
}
void BM_ExporterWalkCold(benchmark::State& state) {
  WalkCold(state, "Exporter");
}
void BM_EngineWalkCold(benchmark::State& state) {
  WalkCold(state, "Engine");
}
// Bottom (323 faces) and its 31 copies side by side as one body (10,013 faces); 4, 16 and 32
// copies show how the ratios go with the size.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int copies : kCopies) b->Arg(copies);
}
BENCHMARK(BM_ExporterWalkCold)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_EngineWalkCold)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_ExporterWalkWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineWalkWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;

// The cold and warm ratios of the walk of `copies` copies of Bottom (`faces` faces), goal 1.5.
bool WalkRatio(int copies, const std::string& faces) {
  const std::string n = std::to_string(copies);
  return AddRatio({"exporter walk / engine walk, " + faces +
                       " faces, cold (first walk, fresh process, CPU)",
                   "BM_ExporterWalkCold/" + n, "BM_EngineWalkCold/" + n, Measure::kCounter,
                   "first_walk_cpu_ms", 1.5}) &&
         AddRatio({"exporter walk / engine walk, " + faces + " faces, warm",
                   "BM_ExporterWalkWarm/" + n, "BM_EngineWalkWarm/" + n, Measure::kTime, "", 1.5});
}

[[maybe_unused]] const bool kRatios[] = {
    WalkRatio(1, "323"),    WalkRatio(31, "10,013"), WalkRatio(4, "1,292"),
    WalkRatio(16, "5,168"), WalkRatio(32, "10,336"),
};

}  // namespace
