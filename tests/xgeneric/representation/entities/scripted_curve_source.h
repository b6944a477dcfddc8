// A geometry exporter that hands out one curve and one 2D curve as a test sets them: a line, a
// circle or ellipse, or NURBS data of a toolkit definition, with a parametrisation of its choice;
// a query can be made to fail. Counts the NURBS arrays it handed out and got back.
#pragma once

#include <set>
#include <string>

#include "dravo/zilk_geometry_exporter.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplinelayout.h"

namespace curve_source {

// Answers geometry queries from public fields that a test sets before it passes on the identifier
// from Curve() or PCurve(). The queries ignore the identifier they are given, so one object stands
// for one curve and one 2D curve at a time, and both share scale, shift and forward. The NURBS
// queries copy a definition into fresh arrays through HandOut or HandOutFolded, which register
// each array with Track. The matching delete queries go through Give, which frees and unregisters
// them, so LiveArrays is back at zero once everything handed out has been returned.
class ScriptedCurveSource : public ZILKGeometryExporter {
 public:
  int kind = ZILKCurveBSpline;
  double scale = 1.0, shift = 0.0;
  bool forward = true;
  double point[3] = {0, 0, 0}, direction[3] = {1, 0, 0};
  double radius1 = 1.0, radius2 = 1.0;
  double centre[3] = {0, 0, 0}, reference[3] = {1, 0, 0}, normal[3] = {0, 0, 1};
  ZILKBSplineDef3D nurbs;
  bool folded = false;  // a periodic curve handed out folded: each control point once
  int pcurveKind = ZILKPCurveBSpline;
  ZILKBSplineDef2D pnurbs;
  // A query answered with this failure (by its name, e.g. "GetLinearCurveData"); none when null.
  const char* failing = nullptr;

  ZILKIdentifier Curve() { return ZILKIdentifier(this, ZILKGeometryTypeCurve, nullptr, ""); }
  ZILKIdentifier PCurve() { return ZILKIdentifier(this, ZILKGeometryTypePCurve, nullptr, ""); }
  // Counts arrays, not curves: one NURBS answer adds three (points, knots, multiplicities), or
  // four when the curve is rational and has weights too.
  int LiveArrays() const { return static_cast<int>(arrays_.size()); }

