// The B-spline cores of gk against the engine's own B-splines: one table of curves and nets
// (open, clamped, periodic, rational, repeated interior knots, degrees 1 to 9) run through every
// operation of each core and compared with Geom_BSplineCurve / Geom_BSplineSurface.
#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <algorithm>
#include <cmath>
#include <functional>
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
using gk_bspline_forms::FromEngine;
using gk_bspline_forms::HCurve;
using gk_bspline_forms::HSurf;
using gk_bspline_forms::OfBlock;
using gk_bspline_forms::OfNet;
using gk_bspline_forms::OfNurbs;

// ---- The table ----

void PolePoint(int i, double out[3]) {
  // Irregular but repeatable coordinates, so that the poles lie on no line or plane and the
  // expected values are the same in every run.
  out[0] = std::cos(0.7 * i) * (1.0 + 0.1 * i);
  out[1] = std::sin(1.3 * i) + 0.3;
  out[2] = 0.2 * i - 0.05 * i * i;
}

double PoleWeight(int i, bool rational) {
  // The rational weights lie between 0.6 and 1.5. Being positive, they keep the denominator away
  // from zero everywhere in the domain.
  return rational ? 0.6 + 0.9 * std::fabs(std::sin(2.1 * i + 0.4)) : 1.0;
}

std::vector<double> Clamped(int p, std::vector<double> interior, double lo, double hi) {
  // Each end knot occurs p + 1 times, which makes the curve start and end on its outer poles. For
  // p = 2 and one interior knot 0.5 over [0, 1] the result is 0, 0, 0, 0.5, 1, 1, 1, enough for
  // four poles.
  std::vector<double> k(p + 1, lo);
  k.insert(k.end(), interior.begin(), interior.end());
  k.insert(k.end(), p + 1, hi);
  return k;
}

std::vector<double> Uniform(int count) {
  // No end knot is repeated, so the domain is only the middle part from knot p to knot n. With 11
  // knots and degree 3 there are 7 poles and the domain is [3, 7].
  std::vector<double> k(count);
  for (int i = 0; i < count; ++i) k[i] = i;
  return k;
}

// Builds the neutral form that the tests hand to the engine and to each core. Poles are stored
// homogeneously as (wx, wy, wz, w), and the number of poles follows from the knots, so the caller
// only has to get the knot vector right.
HCurve MakeCurve(int p, std::vector<double> knots, bool rational, bool periodic) {
  HCurve c;
  c.degree = p;
  c.knots = std::move(knots);
  c.periodic = periodic;
  const int n = static_cast<int>(c.knots.size()) - p - 1;
  // A periodic curve is stored unrolled, its last p poles repeating the first p. With 14 knots and
  // degree 3 there are 10 poles, of which 7 are distinct, and poles 7, 8 and 9 take their data
  // from 0, 1 and 2.
  const int distinct = periodic ? n - p : n;
  for (int i = 0; i < n; ++i) {
    const int src = i % distinct;
    double x[3];
    PolePoint(src, x);
    // The weight also comes from the wrapped index. If only the point were repeated, a rational
    // curve would not close smoothly.
    const double w = PoleWeight(src, rational);
    c.hpoles.insert(c.hpoles.end(), {w * x[0], w * x[1], w * x[2], w});
  }
  return c;
}

struct CurveCase {
  std::string name;
  HCurve curve;
};

// Returns a fresh table on each call, so an operation that changes a curve in place cannot affect
// a later test.
std::vector<CurveCase> CurveTable() {
  std::vector<CurveCase> t;
  for (int p = 1; p <= 9; ++p)
    t.push_back({"clamped degree " + std::to_string(p),
                 MakeCurve(p, Clamped(p, {0.2, 0.45, 0.7}, 0.0, 1.0), false, false)});
  t.push_back({"rational degree 2, double interior knot",
               MakeCurve(2, Clamped(2, {0.5, 0.5, 1.25}, -1.0, 2.0), true, false)});
  t.push_back(
      {"rational degree 5", MakeCurve(5, Clamped(5, {0.3, 0.4, 0.9}, 0.0, 1.5), true, false)});
  t.push_back({"rational degree 9", MakeCurve(9, Clamped(9, {0.5}, 0.0, 1.0), true, false)});
  t.push_back({"open uniform degree 3", MakeCurve(3, Uniform(11), false, false)});
  t.push_back({"open uneven degree 3, rational",
               MakeCurve(3, {0.0, 0.5, 1.5, 2.0, 3.0, 4.0, 5.0, 6.5, 7.0, 9.0, 9.5}, true, false)});
  // The knot 0.75 occurs four times in a curve of degree 4, so the curve is only continuous there
  // and may have a kink. This is the hardest legal interior knot for insertion, removal and
  // elevation.
  t.push_back({"repeated interior knots degree 4",
               MakeCurve(4, Clamped(4, {0.25, 0.25, 0.5, 0.75, 0.75, 0.75, 0.75}, 0.0, 1.0), false,
                         false)});
  t.push_back({"repeated interior knots degree 3, rational",
               MakeCurve(3, Clamped(3, {1.0, 2.0, 2.0, 2.0, 3.0}, 0.0, 4.0), true, false)});
  // The number of knots is distinct poles + p repeated poles + p + 1, here 7 + 3 + 3 + 1 = 14. The
  // domain is [3, 10], one period of length 7.
  t.push_back({"periodic degree 3", MakeCurve(3, Uniform(7 + 3 + 3 + 1), false, true)});
  t.push_back({"periodic degree 2, rational", MakeCurve(2, Uniform(6 + 2 + 2 + 1), true, true)});
  return t;
}

