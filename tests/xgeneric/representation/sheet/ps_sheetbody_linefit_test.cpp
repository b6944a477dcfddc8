// Line fitting of nearly straight 2D curves: a wiggly curve becomes one line between its first and
// last samples, a curved one is refused, the samples follow the knot count, the tolerance search
// stops at once on a surface that cannot be evaluated, and the curve given is always deleted
// unless it is a single straight segment.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gk/zilkbsplinedef.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "zilktest/curve_fixtures.h"
#include "zilktest/partition_state.h"

namespace sheet_linefit {

using SheetLineFit = Ps_SheetBodyCurvesTest;

// A cubic B-spline of `spans` spans along (1, 2) -> (9, 6), its control points pushed off the line
// alternately by `wobble` (normal to it), over [0, spans].
int Wiggly(int spans, double wobble) {
  const int n = spans + 3;
  std::vector<std::array<double, 2>> points;
  const double nx = -0.4472135954999579, ny = 0.8944271909999159;  // unit normal of (2, 1)
  for (int i = 0; i < n; ++i) {
    const double f = double(i) / (n - 1);
    const double off = (i % 2 ? 1 : -1) * wobble;
    points.push_back({1 + 8 * f + off * nx, 2 + 4 * f + off * ny});
  }
  std::vector<double> knots = {0, 0, 0};
  for (int k = 0; k <= spans; ++k) knots.push_back(k);
  knots.insert(knots.end(), {double(spans), double(spans), double(spans)});
  return Ps_SheetBodyCurvesTest::Spline(3, points, knots);
}

TEST_F(SheetLineFit, AWigglyNearlyStraightCurveBecomesOneLineBetweenItsEndSamples) {
  const int curve = Wiggly(8, 1e-7);
  const ZILKMILVector first = At(curve, 0.0), last = At(curve, 8.0);
  const zilktest::PartitionState before(partition_);
  int surface = plane_;
  ASSERT_TRUE(body_->FitLine2D(curve, &surface));
  EXPECT_FALSE(Alive(curve)) << "the curve given is replaced";
  const std::vector<int> pcurves = PCurves();
  ASSERT_EQ(pcurves.size(), 1u);
  EXPECT_EQ(ClassOf(pcurves[0]), zilkmil::kClassSPCurve);
  EXPECT_EQ(before.NewEntities(), 0) << "one SP-curve in, the curve out";
  // The search tolerance on the plane: the first d of the series diagonal / 5000, / 5, ... whose
  // shift (d, d) moves the plane by at most 5e-5.
  double d = std::hypot(8.0, 4.0) * 0.001;
  do d /= 5;
  while (d * std::sqrt(2.0) > 5e-5);
  const ZILKMILDomain domain = Domains()[0];
  EXPECT_EQ(domain.low, 0.0);
  EXPECT_LT(Distance(At(pcurves[0], domain.low), first), d);
  EXPECT_LT(Distance(At(pcurves[0], domain.high), last), d);
}

TEST_F(SheetLineFit, CurvesThatAreNotNearlyStraightAreRefusedAndDeleted) {
  struct Case {
    const char* name;
    int curve;
    int surface;
  };
  // A quarter arc of radius 5 as a rational quadratic.
  const double h = std::sqrt(0.5);
  const double arcVertices[] = {5, 0, 0, 1, 5 * h, 5 * h, 0, h, 0, 5, 0, 1};
  const double arcKnots[] = {0, 0, 0, 1, 1, 1};
  int arc = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(4, 3, 3, arcVertices, arcKnots, 0, &arc),
            zilkmil::kResultOk);
  const Case cases[] = {{"arc", arc, plane_},
                        {"off by 1e-2", Wiggly(8, 1e-2), plane_},
                        {"no surface", Wiggly(8, 1e-7), 0}};
  for (const Case& c : cases) {
    const zilktest::PartitionState before(partition_);
    int surface = c.surface;
    EXPECT_FALSE(body_->FitLine2D(c.curve, &surface)) << c.name;
    EXPECT_FALSE(Alive(c.curve)) << c.name;
    EXPECT_EQ(before.NewEntities(), -1) << c.name << ": only the curve given went";
    EXPECT_TRUE(PCurves().empty());
  }
}

TEST_F(SheetLineFit, ASingleStraightSegmentIsLeftToTheCaller) {
  const int segment = Segment({0, 0}, {3, 1});
  int surface = plane_;
  EXPECT_FALSE(body_->FitLine2D(segment, &surface));
  EXPECT_TRUE(Alive(segment));
  Ps_DeleteCurves(1, &segment);
  // Three knots are fitted (and sampled ten times, below).
  const int bent = Spline(1, {{0, 0}, {1, 0}, {2, 1e-9}}, {0, 0, 1, 2, 2});
  EXPECT_TRUE(body_->FitLine2D(bent, &surface));
  EXPECT_FALSE(Alive(bent));
}

TEST_F(SheetLineFit, ASurfaceThatCannotBeEvaluatedEndsTheSearchAtOnce) {
  for (ZILKMILResult failure : {zilkmil::kResultFailure, zilkmil::kResultAtSingularity}) {
    const int curve = Wiggly(8, 1e-7);
    const zilktest::PartitionState before(partition_);
    zilkmil::test::ClearInjections();
    // Every evaluation fails: before the bound, the search would never end.
    zilkmil::test::InjectResult("ZILKMILEvaluateSurface", failure, 1000000);
    int surface = plane_;
    EXPECT_FALSE(body_->FitLine2D(curve, &surface));
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEvaluateSurface"), 1) << "no second try";
    zilkmil::test::ClearInjections();
    EXPECT_FALSE(Alive(curve));
    EXPECT_EQ(before.NewEntities(), -1);
    // The second evaluation of the first step failing ends it as well.
    const int again = Wiggly(8, 1e-7);
    zilkmil::test::InjectResultAfter("ZILKMILEvaluateSurface", 1, failure, 1000000);
    EXPECT_FALSE(body_->FitLine2D(again, &surface));
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEvaluateSurface"), 2);
    zilkmil::test::ClearInjections();
    EXPECT_FALSE(Alive(again));
  }
  EXPECT_TRUE(PCurves().empty());
}

TEST(LineFitSamples, TheKnotCountClampedToTenToFifteenPointsAtEqualSteps) {
  // The line x = t, y = 2t over [2, 5] as a B-spline: a sample's x is its parameter.
  ZILKPolygonWeight2D poles;
  poles.append(ZILKWeightPoint2D(ZILKPoint2D(2, 4), 1.0));
  poles.append(ZILKWeightPoint2D(ZILKPoint2D(5, 10), 1.0));
  const ZILKBSplineDef2D line(zilktest::Knots(1, {2, 5}, {2, 2}), poles);
  struct Case {
    int knots, samples;
  };
  for (const Case& c : {Case{2, 10}, Case{3, 10}, Case{12, 12}, Case{15, 15}, Case{40, 15}}) {
    const ZILKPolygon2D samples = Ps_LineFitSamples(line, Gk_Domain(2, 5), c.knots);
    ASSERT_EQ(samples.size(), c.samples) << c.knots;
    for (int i = 0; i < samples.size(); ++i)
      EXPECT_NEAR(samples[i].x(), 2 + 3.0 * i / (c.samples - 1), 1e-12) << c.knots;
    EXPECT_EQ(samples[0].x(), 2.0);
    EXPECT_NEAR(samples.last().x(), 5.0, 1e-15);
  }
}

}  // namespace sheet_linefit
