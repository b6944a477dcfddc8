// One B-spline curve or net in three forms: plain homogeneous arrays, the structures of gk's
// B-spline core and the engine's Geom_BSplineCurve / Geom_BSplineSurface, for the core's table
// test.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <vector>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_nurbs.h"

namespace gk_bspline_forms {

// A curve: full knot vector, homogeneous poles (w x, w y, w z, w); a periodic curve is held
// unwrapped (its last `degree` poles repeat the first ones).
struct HCurve {
  int degree = 0;
  std::vector<double> knots;
  std::vector<double> hpoles;
  bool periodic = false;
  int count() const { return static_cast<int>(hpoles.size()) / 4; }
  double lo() const { return knots[degree]; }
  double hi() const { return knots[count()]; }
};

// A net: point (i, j) at 4 * (i * nv + j), u rows; periodic in u when uPeriodic (unwrapped).
struct HSurf {
  int pu = 0, pv = 0, nu = 0, nv = 0;
  std::vector<double> uk, vk, cw;
  bool uPeriodic = false;
  double uLo() const { return uk[pu]; }
  double uHi() const { return uk[nu]; }
  double vLo() const { return vk[pv]; }
  double vHi() const { return vk[nv]; }
};

// Knots and multiplicities of one direction in the engine's form; a periodic direction keeps
// one period.
inline void EngineKnots(const std::vector<double>& flat, int p, int n, bool periodic,
                        TColStd_Array1OfReal& k, TColStd_Array1OfInteger& m) {
  std::vector<double> values;
  std::vector<int> mults;
  if (periodic)
    gk_detail::DistinctKnots(std::vector<double>(flat.begin() + p, flat.begin() + n + 1), values,
                             mults);
  else
    gk_detail::DistinctKnots(flat, values, mults);
  k.Resize(1, static_cast<int>(values.size()), false);
  m.Resize(1, static_cast<int>(values.size()), false);
  for (std::size_t i = 0; i < values.size(); ++i) {
    k(static_cast<int>(i) + 1) = values[i];
    m(static_cast<int>(i) + 1) = mults[i];
  }
}

inline gp_Pnt Cartesian(const double* h) {
  return gp_Pnt(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
}

inline Handle(Geom_BSplineCurve) Engine(const HCurve& c) {
  const int n = c.periodic ? c.count() - c.degree : c.count();
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  for (int i = 0; i < n; ++i) {
    poles(i + 1) = Cartesian(&c.hpoles[4 * i]);
    weights(i + 1) = c.hpoles[4 * i + 3];
  }
  TColStd_Array1OfReal k(1, 1);
  TColStd_Array1OfInteger m(1, 1);
  EngineKnots(c.knots, c.degree, c.count(), c.periodic, k, m);
  return new Geom_BSplineCurve(poles, weights, k, m, c.degree, c.periodic);
}

inline Handle(Geom_BSplineSurface) Engine(const HSurf& s) {
  const int nu = s.uPeriodic ? s.nu - s.pu : s.nu;
  TColgp_Array2OfPnt poles(1, nu, 1, s.nv);
  TColStd_Array2OfReal weights(1, nu, 1, s.nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < s.nv; ++j) {
      const double* h = &s.cw[4 * (i * s.nv + j)];
      poles(i + 1, j + 1) = Cartesian(h);
      weights(i + 1, j + 1) = h[3];
    }
  TColStd_Array1OfReal uk(1, 1), vk(1, 1);
  TColStd_Array1OfInteger um(1, 1), vm(1, 1);
  EngineKnots(s.uk, s.pu, s.nu, s.uPeriodic, uk, um);
  EngineKnots(s.vk, s.pv, s.nv, false, vk, vm);
  return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, s.pu, s.pv, s.uPeriodic, false);
}

// The engine's curve back in the plain form (non-periodic curves only).
inline HCurve FromEngine(const Handle(Geom_BSplineCurve) & e) {
  HCurve c;
  c.degree = e->Degree();
  TColStd_Array1OfReal flat(1, e->KnotSequence().Length());
  e->KnotSequence(flat);
  c.knots.assign(flat.begin(), flat.end());
  for (int i = 1; i <= e->NbPoles(); ++i) {
    const gp_Pnt p = e->Pole(i);
    const double w = e->Weight(i);
    c.hpoles.insert(c.hpoles.end(), {w * p.X(), w * p.Y(), w * p.Z(), w});
  }
  return c;
}

// The core's structures of the plain forms, and back.
inline gk_detail::BlockCurve AsBlock(const HCurve& c) {
  return gk_detail::BlockCurve{c.degree, 4, c.knots, c.hpoles};
}
inline gk_detail::Nurbs AsNurbs(const HCurve& c) {
  return gk_detail::Nurbs{AsBlock(c), c.periodic};
}
inline HCurve OfBlock(const gk_detail::BlockCurve& b, bool periodic) {
  return HCurve{b.degree, b.knots, b.points, periodic};
}
inline HCurve OfNurbs(const gk_detail::Nurbs& n) {
  return OfBlock(n, n.periodic);
}
inline gk_detail::HNet AsNet(const HSurf& s) {
  return gk_detail::HNet{s.pu, s.pv, s.nu, s.nv, s.uk, s.vk, s.cw};
}
inline HSurf OfNet(const gk_detail::HNet& n, bool uPeriodic) {
  return HSurf{n.uDegree, n.vDegree, n.nu, n.nv, n.uKnots, n.vKnots, n.cw, uPeriodic};
}

}  // namespace gk_bspline_forms