// The counterpart of MakeCurve for nets. Only u can be periodic, and then the last pu rows repeat
// the first pu, both in position and in weight.
HSurf MakeSurf(int pu, int pv, std::vector<double> uk, std::vector<double> vk, bool rational,
               bool uPeriodic) {
  HSurf s;
  s.pu = pu;
  s.pv = pv;
  s.uk = std::move(uk);
  s.vk = std::move(vk);
  s.uPeriodic = uPeriodic;
  s.nu = static_cast<int>(s.uk.size()) - pu - 1;
  s.nv = static_cast<int>(s.vk.size()) - pv - 1;
  const int distinct = uPeriodic ? s.nu - pu : s.nu;
  for (int i = 0; i < s.nu; ++i) {
    const int si = i % distinct;
    for (int j = 0; j < s.nv; ++j) {
      const double x = std::cos(0.9 * si) * (2.0 + 0.3 * j);
      const double y = std::sin(0.9 * si) * (2.0 + 0.3 * j);
      const double z = 0.4 * j + 0.1 * std::sin(1.7 * si + j);
      const double w = rational ? 0.7 + 0.6 * std::fabs(std::sin(1.3 * si + 0.7 * j)) : 1.0;
      // The v index runs fastest, so pole (i, j) starts at 4 * (i * nv + j). The comparison with
      // the engine's poles further down reads the array in this order.
      s.cw.insert(s.cw.end(), {w * x, w * y, w * z, w});
    }
  }
  return s;
}

struct SurfCase {
  std::string name;
  HSurf surf;
};

// The two directions differ in degree, knots or domain in each entry, so code that confuses u with
// v cannot pass unnoticed.
std::vector<SurfCase> SurfTable() {
  std::vector<SurfCase> t;
  t.push_back({"clamped bicubic", MakeSurf(3, 3, Clamped(3, {0.3, 0.6}, 0.0, 1.0),
                                           Clamped(3, {0.5}, 0.0, 2.0), false, false)});
  t.push_back({"rational 2 x 3, repeated interior knots",
               MakeSurf(2, 3, Clamped(2, {0.4, 0.4, 0.8}, 0.0, 1.0),
                        Clamped(3, {0.2, 0.2, 0.2, 0.6}, -1.0, 1.0), true, false)});
  t.push_back({"degree 1 x 9", MakeSurf(1, 9, Clamped(1, {0.5, 1.5}, 0.0, 2.0),
                                        Clamped(9, {0.5}, 0.0, 1.0), false, false)});
  t.push_back({"open 3 x 2, rational",
               MakeSurf(3, 2, Uniform(10), {0.0, 0.5, 1.0, 2.0, 2.5, 3.5, 4.0, 5.5}, true, false)});
  // Thirteen knots give 9 rows of poles, 6 of them distinct, over the period [3, 9].
  t.push_back({"periodic in u 3 x 2",
               MakeSurf(3, 2, Uniform(6 + 3 + 3 + 1), Clamped(2, {0.5}, 0.0, 1.0), false, true)});
  return t;
}

// Position and derivatives 1..3 of the engine's curve.
std::vector<gp_Vec> EngineDers(const Handle(Geom_BSplineCurve) & e, double u) {
  gp_Pnt p;
  gp_Vec d1, d2, d3;
  e->D3(u, p, d1, d2, d3);
  // The position goes in as a vector at index 0, so the index is the order of the derivative, as
  // in the cores' results.
  return {gp_Vec(p.XYZ()), d1, d2, d3};
}

// ---- The cores under test, behind one face ----

using Ders = std::vector<gp_Vec>;  // position, then derivatives

// Lets each test run unchanged on both implementations. An adapter converts the neutral curve to
// the core's own form, runs the operation and converts the result back, so errors in the
// conversions would surface here too.
struct CurveCore {
  std::string name;
  // Returns nd + 1 vectors, not divided by factorials and already projected from homogeneous to
  // ordinary space.
  std::function<Ders(const HCurve&, double u, int nd)> eval;
  // Adds this many copies to those already there; it is not the multiplicity wanted in the end.
  std::function<void(HCurve&, double u, int times)> insert;
  // Removes one copy of u within tol; true when removed.
  std::function<bool(HCurve&, double u, double tol)> remove;
  std::function<bool(const HCurve&, double a, double b, HCurve&)> subset;
  std::function<void(HCurve&)> reverse;
  std::function<void(HCurve&, double low, double high)> reparametrise;
  std::function<bool(const HCurve&, int times, HCurve&)> elevate;  // empty: none
};

// Position and derivatives from nd + 1 blocks of 3 values.
Ders ToDers(const std::vector<double>& out, int nd) {
  Ders d(nd + 1);
  for (int k = 0; k <= nd; ++k) d[k] = gp_Vec(out[3 * k], out[3 * k + 1], out[3 * k + 2]);
  return d;
}

