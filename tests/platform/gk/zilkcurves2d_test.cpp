// 2D curves evaluate to their closed forms, and definitions that make no curve are answered
// without harm in 2D and 3D.
#include "gk/zilkcurves2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gk/zilkbsplineutil.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurves3d.h"
#include "zilktest/curve_fixtures.h"

namespace {

ZILKBSplineDef2D Parabola() {
  // y = x^2 on [0, 1] as a quadratic Bezier: (0,0), (0.5,0), (1,1).
  ZILKPolygonWeight2D p(3);
  p[1] = ZILKWeightPoint2D(ZILKPoint2D(0.5, 0), 1.0);
  p[2] = ZILKWeightPoint2D(ZILKPoint2D(1, 1), 1.0);
  return ZILKBSplineDef2D(zilktest::Knots(2, {0, 1}, {3, 3}), p);
}

TEST(Curves2D, KindsMatchClosedForms) {
  ZILKEllipse2D ellipse(ZILKEllipseDef2D({1, 1}, {0, 2}, {-1, 0}));
  ZILKLine2D line(ZILKLineDef2D({1, 1}, {3, 4}), Gk_Domain(0, 2));
  ZILKBSCurve2D parabola(Parabola());
  ZILKCurveDerivatives2D d(3);
  for (int i = 0; i <= 10; ++i) {
    const double t = 0.1 * i;
    const double a = 2 * M_PI * t;
    EXPECT_LT(ellipse.eval(a, &d).Distance(ZILKPoint2D(1 - std::sin(a), 1 + 2 * std::cos(a))),
              1e-15);
    EXPECT_LT(d[1].Distance(ZILKPoint2D(-std::cos(a), -2 * std::sin(a))), 1e-15);
    EXPECT_LT(line.eval(2 * t).Distance(ZILKPoint2D(1 + 6 * t, 1 + 8 * t)), 1e-15);
    EXPECT_LT(parabola.eval(t, &d).Distance(ZILKPoint2D(t, t * t)), 1e-15);
    EXPECT_LT(d[1].Distance(ZILKPoint2D(1, 2 * t)), 1e-14);
    EXPECT_LT(d[2].Distance(ZILKPoint2D(0, 2)), 1e-13);
  }
  EXPECT_NEAR(line.length(line.getDomain()), 10.0, 1e-14);
  EXPECT_NEAR(ellipse.invert(ellipse.eval(4.0)), 4.0, 1e-12);
  // The ellipse's B-spline form lies on it.
  const ZILKBSplineDef2D bs = ellipse.bspline();
  for (int i = 0; i <= 50; ++i) {
    const ZILKPoint2D p = bs.eval(bs.domain().locate(i / 50.0)) - ZILKPoint2D(1, 1);
    EXPECT_NEAR(p.x() * p.x() + p.y() * p.y() / 4, 1.0, 1e-13);
  }
  ZILKBox2D box;
  ASSERT_TRUE(ellipse.GetBoundingBox(ellipse.getDomain(), box).IsSuccess());
  EXPECT_TRUE(box.contains(ZILKPoint2D(0, -1), 1e-12));
  EXPECT_TRUE(box.contains(ZILKPoint2D(2, 3), 1e-12));
}

TEST(Curves2D, ReversedPcurveThroughAMap) {
  // The reversal map of a trimming boundary: curve parameter -s over the base parameter s.
  ZILKCurve2DHandle c =
      ZILKCurve2D::Create(new ZILKBSCurve2D(Parabola()), Gk_LinMap(-1, 0, true, true));
  ASSERT_TRUE(c.IsValid());
  EXPECT_NEAR(c->getDomain().low(), -1, 1e-15);
  EXPECT_NEAR(c->getDomain().high(), 0, 1e-15);
  EXPECT_LT(c->eval(-0.25).Distance(ZILKPoint2D(0.25, 0.0625)), 1e-15);
  const ZILKBSplineDef2D def = c->bspline();
  EXPECT_LT(def.eval(-0.25).Distance(ZILKPoint2D(0.25, 0.0625)), 1e-15);
  // Subset, reverse and merge of pcurve pieces, as trimming boundaries are joined.
  const ZILKBSpline2D a = ZILKBSplineSplitUtilWeight2D(Parabola()).subset(Gk_Domain(0, 0.4));
  ZILKBSpline2D b = ZILKBSplineSplitUtilWeight2D(Parabola()).subset(Gk_Domain(0.4, 1));
  const ZILKBSpline2D m = ZILKBSplineMergeUtil2D(a, b).merge(false, Gk_Def::FuzzPos);
  ASSERT_TRUE(m.isValid());
  EXPECT_LT(m.eval(0.7).Distance(ZILKPoint2D(0.7, 0.49)), 1e-15);
  ASSERT_TRUE(b.reverse());
  EXPECT_TRUE(ZILKBSplineMergeUtil2D(a, b).merge(false, Gk_Def::FuzzPos).isEmpty());
}

TEST(InvalidDefinitions, AreAnsweredWithoutACurve) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Five poles on a clamped cubic knot vector that needs six.
  ZILKPolygonWeight3D five = zilktest::Cubic().poles();
  five.resize(5);
  const ZILKBSplineDef3D bad(zilktest::Knots(3, {0, 1, 2, 3}, {4, 1, 1, 4}), five);
  for (const ZILKBSplineDef3D& def : {ZILKBSplineDef3D(), bad}) {
    EXPECT_FALSE(def.isValid());
    EXPECT_EQ(def.eval(0.5).Length(), 0.0);
    EXPECT_EQ(def.domain().length(), 0.0);
    ZILKBSplineDef3D copy = def;
    EXPECT_FALSE(copy.reverse());
    EXPECT_FALSE(copy.subset(Gk_Domain(0, 1)));
    EXPECT_FALSE(copy.apply(Gk_LinMap(2, 0)));
    EXPECT_FALSE(copy.insertKnot(0.5));
    EXPECT_EQ(copy.removeKnots(1.0), 0);
    ZILKBSCurve3D curve(def);
    EXPECT_FALSE(curve.isDefined());
    ZILKBox3D box;
    EXPECT_EQ(curve.GetBoundingBox(Gk_Domain(0, 1), box).Code(), zilk_result::kInvalidValue);
    ZILPResult err;
    curve.bspline(Gk_Domain(0, 1), 1e-6, &err);
    EXPECT_EQ(err.Code(), zilk_result::kInvalidValue);
    EXPECT_TRUE(ZILKBSplineMergeUtil3D(def, zilktest::Cubic()).merge(false, 1).isEmpty());
  }
  // Parameters that are not numbers reach no memory outside the curve.
  ZILKBSplineDef3D cubic = zilktest::Cubic();
  EXPECT_TRUE(std::isnan(cubic.eval(nan).x()));
  EXPECT_FALSE(cubic.insertKnot(nan));
  EXPECT_FALSE(cubic.apply(Gk_LinMap(1, nan)));
  EXPECT_FALSE(cubic.subset(Gk_Domain(nan, 2)));
  EXPECT_EQ(cubic.numPoles(), 6);
  // An ellipse over an absurd domain is refused instead of filling memory with arcs, and its box
  // and inversion stay quick.
  ZILKEllipse3D e(ZILKEllipseDef3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Gk_Domain(0, 1e12));
  ZILPResult err;
  EXPECT_FALSE(e.bspline(e.getDomain(), 1e-6, &err).isValid());
  EXPECT_EQ(err.Code(), zilk_result::kInvalidValue);
  ZILKBox3D box;
  ASSERT_TRUE(e.GetBoundingBox(e.getDomain(), box).IsSuccess());
  EXPECT_TRUE(box.contains(ZILKPoint3D(-1, -1, 0), 1e-12));
  // Inversion on a domain far from the origin lands inside it in one step.
  ZILKEllipse3D far(ZILKEllipseDef3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Gk_Domain(1e6, 1e6 + 7));
  const double t = far.invert(ZILKPoint3D(0, 1, 0));
  EXPECT_TRUE(far.getDomain().isContained(t, 1e-9));
  EXPECT_LT(far.eval(t).Distance(ZILKPoint3D(0, 1, 0)), 1e-9);
}

}  // namespace
