// Toolkit B-spline nets and surfaces built in code, a placement, and the largest distance between
// two surfaces (the textbook basis is zilktest::Basis in curve_fixtures.h).
#pragma once

#include <cmath>
#include <vector>

#include "gk/gk_partition.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkmorph3d.h"

namespace zilktest {

// The unit axes.
inline const ZILKPoint3D kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Clamped knots over [low, high] with uniform simple interior knots.
inline Gk_Partition Clamped(int degree, int spans, double low = 0.0, double high = 1.0) {
  std::vector<double> knots;
  std::vector<int> mults;
  for (int i = 0; i <= spans; ++i) {
    knots.push_back(low + (high - low) * i / spans);
    mults.push_back(i == 0 || i == spans ? degree + 1 : 1);
  }
  return Gk_Partition(degree, knots.data(), spans + 1, mults.data(), spans + 1, false);
}

// A bicubic dome over a 4 x 7 net: row 0 (u low) gathers within lowRadius of its apex, row 3
// (u high) within highRadius of its foot's centre; rows 1 and 2 are wide. A small radius is a
// boundary row collapsed but not exactly.
inline ZILKBSplineNetDef3D DomeNet(double lowRadius, double highRadius = 3.0) {
  ZILKPolygonNetWeight3D net(4, 7);
  for (int i = 0; i < 4; ++i) {
    const double r = i == 0 ? lowRadius : i == 3 ? highRadius : i;
    for (int j = 0; j < 7; ++j) {
      const double a = 2.0 * Gk_Def::ZILKPI * j / 6.0 * 0.8;
      net.at(i, j) =
          ZILKWeightPoint3D(ZILKPoint3D(r * std::cos(a), r * std::sin(a), 3.0 - 0.3 * i * i), 1.0);
    }
  }
  return ZILKBSplineNetDef3D(Clamped(3, 1), Clamped(3, 4), net, false, false);
}

// Two bicubic pieces in u meeting at the knot 0.5 of multiplicity 3 with a 2 degree kink.
inline ZILKBSplineNetDef3D G1BreakNet() {
  ZILKPolygonNetWeight3D net(7, 4);
  const double kink = 2.0 * Gk_Def::ZILKPI / 180.0;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double z = i <= 3 ? 0.0 : (i - 3) * std::tan(kink);
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, z + 0.05 * j * j), 1.0);
    }
  }
  const double knots[] = {0.0, 0.5, 1.0};
  const int mults[] = {4, 3, 4};
  return ZILKBSplineNetDef3D(Gk_Partition(3, knots, 3, mults, 3, false), Clamped(3, 1), net, false,
                             false);
}

// A placement that turns the axes round, moves off the origin and scales.
inline ZILKMorph3D Placed() {
  const double m[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(1.0, -2.0, 0.5), 1000.0);
}

// A toolkit plane off the origin with axes of unequal length.
inline Gk_BaseSurface3Handle ToolkitPlane() {
  return new Gk_PlaneSurface3(
      Gk_Plane3Def(ZILKPoint3D(1, 2, 3), ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 3, 0)));
}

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