CurveCore NurbsCore() {
  CurveCore c;
  c.name = "Nurbs adapter";
  c.eval = [](const HCurve& h, double u, int nd) {
    std::vector<double> out(3 * (nd + 1));
    gk_detail::Evaluate(AsNurbs(h), u, nd, out.data());
    return ToDers(out, nd);
  };
  c.insert = [](HCurve& h, double u, int times) {
    gk_detail::Nurbs n = AsNurbs(h);
    // This core takes the final multiplicity, so the copies already present are added first: a
    // double knot raised once has to be asked for as 3.
    gk_detail::InsertKnotTo(n, u, gk_detail::Multiplicity(n.knots, u, 0.0) + times);
    h = OfNurbs(n);
  };
  c.remove = [](HCurve& h, double u, double tol) {
    gk_detail::Nurbs n = AsNurbs(h);
    // On refusal the curve is left untouched, because the result is written back only after the
    // removal succeeded.
    if (!gk_detail::RemoveKnotOnce(n, u, tol)) return false;
    h = OfNurbs(n);
    return true;
  };
  c.subset = [](const HCurve& h, double a, double b, HCurve& out) {
    gk_detail::Nurbs piece;
    if (!gk_detail::Subset(AsNurbs(h), a, b, piece)) return false;
    out = OfNurbs(piece);
    return true;
  };
  c.reverse = [](HCurve& h) {
    // The curve definitions reverse their weighted-pole form with the core's reversal.
    gk_detail::Nurbs n = AsNurbs(h);
    gk_detail::ReverseCurve(n);
    h = OfNurbs(n);
  };
  c.reparametrise = [](HCurve& h, double low, double high) {
    gk_detail::Nurbs n = AsNurbs(h);
    gk_detail::Reparametrise(n, low, high);
    h = OfNurbs(n);
  };
  c.elevate = [](const HCurve& h, int times, HCurve& out) {
    out = OfNurbs(gk_detail::ElevateDegree(AsNurbs(h), times));
    return out.degree == h.degree + times;
  };
  return c;
}

CurveCore BlockCore() {
  CurveCore c;
  c.name = "block core";
  c.eval = [](const HCurve& h, double u, int nd) {
    // Periodic directions wrap as the net definition does.
    if (h.periodic) u = gk_detail::WrapPeriodic(u, h.lo(), h.hi());
    std::vector<double> a(4 * (nd + 1));
    gk_detail::EvaluateCurve(AsBlock(h), u, nd, a.data());
    std::vector<double> out(3 * (nd + 1));
    // The first step yields derivatives of the four homogeneous coordinates. Those of the curve
    // itself need the quotient rule with the derivatives of the weight, so dividing each block by
    // w would be right only for the position.
    gk_detail::RationalDerivatives(a.data(), 3, nd, out.data());
    return ToDers(out, nd);
  };
  c.insert = [](HCurve& h, double u, int times) {
    gk_detail::BlockCurve b = AsBlock(h);
    gk_detail::InsertKnot(b, u, times);
    h = OfBlock(b, h.periodic);
  };
  c.remove = [](HCurve& h, double u, double tol) {
    gk_detail::BlockCurve b = AsBlock(h);
    // The return value is the number of copies removed. One was asked for, so anything but 1 is a
    // refusal and h keeps its old data.
    if (gk_detail::RemoveKnot(b, u, 1, tol, gk_detail::RowsWithin) != 1) return false;
    h = OfBlock(b, h.periodic);
    return true;
  };
  c.subset = [](const HCurve& h, double a, double b, HCurve& out) {
    gk_detail::BlockCurve piece;
    if (!gk_detail::SubsetCurve(AsBlock(h), a, b, 1e-12, piece)) return false;
    // A piece is clamped and has ends of its own, so it is no longer periodic even when the source
    // was. Keeping the flag would make eval wrap its end parameter.
    out = OfBlock(piece, false);
    return true;
  };
  c.reverse = [](HCurve& h) {
    gk_detail::BlockCurve b = AsBlock(h);
    gk_detail::ReverseCurve(b);
    h = OfBlock(b, h.periodic);
  };
  c.reparametrise = [](HCurve& h, double low, double high) {
    gk_detail::BlockCurve b = AsBlock(h);
    gk_detail::ReparametriseCurve(b, low, high);
    h = OfBlock(b, h.periodic);
  };
  c.elevate = [](const HCurve& h, int times, HCurve& out) {
    gk_detail::BlockCurve b = AsBlock(h);
    if (!gk_detail::ElevateDegree(b, times)) return false;
    // The raised curve comes back clamped, so the periodic flag is dropped here as well.
    out = OfBlock(b, false);
    return true;
  };
  return c;
}

std::vector<CurveCore> Cores() {
  return {NurbsCore(), BlockCore()};
}

// ---- Comparison helpers ----

// Parameters inside the domain: every knot span sampled, the ends included.
std::vector<double> Samples(const std::vector<double>& knots, int p, int n, int perSpan = 5) {
  std::vector<double> out;
  // The first and last p knots only support the end poles; the curve is defined between these two
  // values.
  const double lo = knots[p], hi = knots[n];
  for (int k = p; k < n; ++k) {
    const double a = std::max(lo, knots[k]), b = std::min(hi, knots[k + 1]);
    // Repeated knots enclose no interval and are skipped. This also avoids sampling the same knot
    // several times.
    if (!(b > a)) continue;
    // The offset 0.37 places the samples unevenly, at 0.074, 0.274 and so on of the span. They
    // avoid both the knots and the midpoint, where a symmetric mistake could cancel; the start of
    // the span is added separately.
    for (int i = 0; i < perSpan; ++i) out.push_back(a + (b - a) * (i + 0.37) / perSpan);
    out.push_back(a);
  }
  out.push_back(hi);
  return out;
}

double Scale(const HCurve& c) {
  // The largest pole coordinate, but at least 1, so a tolerance multiplied by it is relative for
  // large curves and absolute for small ones. With positive weights the curve cannot go beyond its
  // poles.
  double s = 1.0;
  for (int i = 0; i < c.count(); ++i)
    for (int q = 0; q < 3; ++q)
      s = std::max(s, std::fabs(c.hpoles[4 * i + q] / c.hpoles[4 * i + 3]));
  return s;
}

