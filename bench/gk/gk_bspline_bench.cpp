// B-spline evaluation (points and derivatives) and knot insertion through gk's public
// definitions (ZILKBSplineDef3D, ZILKBSplineNetDef3D), thin adapters over the library's B-spline
// core, against the engine's Geom_BSplineCurve / Geom_BSplineSurface on the same curves and nets.
// Each row times one side with its set-up outside the timer; the summary at the end gives gk's
// time over the engine's.
#include <benchmark/benchmark.h>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gk/gk_bsplnetutil.h"
#include "gk/gk_domain.h"
#include "gk/gk_partition.h"
#include "gk/gk_span.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"
#include "gk/zilkweightpoint3d.h"

namespace {

// ---- The inputs: one plain form, made into either side's definition ----

// Clamped uniform knots of degree p for n poles: distinct values and their multiplicities.
struct Knots {
  std::vector<double> values;
  std::vector<int> mults;
};

Knots ClampedUniform(int p, int n) {
  Knots k;
  const int spans = n - p;
  for (int i = 0; i <= spans; ++i) {
    k.values.push_back(static_cast<double>(i) / spans);
    k.mults.push_back(i == 0 || i == spans ? p + 1 : 1);
  }
  return k;
}

// A Cartesian control point and its weight.
struct Pole {
  double x, y, z, w;
};

struct Curve {
  std::string name;
  int degree;
  Knots knots;
  std::vector<Pole> poles;
};

// Pole (i, j) at i * nv + j: u rows.
struct Net {
  std::string name;
  int pu, pv, nu, nv;
  Knots uk, vk;
  std::vector<Pole> poles;
};

Curve MakeCurve(const std::string& name, int p, int n, bool rational) {
  Curve c{name, p, ClampedUniform(p, n), {}};
  for (int i = 0; i < n; ++i) {
    const double w = rational ? 0.7 + 0.5 * std::fabs(std::sin(1.9 * i)) : 1.0;
    c.poles.push_back({std::cos(0.4 * i) * (1 + 0.05 * i), std::sin(0.4 * i), 0.1 * i, w});
  }
  return c;
}

Net MakeNet(const std::string& name, int pu, int pv, int nu, int nv, bool rational) {
  Net s{name, pu, pv, nu, nv, ClampedUniform(pu, nu), ClampedUniform(pv, nv), {}};
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const double w = rational ? 0.7 + 0.5 * std::fabs(std::sin(1.3 * i + 0.7 * j)) : 1.0;
      s.poles.push_back({1.0 * i, 1.0 * j, std::sin(0.5 * i) * std::cos(0.3 * j), w});
    }
  return s;
}

const std::vector<Curve>& Curves() {
  static const std::vector<Curve> c = {MakeCurve("cubic 24", 3, 24, false),
                                       MakeCurve("rational quintic 24", 5, 24, true),
                                       MakeCurve("rational degree 9 30", 9, 30, true)};
  return c;
}

const std::vector<Net>& Nets() {
  static const std::vector<Net> n = {MakeNet("bicubic 12x12", 3, 3, 12, 12, false),
                                     MakeNet("rational 2x3 10x14", 2, 3, 10, 14, true)};
  return n;
}

Gk_Partition GkKnots(int p, const Knots& k) {
  return Gk_Partition(p, k.values.data(), static_cast<int>(k.values.size()), k.mults.data(),
                      static_cast<int>(k.mults.size()), false);
}

ZILKWeightPoint3D GkPole(const Pole& p) {
  return ZILKWeightPoint3D(ZILKPoint3D(p.x, p.y, p.z), p.w, true);
}

ZILKBSplineDef3D Gk(const Curve& c) {
  ZILKPolygonWeight3D poles;
  for (const Pole& p : c.poles) poles.append(GkPole(p));
  return ZILKBSplineDef3D(GkKnots(c.degree, c.knots), poles);
}

ZILKBSplineNetDef3D Gk(const Net& s) {
  ZILKPolygonNetWeight3D net(s.nu, s.nv);
  for (int i = 0; i < s.nu; ++i)
    for (int j = 0; j < s.nv; ++j) net.at(i, j) = GkPole(s.poles[i * s.nv + j]);
  return ZILKBSplineNetDef3D(GkKnots(s.pu, s.uk), GkKnots(s.pv, s.vk), net, false, false);
}

void EngineKnots(const Knots& from, TColStd_Array1OfReal& k, TColStd_Array1OfInteger& m) {
  const int n = static_cast<int>(from.values.size());
  k.Resize(1, n, false);
  m.Resize(1, n, false);
  for (int i = 0; i < n; ++i) {
    k(i + 1) = from.values[i];
    m(i + 1) = from.mults[i];
  }
}

