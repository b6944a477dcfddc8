// B-spline evaluation (points and derivatives) and knot insertion of gk's core against the
// engine's Geom_BSplineCurve / Geom_BSplineSurface on the same curves and nets. Each row times
// one side; the summary at the end gives every side's time over the engine's.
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
#include <vector>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_nurbs.h"

namespace {

// ---- The inputs ----

struct Curve {
  std::string name;
  int degree;
  std::vector<double> knots;   // full
  std::vector<double> hpoles;  // w x, w y, w z, w
  int count() const { return static_cast<int>(hpoles.size()) / 4; }
};

struct Net {
  std::string name;
  int pu, pv, nu, nv;
  std::vector<double> uk, vk, cw;  // full knots; point (i, j) at 4 * (i * nv + j)
};

std::vector<double> ClampedUniform(int p, int n) {
  std::vector<double> k(p + 1, 0.0);
  for (int i = 1; i < n - p; ++i) k.push_back(static_cast<double>(i) / (n - p));
  k.insert(k.end(), p + 1, 1.0);
  return k;
}

Curve MakeCurve(const std::string& name, int p, int n, bool rational) {
  Curve c{name, p, ClampedUniform(p, n), {}};
  for (int i = 0; i < n; ++i) {
    const double w = rational ? 0.7 + 0.5 * std::fabs(std::sin(1.9 * i)) : 1.0;
    c.hpoles.insert(c.hpoles.end(), {w * std::cos(0.4 * i) * (1 + 0.05 * i), w * std::sin(0.4 * i),
                                     w * 0.1 * i, w});
  }
  return c;
}

Net MakeNet(const std::string& name, int pu, int pv, int nu, int nv, bool rational) {
  Net s{name, pu, pv, nu, nv, ClampedUniform(pu, nu), ClampedUniform(pv, nv), {}};
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const double w = rational ? 0.7 + 0.5 * std::fabs(std::sin(1.3 * i + 0.7 * j)) : 1.0;
      s.cw.insert(s.cw.end(), {w * i, w * j, w * std::sin(0.5 * i) * std::cos(0.3 * j), w});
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

// ---- The engine ----

void Compress(const std::vector<double>& flat, TColStd_Array1OfReal& k,
              TColStd_Array1OfInteger& m) {
  std::vector<double> values;
  std::vector<int> mults;
  for (double x : flat) {
    if (!values.empty() && x == values.back()) {
      ++mults.back();
    } else {
      values.push_back(x);
      mults.push_back(1);
    }
  }
  k.Resize(1, static_cast<int>(values.size()), false);
  m.Resize(1, static_cast<int>(values.size()), false);
  for (std::size_t i = 0; i < values.size(); ++i) {
    k(static_cast<int>(i) + 1) = values[i];
    m(static_cast<int>(i) + 1) = mults[i];
  }
}

Handle(Geom_BSplineCurve) EngineCurve(const Curve& c) {
  TColgp_Array1OfPnt poles(1, c.count());
  TColStd_Array1OfReal weights(1, c.count());
  for (int i = 0; i < c.count(); ++i) {
    const double* h = &c.hpoles[4 * i];
    poles(i + 1) = gp_Pnt(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    weights(i + 1) = h[3];
  }
  TColStd_Array1OfReal k(1, 1);
  TColStd_Array1OfInteger m(1, 1);
  Compress(c.knots, k, m);
  return new Geom_BSplineCurve(poles, weights, k, m, c.degree);
}

Handle(Geom_BSplineSurface) EngineNet(const Net& s) {
  TColgp_Array2OfPnt poles(1, s.nu, 1, s.nv);
  TColStd_Array2OfReal weights(1, s.nu, 1, s.nv);
  for (int i = 0; i < s.nu; ++i)
    for (int j = 0; j < s.nv; ++j) {
      const double* h = &s.cw[4 * (i * s.nv + j)];
      poles(i + 1, j + 1) = gp_Pnt(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
      weights(i + 1, j + 1) = h[3];
    }
  TColStd_Array1OfReal uk(1, 1), vk(1, 1);
  TColStd_Array1OfInteger um(1, 1), vm(1, 1);
  Compress(s.uk, uk, um);
  Compress(s.vk, vk, vm);
  return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.pu, s.pv);
}

void EngineCurveD1(benchmark::State& state, const Curve* c) {
  const Handle(Geom_BSplineCurve) e = EngineCurve(*c);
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
  const Handle(Geom_BSplineCurve) e = EngineCurve(*c);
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
  const Handle(Geom_BSplineCurve) e = EngineCurve(*c);
  std::vector<Handle(Geom_BSplineCurve)> copies(kCopies);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& k : copies) k = Handle(Geom_BSplineCurve)::DownCast(e->Copy());
    state.ResumeTiming();
    for (int i = 0; i < kCopies; ++i) copies[i]->InsertKnot((i + 0.37) / kCopies, 1, 0.0, true);
    benchmark::ClobberMemory();
  }
}

void EngineNetD1(benchmark::State& state, const Net* s) {
  const Handle(Geom_BSplineSurface) e = EngineNet(*s);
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
  const Handle(Geom_BSplineSurface) e = EngineNet(*s);
  std::vector<Handle(Geom_BSplineSurface)> copies(kCopies);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& k : copies) k = Handle(Geom_BSplineSurface)::DownCast(e->Copy());
    state.ResumeTiming();
    for (int i = 0; i < kCopies; ++i) copies[i]->InsertUKnot((i + 0.37) / kCopies, 1, 0.0, true);
    benchmark::ClobberMemory();
  }
}

// ---- The rational-curve adapter (gk_detail::Nurbs) ----

gk_detail::Nurbs AsNurbs(const Curve& c) {
  gk_detail::Nurbs n;
  n.degree = c.degree;
  n.dim = 4;
  n.knots = c.knots;
  n.points = c.hpoles;
  return n;
}

