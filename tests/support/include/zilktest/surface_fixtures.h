// Toolkit B-spline nets built in code and the largest distance between two surfaces (the
// textbook basis is zilktest::Basis in curve_fixtures.h).
#pragma once

#include <cmath>
#include <vector>

#include "gk/gk_partition.h"
#include "gk/zilkbsplinenetdef3d.h"

namespace zilktest {

// Knots over [0, 1]: clamped with uniform interior knots, or uniform and unclamped.
inline Gk_Partition UniformKnots(int p, int n, bool clamped) {
  std::vector<double> values;
  std::vector<int> mults;
  if (clamped) {
    const int spans = n - p;
    for (int s = 0; s <= spans; ++s) {
      values.push_back(static_cast<double>(s) / spans);
      mults.push_back(s == 0 || s == spans ? p + 1 : 1);
    }
  } else {
    for (int i = 0; i < n + p + 1; ++i) {
      values.push_back(static_cast<double>(i - p) / (n - p));
      mults.push_back(1);
    }
  }
  return Gk_Partition(p, values.data(), static_cast<int>(values.size()), mults.data(),
                      static_cast<int>(mults.size()), false);
}

// A wavy net with (optionally) weights between 1 and 2.
inline ZILKBSplineNetDef3D MakeNet(int pu, int pv, int nu, int nv, bool rational, bool clamped) {
  ZILKPolygonNetWeight3D net(nu, nv);
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      const ZILKPoint3D p(i + 0.3 * std::sin(j * 1.1), j + 0.2 * std::cos(i * 0.7),
                          std::sin(0.9 * i) + 0.5 * std::cos(1.3 * j));
      const double w = rational ? 1.0 + std::pow(std::sin(1.3 * i + 0.7 * j), 2) : 1.0;
      net.at(i, j) = ZILKWeightPoint3D(p, w, true);
    }
  }
  return ZILKBSplineNetDef3D(UniformKnots(pu, nu, clamped), UniformKnots(pv, nv, clamped), net,
                             false, false);
}

// Largest distance between two surfaces sampled on an n x n grid of the span.
template <class A, class B>
double MaxDeviation(const A& a, const B& b, const Gk_Span& span, int n = 24) {
  double worst = 0.0;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const ZILKPoint2D uv(span.uDomain().locate(static_cast<double>(i) / n),
                           span.vDomain().locate(static_cast<double>(j) / n));
      worst = std::fmax(worst, a.eval(uv).Distance(b.eval(uv)));
    }
  return worst;
}

}  // namespace zilktest