Handle(Geom_BSplineCurve) Engine(const Curve& c) {
  const int n = static_cast<int>(c.poles.size());
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  for (int i = 0; i < n; ++i) {
    poles(i + 1) = gp_Pnt(c.poles[i].x, c.poles[i].y, c.poles[i].z);
    weights(i + 1) = c.poles[i].w;
  }
  TColStd_Array1OfReal k(1, 1);
  TColStd_Array1OfInteger m(1, 1);
  EngineKnots(c.knots, k, m);
  return new Geom_BSplineCurve(poles, weights, k, m, c.degree);
}

Handle(Geom_BSplineSurface) Engine(const Net& s) {
  TColgp_Array2OfPnt poles(1, s.nu, 1, s.nv);
  TColStd_Array2OfReal weights(1, s.nu, 1, s.nv);
  for (int i = 0; i < s.nu; ++i)
    for (int j = 0; j < s.nv; ++j) {
      const Pole& p = s.poles[i * s.nv + j];
      poles(i + 1, j + 1) = gp_Pnt(p.x, p.y, p.z);
      weights(i + 1, j + 1) = p.w;
    }
  TColStd_Array1OfReal uk(1, 1), vk(1, 1);
  TColStd_Array1OfInteger um(1, 1), vm(1, 1);
  EngineKnots(s.uk, uk, um);
  EngineKnots(s.vk, vk, vm);
  return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.pu, s.pv);
}

std::vector<double> Params(int count) {
  std::vector<double> u(count);
  for (int i = 0; i < count; ++i) u[i] = (i + 0.5) / count;
  return u;
}

constexpr int kPoints = 97;  // parameters evaluated per iteration
constexpr int kCopies = 32;  // insertions per iteration

// kCopies insertions of one knot each, at spread parameters, into fresh copies of `of` made
// with the timer paused (the same on every side).
template <class T, class Copy, class Insert>
void TimeInsertions(benchmark::State& state, const T& of, Copy copy, Insert insert) {
  std::vector<T> copies(kCopies);
  for (auto _ : state) {
    state.PauseTiming();
    for (T& k : copies) k = copy(of);
    state.ResumeTiming();
    for (int i = 0; i < kCopies; ++i) insert(copies[i], (i + 0.37) / kCopies);
    benchmark::ClobberMemory();
  }
}

// ---- The engine ----

void EngineCurveD1(benchmark::State& state, const Curve* c) {
  const Handle(Geom_BSplineCurve) e = Engine(*c);
  const std::vector<double> us = Params(kPoints);
  gp_Pnt p;
  gp_Vec d1;
  for (auto _ : state)
    for (double u : us) {
      e->D1(u, p, d1);
      benchmark::DoNotOptimize(d1);
    }
}

void EngineCurveD2(benchmark::State& state, const Curve* c) {
  const Handle(Geom_BSplineCurve) e = Engine(*c);
  const std::vector<double> us = Params(kPoints);
  gp_Pnt p;
  gp_Vec d1, d2;
  for (auto _ : state)
    for (double u : us) {
      e->D2(u, p, d1, d2);
      benchmark::DoNotOptimize(d2);
    }
}

void EngineCurveInsert(benchmark::State& state, const Curve* c) {
  TimeInsertions(
      state, Engine(*c),
      [](const Handle(Geom_BSplineCurve) & e) {
        return Handle(Geom_BSplineCurve)::DownCast(e->Copy());
      },
      [](Handle(Geom_BSplineCurve) & e, double u) { e->InsertKnot(u, 1, 0.0, true); });
}

void EngineNetD1(benchmark::State& state, const Net* s) {
  const Handle(Geom_BSplineSurface) e = Engine(*s);
  const std::vector<double> us = Params(11), vs = Params(9);
  gp_Pnt p;
  gp_Vec du, dv;
  for (auto _ : state)
    for (double u : us)
      for (double v : vs) {
        e->D1(u, v, p, du, dv);
        benchmark::DoNotOptimize(dv);
      }
}

// The net's piece over u in [a, a + 0.5] (a the insertion parameter scaled into [0, 0.5]) and
// v in [0.1, 0.9]: knot insertion at the four boundaries. The engine segments a copy in place.
double PieceLow(double t) {
  return 0.5 * t;
}
constexpr double kPieceLength = 0.5, kPieceVLow = 0.1, kPieceVHigh = 0.9;

void EngineNetSubset(benchmark::State& state, const Net* s) {
  TimeInsertions(
      state, Engine(*s),
      [](const Handle(Geom_BSplineSurface) & e) {
        return Handle(Geom_BSplineSurface)::DownCast(e->Copy());
      },
      [](Handle(Geom_BSplineSurface) & e, double t) {
        e->Segment(PieceLow(t), PieceLow(t) + kPieceLength, kPieceVLow, kPieceVHigh);
      });
}

