// The conversion between toolkit B-spline definitions (Cartesian control points and weights)
// and the kernel's records (weighted coordinates, distinct knots with multiplicities).
#include "gk/zilkbsplinelayout.h"

#include <algorithm>
#include <cmath>

#include "detail/gk_netbridge.h"
#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

namespace {

// How many control points a periodic definition has in the kernel's periodic form (each control
// point once, knots over one period with equal end multiplicities), or 0 when the definition
// does not truly wrap (its last control points do not repeat the first ones, or its knot spacing
// does not repeat by the period) and must cross as it is held.
template <class Def>
int FoldedPoleCount(const Def& def) {
  if (!def.isPeriodic() || !def.isValid()) return 0;
  const std::vector<double> flat = def.knots().knotList(true);
  const int n = def.numPoles();
  const int d = def.degree();
  const double fuzz = def.knots().fuzz();
  int m1 = 0;  // multiplicity of the domain's first knot
  for (double k : flat) m1 += std::abs(k - flat[static_cast<size_t>(d)]) <= fuzz ? 1 : 0;
  if (m1 > d) return 0;  // clamped ends: the kernel keeps such a curve clamped
  const int np = n + m1 - d - 1;
  if (np < 2 || np >= n) return 0;
  const double period = flat[static_cast<size_t>(n)] - flat[static_cast<size_t>(d)];
  for (size_t j = 0; j + static_cast<size_t>(np) < flat.size(); ++j) {
    if (std::abs(flat[j + static_cast<size_t>(np)] - flat[j] - period) > fuzz) return 0;
  }
  const double tol = 1e-9 * std::max(1.0, def.polygonBox().diagonal().Length());
  for (int i = np; i < n; ++i) {
    if (def.pole(i).GetCoords().Distance(def.pole(i - np).GetCoords()) > tol ||
        std::abs(def.pole(i).GetWeight() - def.pole(i - np).GetWeight()) > 1e-12)
      return 0;
  }
  return np;
}

template <class Def, class Morph>
ZILKBSplineLayout::Record ToRecord(const Def& def, const Morph* morph, int dim) {
  ZILKBSplineLayout::Record r;
  r.degree = def.degree();
  r.rational = def.isRational();
  r.periodic = def.isPeriodic();
  r.dimension = dim + (r.rational ? 1 : 0);
  const int folded = FoldedPoleCount(def);
  if (folded > 0) {
    // The kernel's periodic form: the first `folded` control points and the distinct knots of
    // one period, the last knot taking the first one's multiplicity.
    for (int i = 0; i < folded; ++i) {
      auto p = def.pole(i).GetCoords();
      if (morph) p = morph->applyToPoint(p);
      const double w = def.pole(i).GetWeight();
      for (int k = 0; k < dim; ++k) r.vertices.push_back(r.rational ? p[k] * w : p[k]);
      if (r.rational) r.vertices.push_back(w);
    }
    const double low = def.domain().low();
    const double high = def.domain().high();
    const double fuzz = def.knots().fuzz();
    for (int i = 0; i < def.knots().numKnots(); ++i) {
      const double k = def.knots().knot(i);
      if (k < low - fuzz || k > high + fuzz) continue;
      r.knots.push_back(k);
      r.multiplicities.push_back(def.knots().multiplicity(i));
    }
    r.multiplicities.back() = r.multiplicities.front();
    return r;
  }
  for (int i = 0; i < def.numPoles(); ++i) {
    auto p = def.pole(i).GetCoords();
    if (morph) p = morph->applyToPoint(p);
    const double w = def.pole(i).GetWeight();
    for (int k = 0; k < dim; ++k) r.vertices.push_back(r.rational ? p[k] * w : p[k]);
    if (r.rational) r.vertices.push_back(w);
  }
  for (int i = 0; i < def.knots().numKnots(); ++i) {
    r.knots.push_back(def.knots().knot(i));
    r.multiplicities.push_back(def.knots().multiplicity(i));
  }
  return r;
}

template <class Def, class Poly, class Pt, class WPt>
ZILPResult FromRecord(int degree, int n, int dimension, bool rational, const double* vertices,
                      int numKnots, const int* mults, const double* knots, bool periodic, int dim,
                      Def& out) {
  if (degree < 1 || n < 2 || numKnots < 2 || !vertices || !mults || !knots)
    return zilk_result::kInvalidValue;
  // A rational record needs a weight column; a non-rational one may carry one (read as 1).
  if (dimension < dim + (rational ? 1 : 0) || dimension > dim + 1)
    return zilk_result::kInvalidValue;
  int sum = 0;
  for (int i = 0; i < numKnots; ++i) {
    if (mults[i] < 1 || mults[i] > degree + 1) return zilk_result::kInvalidValue;
    sum += mults[i];
  }
  // The kernel's periodic form: n control points over one period, as many knots with repetition
  // (the last knot not counted) as control points, equal end multiplicities.
  const bool folded = periodic && sum - mults[numKnots - 1] == n &&
                      mults[0] == mults[numKnots - 1] && mults[0] <= degree;
  std::vector<double> flat;
  int total = n;  // control points of the definition
  if (folded) {
    // Held unwrapped: the flat knots of one period repeated by the period on both sides, and
    // the first control points repeated after the last, as many as the knots need.
    const int m1 = mults[0];
    const double period = knots[numKnots - 1] - knots[0];
    std::vector<double> tau;
    for (int i = 0; i + 1 < numKnots; ++i)
      for (int k = 0; k < mults[i]; ++k) tau.push_back(knots[i]);
    for (int j = -(degree + 1 - m1); j <= n + degree; ++j) {
      const int q = j >= 0 ? j / n : -((-j + n - 1) / n);
      flat.push_back(tau[static_cast<size_t>(j - q * n)] + q * period);
    }
    total = n + degree + 1 - m1;
  } else {
    if (n < degree + 1) return zilk_result::kInvalidValue;
    for (int i = 0; i < numKnots; ++i)
      for (int k = 0; k < mults[i]; ++k) flat.push_back(knots[i]);
  }
  const Gk_Partition part = gk_detail::PartitionOf(degree, flat, Gk_Def::FuzzKnot);
  if (!part.isValid() || part.totalKnots() != total + degree + 1) return zilk_result::kInvalidValue;
  Poly poles(total);
  for (int i = 0; i < total; ++i) {
    const double* v = vertices + static_cast<size_t>(i % n) * dimension;
    const double w = rational ? v[dim] : 1.0;
    if (!(w > 0.0) || !std::isfinite(w)) return zilk_result::kInvalidValue;
    Pt p;
    for (int k = 0; k < dim; ++k) {
      if (!std::isfinite(v[k])) return zilk_result::kInvalidValue;
      p[k] = v[k] / w;
    }
    poles[i] = WPt(p, w, true);
  }
  out = Def(part, poles, periodic);
  return zilk_result::kSuccess;
}

}  // namespace