// Largest distance between a (in its form) and the engine's e, at the parameters of e mapped
// into a's by map.
double Gap(const CurveCore& core, const HCurve& a, const Handle(Geom_BSplineCurve) & e,
           const std::vector<double>& at, const std::function<double(double)>& map) {
  // Only positions are compared, at parameters given in the engine's domain. The map lets one
  // helper serve operations that keep the parameter as well as those that move it.
  double worst = 0.0;
  for (double u : at) {
    const gp_Pnt p = e->Value(u);
    const gp_Vec q = core.eval(a, map(u), 0)[0];
    worst = std::max(worst, p.Distance(gp_Pnt(q.XYZ())));
  }
  return worst;
}

bool IsClamped(const HCurve& c) {
  // Knots never decrease, so comparing the outermost with the one p places further in is enough to
  // show that all between them are equal.
  const std::size_t m = c.knots.size() - 1;
  return c.knots[0] == c.knots[c.degree] && c.knots[m] == c.knots[m - c.degree];
}

double Identity(double u) {
  return u;
}

// Multiplied by the size of what is compared in each check, since rounding grows with the
// magnitude of the poles and derivatives.
constexpr double kRel = 1e-12;

// ---- Curves ----

TEST(BSplineCoreTable, CurveEvaluationAndDerivativesMatchTheEngine) {
  for (const CurveCore& core : Cores()) {
    for (const CurveCase& k : CurveTable()) {
      SCOPED_TRACE(core.name + ": " + k.name);
      const HCurve& c = k.curve;
      const Handle(Geom_BSplineCurve) e = Engine(c);
      // If the domains differed, the same u would mean different points and all later comparisons
      // would be meaningless, so the test stops here.
      ASSERT_NEAR(e->FirstParameter(), c.lo(), 1e-15);
      ASSERT_NEAR(e->LastParameter(), c.hi(), 1e-15);
      std::vector<double> at = Samples(c.knots, c.degree, c.count());
      // Outside the domain: a periodic curve wraps, an open one extends its end spans (a little
      // way out: far out the extension is too ill-conditioned to compare to rounding).
      const double len = c.hi() - c.lo();
      at.push_back(c.hi() + (c.periodic ? 0.37 : 0.03) * len);
      at.push_back(c.lo() - (c.periodic ? 1.21 : 0.02) * len);
      const int nd = 3;
      // Relative to the size of each derivative over the curve.
      std::vector<double> size(nd + 1, 0.0);
      std::vector<Ders> want;
      for (double u : at) {
        want.push_back(EngineDers(e, u));
        for (int d = 0; d <= nd; ++d) size[d] = std::max(size[d], want.back()[d].Magnitude());
      }
      for (std::size_t s = 0; s < at.size(); ++s) {
        const Ders got = core.eval(c, at[s], nd);
        for (int d = 0; d <= nd; ++d)
          EXPECT_LE((got[d] - want[s][d]).Magnitude(), kRel * std::max(1.0, size[d]))
              << "derivative " << d << " at u = " << at[s];
      }
    }
  }
}

// Inserting a new knot once, an existing one once, and a new one up to the degree: the poles and
// knots are the engine's to rounding (one period compared for periodic curves by shape).
TEST(BSplineCoreTable, KnotInsertionMatchesTheEngine) {
  for (const CurveCore& core : Cores()) {
    for (const CurveCase& k : CurveTable()) {
      const HCurve& c = k.curve;
      const double len = c.hi() - c.lo();
      // The first knot after the start of the domain. The value lo stands for having none, and the
      // loop below skips it for curves that are not periodic.
      const double existing = c.knots[c.degree + 1] < c.hi() ? c.knots[c.degree + 1] : c.lo();
      struct Ins {
        double u;
        int times;
      };
      const std::vector<Ins> ins = {
          {c.lo() + 0.33 * len, 1}, {existing, 1}, {c.lo() + 0.61 * len, c.degree}};
      for (const Ins& in : ins) {
        SCOPED_TRACE(core.name + ": " + k.name + ", u = " + std::to_string(in.u) + " x" +
                     std::to_string(in.times));
        if (in.u == c.lo() && !c.periodic) continue;  // no interior knot to raise
        HCurve mine = c;
        core.insert(mine, in.u, in.times);
        Handle(Geom_BSplineCurve) e = Engine(c);
        // The last argument makes the engine add to the existing multiplicity, as the cores'
        // insert does. Otherwise it would treat the count as a final value and do nothing for a
        // knot that is already there.
        e->InsertKnot(in.u, in.times, 0.0, true);
        const double scale = Scale(c);
        EXPECT_LT(Gap(core, mine, e, Samples(c.knots, c.degree, c.count()), Identity),
                  kRel * scale);
        // The engine keeps only the distinct poles of a period, while the cores store the repeated
        // ones too, so the arrays cannot be matched one by one.
        if (c.periodic) continue;
        const HCurve ref = FromEngine(e);
        ASSERT_EQ(mine.knots.size(), ref.knots.size());
        for (std::size_t i = 0; i < ref.knots.size(); ++i)
          EXPECT_NEAR(mine.knots[i], ref.knots[i], kRel * std::max(1.0, std::fabs(ref.knots[i])));
        ASSERT_EQ(mine.hpoles.size(), ref.hpoles.size());
        // Insertion gives a unique set of poles for a given knot vector, so the stored values can
        // be compared directly, weights included, and not just the shape.
        for (std::size_t i = 0; i < ref.hpoles.size(); ++i)
          EXPECT_NEAR(mine.hpoles[i], ref.hpoles[i], kRel * scale) << "pole value " << i;
      }
    }
  }
}

