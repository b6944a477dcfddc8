// The one conversion between the toolkit's Cartesian-with-weight control points and the kernel
// records' weighted coordinates, both ways.
#include "gk/zilkbsplinelayout.h"

#include <gtest/gtest.h>

#include "zilktest/curve_fixtures.h"

namespace {

// Reads a kernel record back into a toolkit definition.
[[nodiscard]] ZILPResult FromRecord(const ZILKBSplineLayout::Record& r, ZILKBSplineDef3D& back) {
  return ZILKBSplineLayout::FromKernel(r.degree, r.numVertices(), r.dimension, r.rational,
                                       r.vertices.data(), static_cast<int>(r.knots.size()),
                                       r.multiplicities.data(), r.knots.data(), r.periodic, back);
}

TEST(BSplineLayout, RationalRecordHoldsWeightedCoordinates) {
  const ZILKBSplineDef3D circle = zilktest::RationalCircle();
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(circle);
  EXPECT_TRUE(r.rational);
  EXPECT_EQ(r.dimension, 4);
  ASSERT_EQ(r.numVertices(), 9);
  // Vertex 1: Cartesian (2, 3, 3) with weight sqrt(1/2).
  const double w = std::sqrt(0.5);
  EXPECT_NEAR(r.vertices[4], 2 * w, 1e-15);
  EXPECT_NEAR(r.vertices[5], 3 * w, 1e-15);
  EXPECT_NEAR(r.vertices[6], 3 * w, 1e-15);
  EXPECT_NEAR(r.vertices[7], w, 1e-15);
  EXPECT_EQ(r.knots, (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(r.multiplicities, (std::vector<int>{3, 2, 2, 2, 3}));
}

TEST(BSplineLayout, RoundTripUnderAMorphKeepsTheCurve) {
  // The morph moves Cartesian points, so a translated circle stays a circle of the same radius.
  const ZILKBSplineDef3D circle = zilktest::RationalCircle();
  const ZILKMorph3D shift(ZILKAffine3D(), ZILKPoint3D(10, 0, 0));
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(circle, &shift);
  ZILKBSplineDef3D back;
  ASSERT_TRUE(FromRecord(r, back).IsSuccess());
  for (int i = 0; i <= 40; ++i) {
    const ZILKPoint3D p = back.eval(0.1 * i);
    EXPECT_NEAR(p.Distance(ZILKPoint3D(11, 2, 3)), 1.0, 1e-14);
    EXPECT_LT(p.Distance(circle.eval(0.1 * i) + ZILKPoint3D(10, 0, 0)), 1e-14);
  }
}

TEST(BSplineLayout, NonRationalRecordsInThePlane) {
  ZILKPolygonWeight2D poles(3);
  poles[1] = ZILKWeightPoint2D(ZILKPoint2D(1, 2), 1.0);
  poles[2] = ZILKWeightPoint2D(ZILKPoint2D(3, 0), 1.0);
  const ZILKBSplineDef2D def(zilktest::Knots(2, {0, 1}, {3, 3}), poles);
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(def);
  EXPECT_FALSE(r.rational);
  EXPECT_EQ(r.dimension, 2);
  EXPECT_EQ(r.vertices, (std::vector<double>{0, 0, 1, 2, 3, 0}));
  ZILKBSplineDef2D back;
  ASSERT_TRUE(ZILKBSplineLayout::FromKernel(2, 3, 2, false, r.vertices.data(), 2,
                                            r.multiplicities.data(), r.knots.data(), false, back)
                  .IsSuccess());
  EXPECT_LT(back.eval(0.3).Distance(def.eval(0.3)), 1e-15);
}

TEST(BSplineLayout, BadRecordsAreRefused) {
  const double v[8] = {0, 0, 0, 1, 1, 1, 1, 0};
  const double knots[2] = {0, 1};
  const int mults[2] = {2, 2};
  const int badMults[2] = {2, 3};
  ZILKBSplineDef3D out = zilktest::Cubic();
  // A weight of 0, knots that do not match the vertex count, a dimension without room for the
  // weight, and a missing array.
  EXPECT_EQ(ZILKBSplineLayout::FromKernel(1, 2, 4, true, v, 2, mults, knots, false, out).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(ZILKBSplineLayout::FromKernel(1, 2, 4, false, v, 2, badMults, knots, false, out).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(ZILKBSplineLayout::FromKernel(1, 2, 3, true, v, 2, mults, knots, false, out).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(
      ZILKBSplineLayout::FromKernel(1, 2, 4, false, nullptr, 2, mults, knots, false, out).Code(),
      zilk_result::kInvalidValue);
  EXPECT_EQ(out.numPoles(), 6);  // untouched
  // A non-rational record may carry a weight column; it is read as 1.
  ASSERT_TRUE(
      ZILKBSplineLayout::FromKernel(1, 2, 4, false, v, 2, mults, knots, false, out).IsSuccess());
  EXPECT_FALSE(out.isRational());
  EXPECT_LT(out.eval(0.5).Distance(ZILKPoint3D(0.5, 0.5, 0.5)), 1e-15);
}

}  // namespace

namespace {

// A uniform periodic cubic held unwrapped: 7 control points, the last 3 repeating the first 3.
ZILKBSplineDef3D PeriodicCubic() {
  const std::vector<ZILKPoint3D> ring = {ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 1),
                                         ZILKPoint3D(-2, 0, 0), ZILKPoint3D(0, -2, -1)};
  ZILKPolygonWeight3D poles(7);
  for (int i = 0; i < 7; ++i) poles[i] = ZILKWeightPoint3D(ring[i % 4], 1.0 + 0.5 * (i % 4 == 1));
  std::vector<double> values;
  for (int i = 0; i < 11; ++i) values.push_back(0.5 * i);
  return ZILKBSplineDef3D(zilktest::Knots(3, values, std::vector<int>(11, 1)), poles, true);
}

TEST(BSplineLayout, PeriodicDefinitionCrossesInTheKernelsPeriodicForm) {
  const ZILKBSplineDef3D def = PeriodicCubic();
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(def);
  EXPECT_TRUE(r.periodic);
  ASSERT_EQ(r.numVertices(), 4);  // each control point once
  EXPECT_EQ(r.knots, (std::vector<double>{1.5, 2, 2.5, 3, 3.5}));
  EXPECT_EQ(r.multiplicities, (std::vector<int>{1, 1, 1, 1, 1}));
  // Vertex 1 is rational: weighted coordinates.
  EXPECT_DOUBLE_EQ(r.vertices[5], 2 * 1.5);
  ZILKBSplineDef3D back;
  ASSERT_TRUE(FromRecord(r, back).IsSuccess());
  EXPECT_TRUE(back.isPeriodic());
  EXPECT_EQ(back.numPoles(), 7);
  EXPECT_NEAR(back.domain().low(), 1.5, 1e-15);
  EXPECT_NEAR(back.domain().high(), 3.5, 1e-15);
  for (int i = 0; i <= 40; ++i) {
    const double t = 1.5 + 0.05 * i;
    EXPECT_LT(back.eval(t).Distance(def.eval(t)), 1e-14) << t;
  }
}

TEST(BSplineLayout, PeriodicRecordWithDoubleEndKnotsUnwraps) {
  // Kernel periodic form with end multiplicity 2: 5 control points, knots 0 0 1 2 3 | 4 4.
  const double v[15] = {1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, 0, 0.5, -0.5, 0.2};
  const double knots[5] = {0, 1, 2, 3, 4};
  const int mults[5] = {2, 1, 1, 1, 2};
  ZILKBSplineDef3D def;
  ASSERT_TRUE(
      ZILKBSplineLayout::FromKernel(3, 5, 3, false, v, 5, mults, knots, true, def).IsSuccess());
  EXPECT_EQ(def.numPoles(), 7);  // 5 + 3 + 1 - 2
  EXPECT_NEAR(def.domain().low(), 0.0, 1e-15);
  EXPECT_NEAR(def.domain().high(), 4.0, 1e-15);
  // Closed and unchanged by a shift of one period in the unwrapped knots.
  EXPECT_LT(def.eval(0.0).Distance(def.eval(4.0)), 1e-14);
  // Folding it again gives the record back.
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(def);
  EXPECT_EQ(r.numVertices(), 5);
  EXPECT_EQ(r.multiplicities, (std::vector<int>{2, 1, 1, 1, 2}));
  EXPECT_EQ(r.vertices, std::vector<double>(v, v + 15));
}

TEST(BSplineLayout, PeriodicFlagOnACurveThatDoesNotWrapCrossesAsHeld) {
  const ZILKBSplineDef3D cubic = zilktest::Cubic();
  ZILKBSplineDef3D flagged = cubic;
  flagged.setPeriodicFlag(true);
  const ZILKBSplineLayout::Record r = ZILKBSplineLayout::ToKernel(flagged);
  EXPECT_TRUE(r.periodic);
  EXPECT_EQ(r.numVertices(), cubic.numPoles());
}

}  // namespace
