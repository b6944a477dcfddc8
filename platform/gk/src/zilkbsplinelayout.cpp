// The conversion between toolkit B-spline definitions (Cartesian control points and weights)
// and the kernel's records (weighted coordinates, distinct knots with multiplicities).
#include "gk/zilkbsplinelayout.h"

#include <cmath>

#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

namespace {

template <class Def, class Morph>
ZILKBSplineLayout::Record ToRecord(const Def& def, const Morph* morph, int dim) {
  ZILKBSplineLayout::Record r;
  r.degree = def.degree();
  r.rational = def.isRational();
  r.periodic = def.isPeriodic();
  r.dimension = dim + (r.rational ? 1 : 0);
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
  if (degree < 1 || n < degree + 1 || numKnots < 2 || !vertices || !mults || !knots)
    return zilk_result::kInvalidValue;
  // A rational record needs a weight column; a non-rational one may carry one (read as 1).
  if (dimension < dim + (rational ? 1 : 0) || dimension > dim + 1)
    return zilk_result::kInvalidValue;
  Gk_Partition part(degree, knots, numKnots, mults, numKnots, false, Gk_Def::FuzzKnot);
  if (!part.isValid() || part.totalKnots() != n + degree + 1) return zilk_result::kInvalidValue;
  Poly poles(n);
  for (int i = 0; i < n; ++i) {
    const double* v = vertices + static_cast<size_t>(i) * dimension;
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