// A knot that was just inserted comes out again (the curve unchanged, the engine agreeing); an
// original knot of a curve that bends there stays at a tight tolerance, as with the engine.
TEST(BSplineCoreTable, KnotRemovalAgreesWithTheEngine) {
  for (const CurveCore& core : Cores()) {
    for (const CurveCase& k : CurveTable()) {
      SCOPED_TRACE(core.name + ": " + k.name);
      const HCurve& c = k.curve;
      const double u = c.lo() + 0.33 * (c.hi() - c.lo());
      HCurve more = c;
      core.insert(more, u, 1);
      ASSERT_EQ(more.count(), c.count() + 1);
      EXPECT_TRUE(core.remove(more, u, 1e-9));
      EXPECT_EQ(more.count(), c.count());
      const Handle(Geom_BSplineCurve) e = Engine(c);
      EXPECT_LT(Gap(core, more, e, Samples(c.knots, c.degree, c.count()), Identity),
                1e-10 * Scale(c));
      // The engine's verdict on an original interior knot must be the core's.
      if (c.periodic) continue;
      // Index p + 1 is the first knot after the start of the domain. If it lies at an end there is
      // nothing interior to remove and the case is finished.
      const int idx = c.degree + 1;
      if (!(c.knots[idx] > c.lo() && c.knots[idx] < c.hi())) continue;
      const double kept = c.knots[idx];
      Handle(Geom_BSplineCurve) engine = Engine(c);
      // The engine counts its distinct knots from 1, so 0 can stand for not found. The exact
      // comparison is possible because the value was handed over unchanged.
      int index = 0;
      for (int i = 1; i <= engine->NbKnots(); ++i)
        if (engine->Knot(i) == kept) index = i;
      ASSERT_GT(index, 0);
      // The engine takes the multiplicity that should remain, so one less than the present one
      // removes a single copy, the same request as the core gets below.
      const bool engineRemoved = engine->RemoveKnot(index, engine->Multiplicity(index) - 1, 1e-7);
      HCurve mine = c;
      const bool removed = core.remove(mine, kept, 1e-7);
      EXPECT_EQ(removed, engineRemoved) << "knot " << kept;
      if (removed && engineRemoved) {
        // Both results may differ from the original by up to the tolerance of 1e-7, and in
        // different directions, so they are compared more loosely than elsewhere.
        EXPECT_LT(Gap(core, mine, engine, Samples(c.knots, c.degree, c.count()), Identity), 1e-6);
      }
    }
  }
}

TEST(BSplineCoreTable, SubsetMatchesTheEngine) {
  for (const CurveCore& core : Cores()) {
    for (const CurveCase& k : CurveTable()) {
      const HCurve& c = k.curve;
      const double len = c.hi() - c.lo();
      const double knot = c.knots[c.degree + 1] < c.hi() ? c.knots[c.degree + 1] : c.lo();
      // The three pieces cut inside spans, exactly on a knot, and not at all. The last is still a
      // real operation for unclamped and periodic curves, which come back with clamped ends.
      const std::vector<std::pair<double, double>> pieces = {
          {c.lo() + 0.21 * len, c.lo() + 0.77 * len}, {knot, c.hi()}, {c.lo(), c.hi()}};
      for (const auto& [a, b] : pieces) {
        SCOPED_TRACE(core.name + ": " + k.name + " over [" + std::to_string(a) + ", " +
                     std::to_string(b) + "]");
        HCurve piece;
        ASSERT_TRUE(core.subset(c, a, b, piece));
        // The ends have to be exactly the values asked for, so that neighbouring pieces meet
        // without a gap in the parameter.
        EXPECT_EQ(piece.lo(), a);
        EXPECT_EQ(piece.hi(), b);
        // Clamped at both ends.
        for (int i = 0; i <= piece.degree; ++i) {
          EXPECT_EQ(piece.knots[i], a);
          EXPECT_EQ(piece.knots[piece.knots.size() - 1 - i], b);
        }
        // The engine cuts its curve in place, so each piece starts from a new one.
        Handle(Geom_BSplineCurve) e = Engine(c);
        e->Segment(a, b);
        EXPECT_LT(Gap(core, piece, e, Samples(piece.knots, piece.degree, piece.count()), Identity),
                  kRel * Scale(c));
      }
    }
  }
}

// Reversal keeps the domain; the point at u after is the point at lo + hi - u before.
TEST(BSplineCoreTable, ReversalMatchesTheEngine) {
  for (const CurveCore& core : Cores()) {
    for (const CurveCase& k : CurveTable()) {
      SCOPED_TRACE(core.name + ": " + k.name);
      const HCurve& c = k.curve;
      HCurve r = c;
      core.reverse(r);
      EXPECT_NEAR(r.lo(), c.lo(), 1e-15 * std::max(1.0, std::fabs(c.lo())));
      EXPECT_NEAR(r.hi(), c.hi(), 1e-15 * std::max(1.0, std::fabs(c.hi())));
      const std::vector<double> at = Samples(c.knots, c.degree, c.count());
      // For a domain of [0, 1.5] the point at u = 0.4 has to appear at 1.5 - 0.4 = 1.1 on the
      // reversed curve. The reference here is the engine's unreversed curve.
      const double sum = c.lo() + c.hi();
      EXPECT_LT(Gap(core, r, Engine(c), at, [&](double u) { return sum - u; }), kRel * Scale(c));
      // The engine's own reversal agrees where it keeps the domain (it maps an unclamped curve
      // over its whole knot vector instead, which moves the domain and the shape).
      if (!IsClamped(c) && !c.periodic) continue;
      Handle(Geom_BSplineCurve) e = Engine(c);
      e->Reverse();
      EXPECT_LT(Gap(core, r, e, at, Identity), kRel * Scale(c));
    }
  }
}