void NurbsCurveDers(benchmark::State& state, const Curve* c, int nd) {
  const gk_detail::Nurbs n = AsNurbs(*c);
  const std::vector<double> us = Params(kPoints);
  double out[12];
  for (auto _ : state)
    for (double u : us) {
      gk_detail::Evaluate(n, u, nd, out);
      benchmark::DoNotOptimize(out);
    }
}

void NurbsCurveInsert(benchmark::State& state, const Curve* c) {
  const gk_detail::Nurbs n = AsNurbs(*c);
  std::vector<gk_detail::Nurbs> copies(kCopies);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& k : copies) k = n;
    state.ResumeTiming();
    for (int i = 0; i < kCopies; ++i) {
      const double u = (i + 0.37) / kCopies;
      gk_detail::InsertKnotTo(copies[i], u, gk_detail::Multiplicity(copies[i].knots, u, 0.0) + 1);
    }
    benchmark::ClobberMemory();
  }
}

// ---- The block core ----

gk_detail::BlockCurve AsBlock(const Curve& c) {
  gk_detail::BlockCurve b;
  b.degree = c.degree;
  b.dim = 4;
  b.knots = c.knots;
  b.points = c.hpoles;
  return b;
}

gk_detail::HNet AsHNet(const Net& s) {
  gk_detail::HNet n;
  n.uDegree = s.pu;
  n.vDegree = s.pv;
  n.nu = s.nu;
  n.nv = s.nv;
  n.uKnots = s.uk;
  n.vKnots = s.vk;
  n.cw = s.cw;
  return n;
}

// The block core's curve evaluation: the homogeneous curve, then the rational quotient.
void BlockEval(const gk_detail::BlockCurve& b, double u, int nd, double* hom, double* out) {
  gk_detail::EvaluateCurve(b, u, nd, hom);
  gk_detail::RationalDerivatives(hom, 3, nd, out);
}

void BlockCurveDers(benchmark::State& state, const Curve* c, int nd) {
  const gk_detail::BlockCurve b = AsBlock(*c);
  const std::vector<double> us = Params(kPoints);
  double hom[16], out[12];
  for (auto _ : state)
    for (double u : us) {
      BlockEval(b, u, nd, hom, out);
      benchmark::DoNotOptimize(out);
    }
}

void BlockCurveInsert(benchmark::State& state, const Curve* c) {
  const gk_detail::BlockCurve b = AsBlock(*c);
  std::vector<gk_detail::BlockCurve> copies(kCopies);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& k : copies) k = b;
    state.ResumeTiming();
    for (int i = 0; i < kCopies; ++i) gk_detail::InsertKnot(copies[i], (i + 0.37) / kCopies, 1);
    benchmark::ClobberMemory();
  }
}

void BlockNetD1(benchmark::State& state, const Net* s) {
  const gk_detail::HNet n = AsHNet(*s);
  const std::vector<double> us = Params(11), vs = Params(9);
  std::vector<double> out;
  for (auto _ : state)
    for (double u : us)
      for (double v : vs) {
        gk_detail::EvaluateNet(n, u, v, 2, out);
        benchmark::DoNotOptimize(out.data());
      }
}

void BlockNetInsert(benchmark::State& state, const Net* s) {
  const gk_detail::BlockCurve b = gk_detail::NetAsUCurve(AsHNet(*s));
  std::vector<gk_detail::BlockCurve> copies(kCopies);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& k : copies) k = b;
    state.ResumeTiming();
    for (int i = 0; i < kCopies; ++i) gk_detail::InsertKnot(copies[i], (i + 0.37) / kCopies, 1);
    benchmark::ClobberMemory();
  }
}

// ---- Registration and the summary ----

void Register() {
  for (const Curve& c : Curves()) {
    const std::string d1 = "curve D1/" + c.name + "/", d2 = "curve D2/" + c.name + "/",
                      ins = "curve insert knot/" + c.name + "/";
    benchmark::RegisterBenchmark((d1 + "engine").c_str(), EngineCurveD1, &c);
    benchmark::RegisterBenchmark((d1 + "nurbs").c_str(), NurbsCurveDers, &c, 1);
    benchmark::RegisterBenchmark((d1 + "core").c_str(), BlockCurveDers, &c, 1);
    benchmark::RegisterBenchmark((d2 + "engine").c_str(), EngineCurveD2, &c);
    benchmark::RegisterBenchmark((d2 + "nurbs").c_str(), NurbsCurveDers, &c, 2);
    benchmark::RegisterBenchmark((d2 + "core").c_str(), BlockCurveDers, &c, 2);
    benchmark::RegisterBenchmark((ins + "engine").c_str(), EngineCurveInsert, &c);
    benchmark::RegisterBenchmark((ins + "nurbs").c_str(), NurbsCurveInsert, &c);
    benchmark::RegisterBenchmark((ins + "core").c_str(), BlockCurveInsert, &c);
  }
  for (const Net& s : Nets()) {
    const std::string d1 = "net D1/" + s.name + "/", ins = "net insert u knot/" + s.name + "/";
    benchmark::RegisterBenchmark((d1 + "engine").c_str(), EngineNetD1, &s);
    benchmark::RegisterBenchmark((d1 + "core").c_str(), BlockNetD1, &s);
    benchmark::RegisterBenchmark((ins + "engine").c_str(), EngineNetInsert, &s);
    benchmark::RegisterBenchmark((ins + "core").c_str(), BlockNetInsert, &s);
  }
}

// The console rows as usual, and every side's time kept for the ratios.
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
      if (median || r.repetitions <= 1) slot = r.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\nTime over the engine's (below 1: faster than the engine)\n");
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
