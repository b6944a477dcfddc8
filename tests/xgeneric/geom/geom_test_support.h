// Helpers of the geometry tests: toolkit 2D B-splines, kernel pcurves made from them, and the
// faces of real models.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gk/gk_partition.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplinelayout.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/test_models.h"

namespace geom_test {

// A clamped B-spline of the degree through the control points (x, y, weight) with uniform
// interior knots over [low, high].
inline ZILKBSplineDef2D Spline2D(int degree, const std::vector<std::vector<double>>& points,
                                 double low = 0.0, double high = 1.0) {
  const int n = static_cast<int>(points.size());
  const int spans = n - degree;
  std::vector<double> knots;
  std::vector<int> mults;
  for (int i = 0; i <= spans; ++i) {
    knots.push_back(low + (high - low) * i / spans);
    mults.push_back(i == 0 || i == spans ? degree + 1 : 1);
  }
  Gk_Partition partition(degree, knots.data(), static_cast<int>(knots.size()), mults.data(),
                         static_cast<int>(mults.size()), false);
  ZILKPolygonWeight2D poles(n);
  for (int i = 0; i < n; ++i) {
    const double w = points[i].size() > 2 ? points[i][2] : 1.0;
    poles[i] = ZILKWeightPoint2D(ZILKPoint2D(points[i][0], points[i][1]), w, true);
  }
  return ZILKBSplineDef2D(partition, poles, false);
}

// A kernel pcurve (a B-spline in z = 0) of the definition, made through the kernel's planar
// record; 0 when the kernel refused it.
inline int KernelPCurve(const ZILKBSplineDef2D& def) {
  ZILKBSplineLayout::Record layout = ZILKBSplineLayout::ToKernel(def);
  ZILKMILBSplCrvDef record;
  record.degree = layout.degree;
  record.n_vertices = layout.numVertices();
  record.vertex_dim = layout.dimension;
  record.is_rational = layout.rational ? 1 : 0;
  record.vertex = layout.vertices.data();
  record.n_knots = static_cast<int>(layout.knots.size());
  record.knot_mult = layout.multiplicities.data();
  record.knot = layout.knots.data();
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&record, &curve), zilkmil::kResultOk);
  return curve;
}

inline ZILKMILVector Eval(int curve, double t) {
  ZILKMILVector p;
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
  return p;
}

inline ZILKMILVector EvalSurface(int surface, double u, double v) {
  ZILKMILVector p;
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, &p), zilkmil::kResultOk);
  return p;
}

inline double Distance(const ZILKMILVector& a, const ZILKPoint3D& b) {
  return ZILKPoint3D(a.x, a.y, a.z).Distance(b);
}

inline std::vector<int> Tags(ZILKMILResult (*query)(int, int*, int**), int tag) {
  int n = 0;
  int* array = nullptr;
  EXPECT_EQ(query(tag, &n, &array), zilkmil::kResultOk);
  std::vector<int> out;
  if (array != nullptr) {
    out.assign(array, array + n);
    EXPECT_EQ(ZILKMILMemoryRelease(array), zilkmil::kResultOk);
  }
  return out;
}

// A model of the kernel's test data (tests/platform/zilkmil/data).
inline std::string ModelPath(const char* name) {
  return zilktest::KernelModel(name);
}

}  // namespace geom_test