TEST(BSplineCoreTable, ReparametrisationKeepsTheShape) {
  for (const CurveCore& core : Cores()) {
    for (const CurveCase& k : CurveTable()) {
      SCOPED_TRACE(core.name + ": " + k.name);
      const HCurve& c = k.curve;
      HCurve r = c;
      const double low = -2.0, high = 5.0;
      core.reparametrise(r, low, high);
      EXPECT_EQ(r.lo(), low);
      EXPECT_EQ(r.hi(), high);
      const Handle(Geom_BSplineCurve) e = Engine(c);
      // The factor is the ratio of the new length to the old. For a domain of [0, 1] it is 7, and
      // u = 0.5 moves to -2 + 3.5 = 1.5.
      const double lo = c.lo(), s = (high - low) / (c.hi() - c.lo());
      EXPECT_LT(Gap(core, r, e, Samples(c.knots, c.degree, c.count()),
                    [&](double u) { return low + (u - lo) * s; }),
                kRel * Scale(c));
    }
  }
}

TEST(BSplineCoreTable, DegreeElevationMatchesTheEngine) {
  for (const CurveCore& core : Cores()) {
    // A core may leave this function unset, and calling an empty std::function would throw.
    if (!core.elevate) continue;
    for (const CurveCase& k : CurveTable()) {
      SCOPED_TRACE(core.name + ": " + k.name);
      const HCurve& c = k.curve;
      HCurve up;
      ASSERT_TRUE(core.elevate(c, 2, up));
      EXPECT_EQ(up.degree, c.degree + 2);
      EXPECT_NEAR(up.lo(), c.lo(), 1e-15);
      EXPECT_NEAR(up.hi(), c.hi(), 1e-15);
      const std::vector<double> at = Samples(c.knots, c.degree, c.count());
      // Elevation combines many poles, so it gets ten times the tolerance of the simpler
      // operations.
      EXPECT_LT(Gap(core, up, Engine(c), at, Identity), 1e-11 * Scale(c));
      // The engine's own elevation of a clamped curve: the same curve and continuity (an
      // unclamped curve it moves onto another domain and shape).
      if (!IsClamped(c)) continue;
      Handle(Geom_BSplineCurve) e = Engine(c);
      e->IncreaseDegree(c.degree + 2);
      EXPECT_LT(Gap(core, up, e, at, Identity), 1e-11 * Scale(c));
      // Interior knots keep their continuity: multiplicity raised by the same amount.
      for (int i = 2; i < e->NbKnots(); ++i) {
        const double u = e->Knot(i);
        if (!(u > c.lo() && u < c.hi())) continue;
        // Counts exact copies, so the core has to carry knot values over unchanged. A simple knot
        // must occur three times after raising the degree by 2; fewer would be too smooth to
        // represent the old curve.
        const int mine = static_cast<int>(std::count(up.knots.begin(), up.knots.end(), u));
        EXPECT_EQ(mine, e->Multiplicity(i)) << "knot " << u;
      }
    }
  }
}

// ---- Nets (the block core; the weighted-pole curve core has no nets) ----

// The net's op in u, or in v through the transpose, as the net utilities run it.
HSurf InDirection(const HSurf& s, bool inU, const std::function<void(gk_detail::BlockCurve&)>& op) {
  // The curve operations work on one direction only. The net is therefore viewed as a curve in u
  // whose poles are whole rows, and for v it is transposed first so that v takes the place of u.
  const gk_detail::HNet n = inU ? AsNet(s) : gk_detail::Transpose(AsNet(s));
  gk_detail::BlockCurve c = gk_detail::NetAsUCurve(n);
  op(c);
  gk_detail::HNet done;
  // The degree, knots and count of the other direction come from n, not from s, because n is
  // already transposed when v is meant. Taking them from s would mix up the directions.
  gk_detail::UCurveToNet(c, n.vDegree, n.vKnots, n.nv, done);
  // The periodic flag is copied from the input whatever the operation did. Callers that cut or
  // raise the net have to clear it themselves.
  return OfNet(inU ? done : gk_detail::Transpose(done), s.uPeriodic);
}