  ZILPResult GetCurveType(const ZILKIdentifier&, int& k) override {
    if (Fails("GetCurveType")) return zilk_result::kNotFound;
    k = kind;
    return zilk_result::kSuccess;
  }
  ZILPResult GetCurveParameterization(const ZILKIdentifier&, double& a, double& b,
                                      bool& f) override {
    a = scale, b = shift, f = forward;
    return zilk_result::kSuccess;
  }
  ZILPResult GetLinearCurveData(const ZILKIdentifier&, double* p, double* d) override {
    if (Fails("GetLinearCurveData")) return zilk_result::kNotFound;
    for (int i = 0; i < 3; ++i) p[i] = point[i], d[i] = direction[i];
    return zilk_result::kSuccess;
  }
  ZILPResult GetEllipticalCurveData(const ZILKIdentifier&, double& r1, double& r2, double* c,
                                    double* x, double* n) override {
    if (Fails("GetEllipticalCurveData")) return zilk_result::kNotFound;
    r1 = radius1, r2 = radius2;
    for (int i = 0; i < 3; ++i) c[i] = centre[i], x[i] = reference[i], n[i] = normal[i];
    return zilk_result::kSuccess;
  }
  ZILPResult GetNurbsCurveData(const ZILKIdentifier&, int& degree, int& n, double*& points, int& k,
                               double*& knots, int*& mults, double*& weights,
                               int& closure) override {
    // Checked before anything is allocated, so a scripted failure leaves the output arguments
    // untouched and LiveArrays unchanged.
    if (Fails("GetNurbsCurveData")) return zilk_result::kNotFound;
    if (folded) {
      HandOutFolded(degree, n, points, k, knots, mults, weights, closure);
    } else {
      HandOut(nurbs, 3, degree, n, points, k, knots, mults, weights, closure);
    }
    return zilk_result::kSuccess;
  }
  ZILPResult DeleteNurbsCurveData(double*& p, double*& k, int*& m, double*& w) override {
    return Give(p, k, m, w);
  }
  ZILPResult GetPCurveType(const ZILKIdentifier&, int& k) override {
    k = pcurveKind;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPCurveParameterization(const ZILKIdentifier&, double& a, double& b,
                                       bool& f) override {
    a = scale, b = shift, f = forward;
    return zilk_result::kSuccess;
  }
  ZILPResult GetNurbsPCurveData(const ZILKIdentifier&, int& degree, int& n, double*& points, int& k,
                                double*& knots, int*& mults, double*& weights,
                                int& closure) override {
    HandOut(pnurbs, 2, degree, n, points, k, knots, mults, weights, closure);
    return zilk_result::kSuccess;
  }
  ZILPResult DeleteNurbsPCurveData(double*& p, double*& k, int*& m, double*& w) override {
    return Give(p, k, m, w);
  }

 private:
  // Names are compared as text, so a misspelt one makes nothing fail. Only the type, linear,
  // elliptical and NURBS queries of the 3D curve ask here; the parametrisation queries and the 2D
  // ones succeed whatever is named.
  bool Fails(const char* query) const {
    return failing != nullptr && std::string(failing) == query;
  }
  // Serves 3D and 2D definitions alike. dim is the number of coordinates per pole and must fit
  // Def: with dim 2, pole 2 lands in points[4] and points[5].
  template <class Def>
  void HandOut(const Def& def, int dim, int& degree, int& n, double*& points, int& k,
               double*& knots, int*& mults, double*& weights, int& closure) {
    degree = def.degree();
    n = def.numPoles();
    k = def.knots().numKnots();
    points = Track(new double[static_cast<size_t>(dim * n)]);
    // A non-rational curve hands out null here; the loop below tests for that before it stores a
    // weight, and Give later skips it.
    weights = def.isRational() ? Track(new double[static_cast<size_t>(n)]) : nullptr;
    for (int i = 0; i < n; ++i) {
      const auto p = def.pole(i).GetCoords();
      for (int c = 0; c < dim; ++c) points[dim * i + c] = p[c];
      if (weights != nullptr) weights[i] = def.pole(i).GetWeight();
    }
    knots = Track(new double[static_cast<size_t>(k)]);
    mults = Track(new int[static_cast<size_t>(k)]);
    for (int i = 0; i < k; ++i) {
      knots[i] = def.knots().knot(i);
      mults[i] = def.knots().multiplicity(i);
    }
    closure = def.isPeriodic() ? ZILKClosurePeriodic : ZILKClosureOpen;
  }
  // The kernel layout's periodic record of the curve, its weighted coordinates divided back.
  void HandOutFolded(int& degree, int& n, double*& points, int& k, double*& knots, int*& mults,
                     double*& weights, int& closure) {
    const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(nurbs);
    degree = r.degree;
    n = r.numVertices();
    k = static_cast<int>(r.knots.size());
    points = Track(new double[static_cast<size_t>(3 * n)]);
    weights = r.rational ? Track(new double[static_cast<size_t>(n)]) : nullptr;
    for (int i = 0; i < n; ++i) {
      // In a rational record the weight is the fourth number of each vertex and the coordinates
      // are stored multiplied by it: (2, 4, 6, 2) is handed out as the point (1, 2, 3) with weight
      // 2. Otherwise w is 1 and the division changes nothing.
      const double w = r.rational ? r.vertices[static_cast<size_t>(4 * i + 3)] : 1.0;
      for (int c = 0; c < 3; ++c)
        points[3 * i + c] = r.vertices[static_cast<size_t>(r.dimension * i + c)] / w;
      if (weights != nullptr) weights[i] = w;
    }
    knots = Track(new double[static_cast<size_t>(k)]);
    mults = Track(new int[static_cast<size_t>(k)]);
    for (int i = 0; i < k; ++i) {
      knots[i] = r.knots[static_cast<size_t>(i)];
      mults[i] = r.multiplicities[static_cast<size_t>(i)];
    }
    // Set without asking nurbs, so folded fits only a periodic definition.
    closure = ZILKClosurePeriodic;
  }
  // Only the address is kept, not the element type, so Give depends on the caller's pointer type
  // to pick the right delete[].
  template <class T>
  T* Track(T* array) {
    arrays_.insert(array);
    return array;
  }
  ZILPResult Give(double*& p, double*& k, int*& m, double*& w) {
    auto Free = [this](auto*& a) {
      // erase returns 1 only for an address still registered, so an array that did not come from
      // here is not deleted. The pointer is nulled either way, which makes a second call with it
      // do nothing.
      if (a != nullptr && arrays_.erase(a) == 1) delete[] a;
      a = nullptr;
    };
    Free(p), Free(k), Free(m), Free(w);
    return zilk_result::kSuccess;
  }

  std::set<const void*> arrays_;
};

}  // namespace curve_source
