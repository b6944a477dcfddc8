// The B-rep exporter's walk of a source document as the toolkit does it, against Open CASCADE's
// explorer walk of the same shape: every face's surface and every edge's curve is asked for and
// evaluated at the same fixed fractions of the face span (3 x 3) and of the curve's domain (3),
// then let go (the exporter's geometry is released, as the toolkit releases it). Faces per second;
// on the 323-face Bottom sample and on the 10,013-face body (31 copies of it side by side, read as
// one body). The models are made outside the timing, and so is the document's pre-process. The
// run ends with the ratio of the two walks' times.
// Measured 2026-12-15, RelWithDebInfo (test preset), shared 8-core machine under load 17: on
// Bottom the exporter walk took 3.2 s against the engine's 2.6 ms (ratio about 1260, goal 2).
// Nearly all of it was the kernel's face span query (asked by the face surface and by the face
// span answer), which read the face's whole body into a record and built its shape to measure one
// face, so the 10,013-face walk would have taken hours. The kernel now keeps the built shape of a
// body until the store changes. Release preset, same day: Bottom 3,441 ms -> 5.5 ms against the
// engine's 2.9 ms (ratio 978 -> 1.9); 10,013 faces 1,084 ms against 201 ms (ratio 5.4), of which
// about 560 ms is the one build of the body's shape on the walk's first question.
#include <benchmark/benchmark.h>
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
#include <filesystem>
#include <string>

#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_geometryregistry.h"
#include "occt/occt_bench_models.h"
#include "representation/zilkgenericbrepexporter.h"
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

void WalkExporter(benchmark::State& state, int copies) {
  const Model model(copies);
  if (model.body == 0) {
    state.SkipWithError("no model");
    return;
  }
  ZILKGenericBRepExporter exporter(model.Document());
  ZILKGeometryExporter* g = nullptr;
  if (exporter.DoPreProcess().IsFailure() || exporter.GetGeometryExporter(g).IsFailure()) {
    state.SkipWithError("no pre-process or geometry exporter");
    return;
  }
  double sum = 0.0;
  for (auto _ : state) {
    if (!ExporterWalk(exporter, *g, sum)) {
      state.SkipWithError("a walk answer failed");
      break;
    }
  }
  benchmark::DoNotOptimize(sum);
  SetCounters(state, model.faceCount);
}

void WalkEngine(benchmark::State& state, int copies) {
  const Model model(copies);
  if (model.body == 0) {
    state.SkipWithError("no model");
    return;
  }
  double sum = 0.0;
  for (auto _ : state) {
    TopTools_IndexedMapOfShape edges;
    for (TopExp_Explorer e(model.shape, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face& face = TopoDS::Face(e.Current());
      double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
      BRepTools::UVBounds(face, u0, u1, v0, v1);
      const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
      if (!s.IsNull()) {
        for (double fu : kFractions)
          for (double fv : kFractions)
            sum += s->Value(u0 + fu * (u1 - u0), v0 + fv * (v1 - v0)).X();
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
  benchmark::DoNotOptimize(sum);
  SetCounters(state, model.faceCount);
}

void BM_ExporterWalkBottom(benchmark::State& state) {
  WalkExporter(state, 1);
}
BENCHMARK(BM_ExporterWalkBottom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineWalkBottom(benchmark::State& state) {
  WalkEngine(state, 1);
}
BENCHMARK(BM_EngineWalkBottom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ExporterWalk10k(benchmark::State& state) {
  WalkExporter(state, 31);
}
BENCHMARK(BM_ExporterWalk10k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineWalk10k(benchmark::State& state) {
  WalkEngine(state, 31);
}
BENCHMARK(BM_EngineWalk10k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"exporter walk / engine walk, 323 faces", "BM_ExporterWalkBottom",
              "BM_EngineWalkBottom", Measure::kTime, "", 2.0}),
    AddRatio({"exporter walk / engine walk, 10,013 faces", "BM_ExporterWalk10k", "BM_EngineWalk10k",
              Measure::kTime, "", 2.0}),
};

}  // namespace