// Position, d/du, d/dv, d2/du2, d2/dv2, d2/dudv (order 3); the first three and d2/dudv for
// order 2.
std::vector<gp_Vec> NetDers(const HSurf& s, double u, double v, int order = 3) {
  // Only u can be periodic in these nets, so v is passed on as it is.
  if (s.uPeriodic) u = gk_detail::WrapPeriodic(u, s.uLo(), s.uHi());
  std::vector<double> out;
  // Here order is the number of derivatives per direction, the position included: 3 gives orders 0
  // to 2. Entry (k, l) starts at 3 * (k + l * order), so for order 3 the first v derivative begins
  // at index 9.
  gk_detail::EvaluateNet(AsNet(s), u, v, order, out);
  auto at = [&](int k, int l) {
    const double* d = &out[3 * (k + l * order)];
    return gp_Vec(d[0], d[1], d[2]);
  };
  if (order == 2) return {at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
  return {at(0, 0), at(1, 0), at(0, 1), at(2, 0), at(0, 2), at(1, 1)};
}

std::vector<gp_Vec> EngineNetDers(const Handle(Geom_BSplineSurface) & e, double u, double v) {
  gp_Pnt p;
  gp_Vec du, dv, duu, dvv, duv;
  e->D2(u, v, p, du, dv, duu, dvv, duv);
  // Listed in the order NetDers uses for order 3, with the mixed derivative last, so both results
  // can be compared index by index.
  return {gp_Vec(p.XYZ()), du, dv, duu, dvv, duv};
}

double NetScale(const HSurf& s) {
  double m = 1.0;
  for (std::size_t k = 0; k < s.cw.size(); k += 4)
    for (int q = 0; q < 3; ++q) m = std::max(m, std::fabs(s.cw[k + q] / s.cw[k + 3]));
  return m;
}

// Largest distance between the net a at map(u, v) and the engine at (u, v).
double NetGap(const HSurf& a, const Handle(Geom_BSplineSurface) & e, const HSurf& grid,
              const std::function<std::pair<double, double>(double, double)>& map) {
  double worst = 0.0;
  // The grid only supplies the parameters, from its knots. It is separate from a because the
  // operation under test may have changed the domain of a.
  for (double u : Samples(grid.uk, grid.pu, grid.nu, 2))
    for (double v : Samples(grid.vk, grid.pv, grid.nv, 2)) {
      const auto [mu, mv] = map(u, v);
      const gp_Vec q = NetDers(a, mu, mv)[0];
      worst = std::max(worst, e->Value(u, v).Distance(gp_Pnt(q.XYZ())));
    }
  return worst;
}

std::pair<double, double> Same(double u, double v) {
  return {u, v};
}

TEST(BSplineCoreTable, NetEvaluationAndDerivativesMatchTheEngine) {
  for (const SurfCase& k : SurfTable()) {
    SCOPED_TRACE(k.name);
    const HSurf& s = k.surf;
    const Handle(Geom_BSplineSurface) e = Engine(s);
    double u0, u1, v0, v1;
    e->Bounds(u0, u1, v0, v1);
    ASSERT_NEAR(u0, s.uLo(), 1e-15);
    ASSERT_NEAR(u1, s.uHi(), 1e-15);
    std::vector<double> us = Samples(s.uk, s.pu, s.nu, 3);
    const std::vector<double> vs = Samples(s.vk, s.pv, s.nv, 3);
    // One parameter beyond the period checks that wrapping in u agrees with the engine.
    if (s.uPeriodic) us.push_back(s.uHi() + 0.41 * (s.uHi() - s.uLo()));
    std::vector<double> size(6, 1.0);
    for (double u : us)
      for (double v : vs) {
        const std::vector<gp_Vec> w = EngineNetDers(e, u, v);
        for (int d = 0; d < 6; ++d) size[d] = std::max(size[d], w[d].Magnitude());
      }
    for (double u : us)
      for (double v : vs) {
        const std::vector<gp_Vec> w = EngineNetDers(e, u, v);
        const std::vector<gp_Vec> g = NetDers(s, u, v);
        for (int d = 0; d < 6; ++d)
          EXPECT_LE((g[d] - w[d]).Magnitude(), kRel * size[d])
              << "derivative " << d << " at (" << u << ", " << v << ")";
        // First order only (its own basis path): position, d/du, d/dv and d2/dudv.
        const std::vector<gp_Vec> f = NetDers(s, u, v, 2);
        // The shorter result has the mixed derivative at index 3, while the engine's list has it
        // at index 5, so it is compared separately from the first three.
        for (int d : {0, 1, 2})
          EXPECT_LE((f[d] - w[d]).Magnitude(), kRel * size[d])
              << "first order, derivative " << d << " at (" << u << ", " << v << ")";
        EXPECT_LE((f[3] - w[5]).Magnitude(), kRel * size[5])
            << "first order, d2/dudv at (" << u << ", " << v << ")";
      }
  }
}

TEST(BSplineCoreTable, NetKnotInsertionAndRemovalMatchTheEngine) {
  for (const SurfCase& k : SurfTable()) {
    for (bool inU : {true, false}) {
      SCOPED_TRACE(k.name + (inU ? " in u" : " in v"));
      const HSurf& s = k.surf;
      const double lo = inU ? s.uLo() : s.vLo(), hi = inU ? s.uHi() : s.vHi();
      const double t = lo + 0.43 * (hi - lo);
      // Inserting as often as the degree raises the new knot to full multiplicity, so the surface
      // passes through a row of poles there. This is the most demanding case for the removal that
      // follows.
      const int times = inU ? s.pu : s.pv;
      const HSurf more = InDirection(
          s, inU, [&](gk_detail::BlockCurve& c) { gk_detail::InsertKnot(c, t, times); });
      Handle(Geom_BSplineSurface) e = Engine(s);
      if (inU)
        e->InsertUKnot(t, times, 0.0, true);
      else
        e->InsertVKnot(t, times, 0.0, true);
      const double scale = NetScale(s);
      EXPECT_LT(NetGap(more, e, s, Same), kRel * scale);
      if (!s.uPeriodic) {
        ASSERT_EQ(more.nu, e->NbUPoles());
        ASSERT_EQ(more.nv, e->NbVPoles());
        for (int i = 0; i < more.nu; ++i)
          for (int j = 0; j < more.nv; ++j) {
            // The engine numbers poles from 1 and returns them already divided by their weight, so
            // the homogeneous values are divided here and the weight is compared separately.
            const double* h = &more.cw[4 * (i * more.nv + j)];
            const gp_Pnt p = e->Pole(i + 1, j + 1);
            EXPECT_LT(p.Distance(gp_Pnt(h[0] / h[3], h[1] / h[3], h[2] / h[3])), kRel * scale);
            EXPECT_NEAR(h[3], e->Weight(i + 1, j + 1), kRel);
          }
      }
      // Every copy just inserted comes out again.
      int removed = 0;
      const HSurf back = InDirection(more, inU, [&](gk_detail::BlockCurve& c) {
        removed = gk_detail::RemoveKnot(c, t, times, 1e-9, gk_detail::RowsWithin);
      });
      // Checks the count as well as the shape: a removal that gave up early would still leave the
      // same surface, only with too many poles.
      EXPECT_EQ(removed, times);
      EXPECT_EQ(back.nu, s.nu);
      EXPECT_EQ(back.nv, s.nv);
      EXPECT_LT(NetGap(back, Engine(s), s, Same), 1e-10 * scale);
    }
  }
}

TEST(BSplineCoreTable, NetSubsetReversalAndReparametrisationMatchTheEngine) {
  for (const SurfCase& k : SurfTable()) {
    SCOPED_TRACE(k.name);
    const HSurf& s = k.surf;
    const double scale = NetScale(s);
    const double ua = s.uLo() + 0.17 * (s.uHi() - s.uLo()),
                 ub = s.uLo() + 0.81 * (s.uHi() - s.uLo());
    // The v range ends at the end of the domain, so one cut needs no new knot at its upper side,
    // unlike the two in u.
    const double va = s.vLo() + 0.3 * (s.vHi() - s.vLo()), vb = s.vHi();
    bool ok = true;
    auto cut = [&](double a, double b) {
      // The bounds are copied because this lambda outlives the call that made it. The flag is held
      // by reference so that a failure inside the operation reaches the assertion outside.
      return [&ok, a, b](gk_detail::BlockCurve& c) {
        gk_detail::BlockCurve piece;
        ok = ok && gk_detail::SubsetCurve(c, a, b, 1e-12, piece);
        c = piece;
      };
    };
    HSurf piece = InDirection(s, true, cut(ua, ub));
    ASSERT_TRUE(ok);
    piece = InDirection(piece, false, cut(va, vb));
    ASSERT_TRUE(ok);
    // InDirection has kept the periodic flag of the source. Left set, it would make NetDers wrap u
    // over the length of the piece.
    piece.uPeriodic = false;
    Handle(Geom_BSplineSurface) e = Engine(s);
    e->Segment(ua, ub, va, vb);
    EXPECT_EQ(piece.uLo(), ua);
    EXPECT_EQ(piece.vHi(), vb);
    // The samples come from the piece itself, since the rest of the original domain no longer
    // exists on either side.
    EXPECT_LT(NetGap(piece, e, piece, Same), kRel * scale) << "subset";

    for (bool inU : {true, false}) {
      const HSurf r =
          InDirection(s, inU, [](gk_detail::BlockCurve& c) { gk_detail::ReverseCurve(c); });
      EXPECT_NEAR(r.uLo(), s.uLo(), 1e-15);
      EXPECT_NEAR(r.uHi(), s.uHi(), 1e-15);
      EXPECT_NEAR(r.vLo(), s.vLo(), 1e-15);
      EXPECT_NEAR(r.vHi(), s.vHi(), 1e-15);
      const double su = s.uLo() + s.uHi(), sv = s.vLo() + s.vHi();
      EXPECT_LT(NetGap(r, Engine(s), s,
                       [&](double u, double v) {
                         // Only the reversed direction is mirrored; the other parameter must stay
                         // as it is, which also shows that the transpose was undone correctly.
                         return inU ? std::make_pair(su - u, v) : std::make_pair(u, sv - v);
                       }),
                kRel * scale)
          << (inU ? "reversed in u" : "reversed in v");
    }

    const HSurf m = InDirection(
        InDirection(s, true,
                    [](gk_detail::BlockCurve& c) { gk_detail::ReparametriseCurve(c, 10.0, 12.0); }),
        false, [](gk_detail::BlockCurve& c) { gk_detail::ReparametriseCurve(c, -3.0, -1.0); });
    EXPECT_EQ(m.uLo(), 10.0);
    EXPECT_EQ(m.vHi(), -1.0);
    // Both new domains have length 2, [10, 12] in u and [-3, -1] in v. The middle of the old
    // domain has to land on (11, -2).
    const double su = 2.0 / (s.uHi() - s.uLo()), sv = 2.0 / (s.vHi() - s.vLo());
    EXPECT_LT(NetGap(m, Engine(s), s,
                     [&](double u, double v) {
                       return std::make_pair(10.0 + (u - s.uLo()) * su, -3.0 + (v - s.vLo()) * sv);
                     }),
              kRel * scale)
        << "reparametrised";
  }
}

// A net raised in degree in u and in v (a u operation on its rows, a v operation through the
// transpose) is the same surface; for clamped nets the engine's elevation agrees.
TEST(BSplineCoreTable, NetDegreeElevationKeepsTheSurface) {
  for (const SurfCase& k : SurfTable()) {
    SCOPED_TRACE(k.name);
    const HSurf& s = k.surf;
    bool ok = true;
    // The same operation is run once in each direction, and the flag stays false once either of
    // them has failed.
    auto raise = [&ok](gk_detail::BlockCurve& c) { ok = ok && gk_detail::ElevateDegree(c, 1); };
    HSurf up = InDirection(InDirection(s, true, raise), false, raise);
    ASSERT_TRUE(ok);
    up.uPeriodic = false;  // elevation clamps
    EXPECT_EQ(up.pu, s.pu + 1);
    EXPECT_EQ(up.pv, s.pv + 1);
    const double scale = NetScale(s);
    HSurf grid = s;
    grid.uPeriodic = false;
    EXPECT_LT(NetGap(up, Engine(s), grid, Same), 1e-11 * scale);
    // Looking at the low ends is enough for this table, whose nets are clamped at both ends of a
    // direction or at neither.
    const bool clamped = s.uk[0] == s.uk[s.pu] && s.vk[0] == s.vk[s.pv];
    if (!clamped || s.uPeriodic) continue;
    Handle(Geom_BSplineSurface) e = Engine(s);
    e->IncreaseDegree(s.pu + 1, s.pv + 1);
    // Equal pole counts mean that the knots were raised as the engine does it, without extra
    // copies that would leave the shape unchanged.
    EXPECT_EQ(up.nu, e->NbUPoles());
    EXPECT_EQ(up.nv, e->NbVPoles());
    EXPECT_LT(NetGap(up, e, grid, Same), 1e-11 * scale);
  }
}

}  // namespace
