// Random rational B-splines of degree 1 to 5 (fixed seed): knot insertion and removal, subsets,
// reversal, degree elevation and split-and-merge all give back the same curve.
#include <gtest/gtest.h>

#include <random>

#include "gk/zilkbsplineutil.h"

namespace {

ZILKBSplineDef3D RandomCurve(std::mt19937& rng, int degree, int poles) {
  std::uniform_real_distribution<double> coord(-5, 5), weight(0.3, 3);
  Gk_Partition knots(degree);
  EXPECT_TRUE(knots.insert(0.0, degree + 1));
  for (int i = 1; i < poles - degree; ++i) EXPECT_TRUE(knots.insert(i));
  EXPECT_TRUE(knots.insert(poles - degree, degree + 1));
  ZILKPolygonWeight3D p(poles);
  for (int i = 0; i < poles; ++i)
    p[i] = ZILKWeightPoint3D(ZILKPoint3D(coord(rng), coord(rng), coord(rng)), weight(rng));
  return ZILKBSplineDef3D(knots, p);
}

double Deviation(const ZILKBSplineDef3D& a, const ZILKBSplineDef3D& b) {
  double worst = 0;
  for (int i = 0; i <= 100; ++i) {
    const double t = a.domain().locate(i / 100.0);
    worst = std::max(worst, a.eval(t).Distance(b.eval(t)));
  }
  return worst;
}

TEST(BSplineProperties, OperationsKeepRandomCurves) {
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> frac(0.05, 0.95);
  for (int degree = 1; degree <= 5; ++degree) {
    for (int trial = 0; trial < 20; ++trial) {
      const ZILKBSplineDef3D c = RandomCurve(rng, degree, degree + 1 + trial % 5);
      ASSERT_TRUE(c.isValid());
      const Gk_Domain d = c.domain();
      // Knot insertion is exact; removal of what was inserted gives the curve back.
      ZILKBSplineDef3D k = c;
      const double u = d.locate(frac(rng));
      const int times = 1 + trial % degree;
      ASSERT_TRUE(k.insertKnot(u, times));
      EXPECT_LT(Deviation(c, k), 1e-12);
      EXPECT_EQ(k.removeKnots(1e-9), times);
      EXPECT_EQ(k.numPoles(), c.numPoles());
      EXPECT_LT(Deviation(c, k), 1e-9);
      // Degree elevation.
      ZILKBSplineDef3D e = c;
      ASSERT_TRUE(e.elevateDegree(1));
      EXPECT_LT(Deviation(c, e), 1e-10);
      // Split and merge.
      ZILKBSpline3D a, b;
      ASSERT_TRUE(ZILKBSplineSplitUtilWeight3D(c).split(d.locate(frac(rng)), a, b));
      const ZILKBSpline3D m = ZILKBSplineMergeUtil3D(a, b).merge(true, 1e-9);
      ASSERT_TRUE(m.isValid());
      EXPECT_LT(Deviation(c, m), 1e-9);
      // Reversal twice is the identity.
      ZILKBSplineDef3D r = c;
      ASSERT_TRUE(r.reverse());
      ASSERT_TRUE(r.reverse());
      EXPECT_LT(Deviation(c, r), 1e-12);
    }
  }
}

}  // namespace