// ---- gk ----

// nd derivatives at each parameter: ZILKBSplineDef3D::eval fills as many as the holder has.
void GkCurveDers(benchmark::State& state, const Curve* c, int nd) {
  const ZILKBSplineDef3D g = Gk(*c);
  const std::vector<double> us = Params(kPoints);
  ZILKCurveDerivatives3D ders(nd + 1);
  for (auto _ : state)
    for (double u : us) {
      benchmark::DoNotOptimize(g.eval(u, &ders));
      benchmark::DoNotOptimize(ders);
    }
}

void GkCurveInsert(benchmark::State& state, const Curve* c) {
  TimeInsertions(
      state, Gk(*c), [](const ZILKBSplineDef3D& g) { return g; },
      [](ZILKBSplineDef3D& g, double u) { benchmark::DoNotOptimize(g.insertKnot(u, 1)); });
}

// First partials: the 2 x 2 derivative matrix (the net evaluates to the order its holder asks).
void GkNetD1(benchmark::State& state, const Net* s) {
  const ZILKBSplineNetDef3D g = Gk(*s);
  const std::vector<double> us = Params(11), vs = Params(9);
  ZILKMatrixOfZILKPoint3D ders(2, 2);
  for (auto _ : state)
    for (double u : us)
      for (double v : vs) {
        benchmark::DoNotOptimize(g.eval(ZILKPoint2D(u, v), &ders));
        benchmark::DoNotOptimize(ders);
      }
}

// The same pieces through Gk_BSplNetUtil::subset, each replacing its copy as the engine's does.
void GkNetSubset(benchmark::State& state, const Net* s) {
  bool ok = true;
  TimeInsertions(
      state, Gk(*s), [](const ZILKBSplineNetDef3D& g) { return g; },
      [&ok](ZILKBSplineNetDef3D& g, double t) {
        const Gk_Span span(Gk_Domain(PieceLow(t), PieceLow(t) + kPieceLength),
                           Gk_Domain(kPieceVLow, kPieceVHigh));
        ZILKBSplineNetDef3D piece;
        ok = Gk_BSplNetUtil::subset(g, span, piece).IsSuccess() && ok;
        g = std::move(piece);
      });
  if (!ok) state.SkipWithError("a subset of the net failed");
}

// ---- Registration and the summary ----

void Register() {
  for (const Curve& c : Curves()) {
    const std::string d1 = "curve D1/" + c.name + "/", d2 = "curve D2/" + c.name + "/",
                      ins = "curve insert knot/" + c.name + "/";
    benchmark::RegisterBenchmark((d1 + "engine").c_str(), EngineCurveD1, &c);
    benchmark::RegisterBenchmark((d1 + "gk").c_str(), GkCurveDers, &c, 1);
    benchmark::RegisterBenchmark((d2 + "engine").c_str(), EngineCurveD2, &c);
    benchmark::RegisterBenchmark((d2 + "gk").c_str(), GkCurveDers, &c, 2);
    benchmark::RegisterBenchmark((ins + "engine").c_str(), EngineCurveInsert, &c);
    benchmark::RegisterBenchmark((ins + "gk").c_str(), GkCurveInsert, &c);
  }
  for (const Net& s : Nets()) {
    const std::string d1 = "net D1/" + s.name + "/", sub = "net subset/" + s.name + "/";
    benchmark::RegisterBenchmark((d1 + "engine").c_str(), EngineNetD1, &s);
    benchmark::RegisterBenchmark((d1 + "gk").c_str(), GkNetD1, &s);
    benchmark::RegisterBenchmark((sub + "engine").c_str(), EngineNetSubset, &s);
    benchmark::RegisterBenchmark((sub + "gk").c_str(), GkNetSubset, &s);
  }
}

// The console rows as usual, and every side's CPU time kept for the ratios (single-threaded
// rows: CPU time stays steady where other work shares the machine, wall time does not).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // With repetitions the median stands for the row; without, the one run.
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type != Run::RT_Iteration && !median) continue;
      const std::string name = r.run_name.str();
      const std::size_t cut = name.rfind('/');
      double& slot = times_[name.substr(0, cut)][name.substr(cut + 1)];
      if (median || r.repetitions <= 1) slot = r.GetAdjustedCPUTime();
    }
  }
  void PrintRatios() const {
    std::printf("\nCPU time over the engine's (below 1: faster than the engine)\n");
    for (const auto& [row, sides] : times_) {
      const auto engine = sides.find("engine");
      if (engine == sides.end() || engine->second <= 0.0) continue;
      std::printf("  %-44s", row.c_str());
      for (const auto& [side, t] : sides)
        if (side != "engine") std::printf("  %s %.2f", side.c_str(), t / engine->second);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
