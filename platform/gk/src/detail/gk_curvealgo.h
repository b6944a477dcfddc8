// Curve algorithms shared by 3D and 2D curves of any kind: point inversion and arc length.
#pragma once

#include <algorithm>
#include <cmath>

#include "gk/gk_domain.h"

namespace gk_detail {

// A finite stand-in for an unbounded domain, so that sampling stays meaningful.
inline Gk_Domain FiniteRange(const Gk_Domain& d) {
  const double big = 1.0e6;
  double lo = d.low(), hi = d.high();
  if (!std::isfinite(lo) || std::fabs(lo) >= Gk_Def::Infinity) lo = -big;
  if (!std::isfinite(hi) || std::fabs(hi) >= Gk_Def::Infinity) hi = big;
  if (hi < lo) std::swap(lo, hi);
  return Gk_Domain(lo, hi, d.fuzz());
}

// Newton's method on (C(t) - p) . C'(t) = 0, kept inside the domain.
template <class Curve, class Pt>
double InvertNewton(const Curve& c, const Pt& p, double t, const Gk_Domain& domain0,
                    int maxIterations) {
  const Gk_Domain d = FiniteRange(domain0);
  typename Curve::DerivativesType ders(3);
  for (int i = 0; i < maxIterations; ++i) {
    c.eval(t, &ders);
    const Pt e = ders[0] - p;
    const double f = e * ders[1];
    const double fp = ders[1] * ders[1] + e * ders[2];
    if (!(fp > 0.0)) break;
    const double next = std::clamp(t - f / fp, d.low(), d.high());
    if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t))) {
      t = next;
      break;
    }
    t = next;
  }
  return t;
}

// The nearest of 200 samples over the domain, refined by Newton's method.
template <class Curve, class Pt>
double InvertBySampling(const Curve& c, const Pt& p, const Gk_Domain& domain0) {
  const Gk_Domain d = FiniteRange(domain0);
  const int n = 200;
  double best = d.low(), bestDist = -1.0;
  for (int i = 0; i <= n; ++i) {
    const double t = d.locate(static_cast<double>(i) / n);
    const double dist = c.eval(t).Distance(p);
    if (bestDist < 0.0 || dist < bestDist) bestDist = dist, best = t;
  }
  return InvertNewton(c, p, best, d, 50);
}

// Composite 5-point Gauss-Legendre quadrature of |C'| over 64 pieces.
template <class Curve>
double ArcLength(const Curve& c, const Gk_Domain& domain) {
  static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                              0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                              0.2369268850561891, 0.2369268850561891};
  if (!domain.isFinite()) return 0.0;
  const int pieces = 64;
  const double h = domain.length() / pieces;
  typename Curve::DerivativesType ders(2);
  double sum = 0.0;
  for (int k = 0; k < pieces; ++k) {
    const double mid = domain.low() + (k + 0.5) * h;
    for (int i = 0; i < 5; ++i) {
      c.eval(mid + 0.5 * h * x[i], &ders);
      sum += w[i] * 0.5 * std::fabs(h) * ders[1].Length();
    }
  }
  return sum;
}

}  // namespace gk_detail