ZILKBSplineLayout::Record ZILKBSplineLayout::ToKernel(const ZILKBSplineDef3D& def,
                                                      const ZILKMorph3D* morph) {
  return ToRecord(def, morph, 3);
}

ZILKBSplineLayout::Record ZILKBSplineLayout::ToKernel(const ZILKBSplineDef2D& def,
                                                      const ZILKMorph2D* morph) {
  return ToRecord(def, morph, 2);
}

ZILPResult ZILKBSplineLayout::FromKernel(int degree, int numVertices, int dimension, bool rational,
                                         const double* vertices, int numKnots,
                                         const int* multiplicities, const double* knots,
                                         bool periodic, ZILKBSplineDef3D& out) {
  return FromRecord<ZILKBSplineDef3D, ZILKPolygonWeight3D, ZILKPoint3D, ZILKWeightPoint3D>(
      degree, numVertices, dimension, rational, vertices, numKnots, multiplicities, knots, periodic,
      3, out);
}

ZILPResult ZILKBSplineLayout::FromKernel(int degree, int numVertices, int dimension, bool rational,
                                         const double* vertices, int numKnots,
                                         const int* multiplicities, const double* knots,
                                         bool periodic, ZILKBSplineDef2D& out) {
  return FromRecord<ZILKBSplineDef2D, ZILKPolygonWeight2D, ZILKPoint2D, ZILKWeightPoint2D>(
      degree, numVertices, dimension, rational, vertices, numKnots, multiplicities, knots, periodic,
      2, out);
}
