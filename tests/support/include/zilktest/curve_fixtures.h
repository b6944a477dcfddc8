// Toolkit B-spline curves built in code (knots, poles, a cubic, a rational circle) and the
// Cox-de Boor basis written out independently of the library.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gk/gk_partition.h"
#include "gk/zilkbsplinedef.h"

namespace zilktest {

inline Gk_Partition Knots(int degree, std::vector<double> values, std::vector<int> mults) {
  return Gk_Partition(degree, values.data(), static_cast<int>(values.size()), mults.data(),
                      static_cast<int>(mults.size()), false);
}

// Knots from their flat sequence, a repeated value counting once per repeat.
inline Gk_Partition Knots(int degree, const std::vector<double>& flat) {
  Gk_Partition k(degree);
  for (double u : flat) EXPECT_TRUE(k.insert(u));
  return k;
}

inline ZILKPolygonWeight3D Poles(const std::vector<ZILKPoint3D>& pts,
                                 const std::vector<double>& weights = {}) {
  ZILKPolygonWeight3D poly(static_cast<int>(pts.size()));
  for (size_t i = 0; i < pts.size(); ++i)
    poly[static_cast<int>(i)] = ZILKWeightPoint3D(pts[i], weights.empty() ? 1.0 : weights[i], true);
  return poly;
}

// A clamped cubic on [0, 3] with knots 1 and 2 (multiplicity 1).
inline ZILKBSplineDef3D Cubic() {
  return ZILKBSplineDef3D(
      Knots(3, {0, 1, 2, 3}, {4, 1, 1, 4}),
      Poles({{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {4, 3, 1}, {5, 1, 2}, {6, 0, 0}}));
}

// The unit circle about (1, 2, 3) in a plane parallel to xy as nine rational quadratic poles on
// the parameter range [0, 4] (a quarter per unit).
inline ZILKBSplineDef3D RationalCircle() {
  const double h = std::sqrt(0.5);
  return ZILKBSplineDef3D(Knots(2, {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3}),
                          Poles({{2, 2, 3},
                                 {2, 3, 3},
                                 {1, 3, 3},
                                 {0, 3, 3},
                                 {0, 2, 3},
                                 {0, 1, 3},
                                 {1, 1, 3},
                                 {2, 1, 3},
                                 {2, 2, 3}},
                                {1, h, 1, h, 1, h, 1, h, 1}));
}

// N_{i,p}(u) by the Cox-de Boor recursion on a full knot vector: half-open spans, the last
// non-empty span closed at the end of the knots.
inline double Basis(const std::vector<double>& U, int i, int p, double u) {
  if (p == 0) {
    const bool last = u == U.back() && U[i] < U[i + 1] && U[i + 1] == U.back();
    return (U[i] <= u && u < U[i + 1]) || last ? 1.0 : 0.0;
  }
  double a = 0.0, b = 0.0;
  if (U[i + p] > U[i]) a = (u - U[i]) / (U[i + p] - U[i]) * Basis(U, i, p - 1, u);
  if (U[i + p + 1] > U[i + 1])
    b = (U[i + p + 1] - u) / (U[i + p + 1] - U[i + 1]) * Basis(U, i + 1, p - 1, u);
  return a + b;
}

inline ZILKPoint3D DeBoor(const ZILKBSplineDef3D& def, double u) {
  const std::vector<double> U = def.knots().knotList(true);
  ZILKPoint3D num;
  double den = 0.0;
  for (int i = 0; i < def.numPoles(); ++i) {
    const double w = def.pole(i).GetWeight() * Basis(U, i, def.degree(), u);
    num = num + def.pole(i).GetCoords() * w;
    den += w;
  }
  return num * (1.0 / den);
}

}  // namespace zilktest
