// B-spline evaluation (points and derivatives) and knot insertion of gk's core against the
// engine's Geom_BSplineCurve / Geom_BSplineSurface on the same curves and nets. Each row times
// one side; the summary at the end gives every side's time over the engine's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_nurbs.h"
#include "gk_bspline_forms.h"

namespace {

using gk_bspline_forms::AsBlock;
using gk_bspline_forms::AsNet;
using gk_bspline_forms::AsNurbs;
using gk_bspline_forms::Engine;
using gk_bspline_forms::HCurve;
using gk_bspline_forms::HSurf;

// ---- The inputs ----

struct Curve {
  std::string name;
  HCurve c;
};

struct Net {
  std::string name;
  HSurf s;
};

std::vector<double> ClampedUniform(int p, int n) {
  std::vector<double> k(p + 1, 0.0);
  for (int i = 1; i < n - p; ++i) k.push_back(static_cast<double>(i) / (n - p));
  k.insert(k.end(), p + 1, 1.0);
  return k;
}

Curve MakeCurve(const std::string& name, int p, int n, bool rational) {
  Curve c{name, HCurve{p, ClampedUniform(p, n), {}, false}};
  for (int i = 0; i < n; ++i) {
    const double w = rational ? 0.7 + 0.5 * std::fabs(std::sin(1.9 * i)) : 1.0;
    c.c.hpoles.insert(c.c.hpoles.end(), {w * std::cos(0.4 * i) * (1 + 0.05 * i),
                                         w * std::sin(0.4 * i), w * 0.1 * i, w});
  }
  return c;
}

Net MakeNet(const std::string& name, int pu, int pv, int nu, int nv, bool rational) {
  Net s{name, HSurf{pu, pv, nu, nv, ClampedUniform(pu, nu), ClampedUniform(pv, nv), {}, false}};
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const double w = rational ? 0.7 + 0.5 * std::fabs(std::sin(1.3 * i + 0.7 * j)) : 1.0;
      s.s.cw.insert(s.s.cw.end(), {w * i, w * j, w * std::sin(0.5 * i) * std::cos(0.3 * j), w});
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
  const Handle(Geom_BSplineCurve) e = Engine(c->c);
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
  const Handle(Geom_BSplineCurve) e = Engine(c->c);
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
      state, Engine(c->c),
      [](const Handle(Geom_BSplineCurve) & e) {
        return Handle(Geom_BSplineCurve)::DownCast(e->Copy());
      },
      [](Handle(Geom_BSplineCurve) & e, double u) { e->InsertKnot(u, 1, 0.0, true); });
}

void EngineNetD1(benchmark::State& state, const Net* s) {
  const Handle(Geom_BSplineSurface) e = Engine(s->s);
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

void EngineNetInsert(benchmark::State& state, const Net* s) {
  TimeInsertions(
      state, Engine(s->s),
      [](const Handle(Geom_BSplineSurface) & e) {
        return Handle(Geom_BSplineSurface)::DownCast(e->Copy());
      },
      [](Handle(Geom_BSplineSurface) & e, double u) { e->InsertUKnot(u, 1, 0.0, true); });
}

// ---- The core, and its rational-curve adapter (gk_detail::Nurbs) ----

template <class T>
T Same(const T& t) {
  return t;
}

void NurbsCurveDers(benchmark::State& state, const Curve* c, int nd) {
  const gk_detail::Nurbs n = AsNurbs(c->c);
  const std::vector<double> us = Params(kPoints);
  double out[12];
  for (auto _ : state)
    for (double u : us) {
      gk_detail::Evaluate(n, u, nd, out);
      benchmark::DoNotOptimize(out);
    }
}

void NurbsCurveInsert(benchmark::State& state, const Curve* c) {
  TimeInsertions(state, AsNurbs(c->c), Same<gk_detail::Nurbs>, [](gk_detail::Nurbs& n, double u) {
    gk_detail::InsertKnotTo(n, u, gk_detail::Multiplicity(n.knots, u, 0.0) + 1);
  });
}

// The core's curve evaluation: the homogeneous curve, then the rational quotient.
void CoreCurveDers(benchmark::State& state, const Curve* c, int nd) {
  const gk_detail::BlockCurve b = AsBlock(c->c);
  const std::vector<double> us = Params(kPoints);
  double hom[16], out[12];
  for (auto _ : state)
    for (double u : us) {
      gk_detail::EvaluateCurve(b, u, nd, hom);
      gk_detail::RationalDerivatives(hom, 3, nd, out);
      benchmark::DoNotOptimize(out);
    }
}

void InsertOnce(gk_detail::BlockCurve& b, double u) {
  gk_detail::InsertKnot(b, u, 1);
}

void CoreCurveInsert(benchmark::State& state, const Curve* c) {
  TimeInsertions(state, AsBlock(c->c), Same<gk_detail::BlockCurve>, InsertOnce);
}

void CoreNetD1(benchmark::State& state, const Net* s) {
  const gk_detail::HNet n = AsNet(s->s);
  const std::vector<double> us = Params(11), vs = Params(9);
  std::vector<double> out;
  for (auto _ : state)
    for (double u : us)
      for (double v : vs) {
        gk_detail::EvaluateNet(n, u, v, 2, out);
        benchmark::DoNotOptimize(out.data());
      }
}

// A net's u knots go in on its rows as one block curve, as the net utilities do.
void CoreNetInsert(benchmark::State& state, const Net* s) {
  TimeInsertions(state, gk_detail::NetAsUCurve(AsNet(s->s)), Same<gk_detail::BlockCurve>,
                 InsertOnce);
}

// ---- Registration and the summary ----

void Register() {
  for (const Curve& c : Curves()) {
    const std::string d1 = "curve D1/" + c.name + "/", d2 = "curve D2/" + c.name + "/",
                      ins = "curve insert knot/" + c.name + "/";
    benchmark::RegisterBenchmark((d1 + "engine").c_str(), EngineCurveD1, &c);
    benchmark::RegisterBenchmark((d1 + "nurbs").c_str(), NurbsCurveDers, &c, 1);
    benchmark::RegisterBenchmark((d1 + "core").c_str(), CoreCurveDers, &c, 1);
    benchmark::RegisterBenchmark((d2 + "engine").c_str(), EngineCurveD2, &c);
    benchmark::RegisterBenchmark((d2 + "nurbs").c_str(), NurbsCurveDers, &c, 2);
    benchmark::RegisterBenchmark((d2 + "core").c_str(), CoreCurveDers, &c, 2);
    benchmark::RegisterBenchmark((ins + "engine").c_str(), EngineCurveInsert, &c);
    benchmark::RegisterBenchmark((ins + "nurbs").c_str(), NurbsCurveInsert, &c);
    benchmark::RegisterBenchmark((ins + "core").c_str(), CoreCurveInsert, &c);
  }
  for (const Net& s : Nets()) {
    const std::string d1 = "net D1/" + s.name + "/", ins = "net insert u knot/" + s.name + "/";
    benchmark::RegisterBenchmark((d1 + "engine").c_str(), EngineNetD1, &s);
    benchmark::RegisterBenchmark((d1 + "core").c_str(), CoreNetD1, &s);
    benchmark::RegisterBenchmark((ins + "engine").c_str(), EngineNetInsert, &s);
    benchmark::RegisterBenchmark((ins + "core").c_str(), CoreNetInsert, &s);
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
