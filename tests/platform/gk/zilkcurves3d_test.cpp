// Every kind of curve definition evaluates to its closed form: positions, derivatives, the exact
// B-spline forms, boxes, inversion and length.
#include "gk/zilkcurves3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "gk/zilkcurve3d.h"
#include "zilktest/curve_fixtures.h"

namespace {

using zilktest::Cubic;
using zilktest::DeBoor;
using zilktest::RationalCircle;

// Centre of the circle and ellipse built here, and also of the fixtures' rational circle, which
// the tests below expect at radius 1.
const ZILKPoint3D kCentre(1, 2, 3);

// Radius 2 in the plane z = 3. The returned handle takes over the raw pointer, and each call makes
// a separate curve.
ZILKBaseCurve3DHandle Circle() {
  return new ZILKEllipse3D(ZILKEllipseDef3D(kCentre, {2, 0, 0}, {0, 2, 0}));
}
// Semi-axes 3 along y and 1 along z, so the curve lies in the plane x = 1.
ZILKBaseCurve3DHandle Ellipse() {
  return new ZILKEllipse3D(ZILKEllipseDef3D(kCentre, {0, 3, 0}, {0, 0, 1}));
}
// The direction (1, -2, 2) has length 3, so the parameter is not arc length: the domain [-1, 2]
// covers a length of 3 * 3 = 9.
ZILKBaseCurve3DHandle Line() {
  return new ZILKLine3D(ZILKLineDef3D({1, 1, 1}, {1, -2, 2}), Gk_Domain(-1, 2));
}

struct EvalCase {
  std::string name;
  std::function<ZILKBaseCurve3DHandle()> make;
  std::function<ZILKPoint3D(double)> closedForm;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.name;
}

class CurveEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluation, PositionsAndTangentsMatchTheClosedForm) {
  const EvalCase& c = GetParam();
  ZILKBaseCurve3DHandle curve = c.make();
  ASSERT_TRUE(curve.IsValid());
  const Gk_Domain d = curve->getDomain();
  for (int i = 0; i <= 20; ++i) {
    const double t = d.locate(i / 20.0);
    EXPECT_LT(curve->eval(t).Distance(c.closedForm(t)), 1e-12) << c.name << " t=" << t;
    // First derivative against a central difference of the closed form.
    ZILKCurveDerivatives3D ders(2);
    // The size counts the position too: two entries hold the point at index 0 and the first
    // derivative at index 1.
    curve->eval(t, &ders);
    // One-sided at the domain's ends, where the closed form may not extend.
    const double h = 1e-6;
    // Dividing by tb - ta, not by 2h, keeps the quotient right where clamping shortens the step.
    // At the low end ta = t, so the width is only 1e-6.
    const double ta = std::max(d.low(), t - h), tb = std::min(d.high(), t + h);
    const ZILKPoint3D fd = (c.closedForm(tb) - c.closedForm(ta)) * (1.0 / (tb - ta));
    EXPECT_LT(ders[1].Distance(fd), 2e-5) << c.name << " t=" << t;
  }
}

TEST_P(CurveEvaluation, BSplineFormHasThePointSet) {
  const EvalCase& c = GetParam();
  ZILKBaseCurve3DHandle curve = c.make();
  const ZILKBSplineDef3D def = curve->bspline();
  ASSERT_TRUE(def.isValid()) << c.name;
  const Gk_Domain d = def.domain();
  for (int i = 0; i <= 40; ++i) {
    const ZILKPoint3D p = def.eval(d.locate(i / 40.0));
    // Comparing at equal parameters would be too strict, since a rational form of an ellipse need
    // not run at the same speed. Each B-spline point is inverted onto the curve, and the distance
    // there is checked.
    const double t = curve->invert(p);
    EXPECT_LT(curve->eval(t).Distance(p), 1e-9) << c.name;
  }
  // The ends agree in parameter as well.
  EXPECT_LT(def.eval(d.low()).Distance(curve->eval(curve->getDomain().low())), 1e-12);
  EXPECT_LT(def.eval(d.high()).Distance(curve->eval(curve->getDomain().high())), 1e-12);
}

TEST_P(CurveEvaluation, BoxHoldsTheCurve) {
  const EvalCase& c = GetParam();
  ZILKBaseCurve3DHandle curve = c.make();
  ZILKBox3D box;
  ASSERT_TRUE(curve->GetBoundingBox(curve->getDomain(), box).IsSuccess()) << c.name;
  const Gk_Domain d = curve->getDomain();
  for (int i = 0; i <= 100; ++i) EXPECT_TRUE(box.contains(curve->eval(d.locate(i / 100.0)), 1e-12));
}

// The first three kinds have explicit formulas. The two B-spline kinds are compared with the
// fixtures' DeBoor evaluation instead.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CurveEvaluation,
    ::testing::Values(
        EvalCase{
            "circle", Circle,
            [](double t) { return kCentre + ZILKPoint3D(2 * std::cos(t), 2 * std::sin(t), 0); }},
        EvalCase{"ellipse", Ellipse,
                 [](double t) { return kCentre + ZILKPoint3D(0, 3 * std::cos(t), std::sin(t)); }},
        EvalCase{"line", Line, [](double t) { return ZILKPoint3D(1 + t, 1 - 2 * t, 1 + 2 * t); }},
        EvalCase{"cubic", [] { return ZILKBaseCurve3DHandle(new ZILKBSCurve3D(Cubic())); },
                 [](double t) { return DeBoor(Cubic(), t); }},
        EvalCase{"rational circle",
                 [] { return ZILKBaseCurve3DHandle(new ZILKBSCurve3D(RationalCircle())); },
                 [](double t) { return DeBoor(RationalCircle(), t); }}),
    [](const ::testing::TestParamInfo<EvalCase>& info) {
      // Test names may hold only letters, digits and underscores, so "rational circle" becomes
      // "rational_circle". The names must also stay distinct.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(RationalCircle, EveryPointLiesOnTheCircle) {
  const ZILKBSplineDef3D def = RationalCircle();
  EXPECT_TRUE(def.isRational());
  for (int i = 0; i <= 400; ++i) {
    const ZILKPoint3D p = def.eval(4.0 * i / 400.0);
    EXPECT_NEAR(p.Distance(kCentre), 1.0, 1e-14);
    EXPECT_NEAR(p.z(), 3.0, 1e-14);
  }
}

TEST(EllipseBSpline, QuarterArcsOfAPartialEllipseStayOnIt) {
  // 250 degrees of the ellipse: three arcs; every point satisfies (y/3)^2 + z^2 = 1.
  ZILKEllipse3D e(ZILKEllipseDef3D({0, 0, 0}, {0, 3, 0}, {0, 0, 1}), Gk_Domain(0.3, 0.3 + 4.3633));
  const ZILKBSplineDef3D def = e.bspline();
  ASSERT_TRUE(def.isValid());
  // Arcs span at most 90 degrees, so 250 degrees needs three. Their four boundaries are the
  // distinct knots, counted without multiplicity.
  EXPECT_EQ(def.knots().numKnots(), 4);
  for (int i = 0; i <= 300; ++i) {
    const ZILKPoint3D p = def.eval(def.domain().locate(i / 300.0));
    EXPECT_NEAR((p.y() / 3) * (p.y() / 3) + p.z() * p.z(), 1.0, 1e-13);
  }
}

TEST(CurveDerivatives, HigherOrdersOfCubicAndEllipse) {
  // The cubic's third derivative is constant per span; its second by finite differences.
  ZILKBSCurve3D cubic(Cubic());
  ZILKCurveDerivatives3D d(4), dp(4), dm(4);
  // Both t - h and t + h must stay in the same span as t, because the third derivative may jump at
  // a knot and the difference would then mix two pieces.
  const double t = 1.4, h = 1e-5;
  cubic.eval(t, &d);
  cubic.eval(t + h, &dp);
  cubic.eval(t - h, &dm);
  // Central difference of the next lower derivative: 0.5 / h is 1 / (2h), here 50000.
  EXPECT_LT(d[2].Distance((dp[1] - dm[1]) * (0.5 / h)), 1e-5);
  EXPECT_LT(d[3].Distance((dp[2] - dm[2]) * (0.5 / h)), 1e-4);
  // The ellipse's fourth derivative equals the position minus the centre.
  ZILKEllipse3D e(ZILKEllipseDef3D(kCentre, {0, 3, 0}, {0, 0, 1}));
  ZILKCurveDerivatives3D de(5);
  const ZILKPoint3D p = e.eval(0.7, &de);
  EXPECT_LT(de[4].Distance(p - kCentre), 1e-14);
  // Two differentiations negate both the cosine and the sine, so the second derivative points from
  // the curve back to the centre.
  EXPECT_LT(de[2].Distance(kCentre - p), 1e-14);
}

TEST(CurveLength, MatchesClosedForms) {
  EXPECT_NEAR(Circle()->length(Circle()->getDomain()), 4 * M_PI, 1e-10);
  EXPECT_NEAR(Line()->length(Gk_Domain(-1, 2)), 9.0, 1e-14);
  ZILKBSCurve3D circle(RationalCircle());
  EXPECT_NEAR(circle.length(circle.getDomain()), 2 * M_PI, 1e-8);
}

TEST(CurveBox, EllipseBoxIsTight) {
  ZILKBox3D box;
  // The quarter from 0 to pi/2 runs from (3, 2, 3) to (1, 4, 3), and its box has those points as
  // opposite corners. A box of the full circle would start at (-1, 0, 3).
  ASSERT_TRUE(Circle()->GetBoundingBox(Gk_Domain(0, M_PI / 2), box).IsSuccess());
  EXPECT_LT(box.low().Distance(ZILKPoint3D(1, 2, 3)), 1e-14);
  EXPECT_LT(box.high().Distance(ZILKPoint3D(3, 4, 3)), 1e-14);
}

TEST(CurveBox, UnboundedDomainIsRefused) {
  ZILKBox3D box;
  EXPECT_EQ(Line()->GetBoundingBox(Gk_Domain(-1e30, 1), box).Code(), zilk_result::kInvalidValue);
  // A refused request leaves the box empty, so no partial result reaches the caller.
  EXPECT_TRUE(box.isEmpty());
}

TEST(CurveInvert, FindsTheNearestParameter) {
  ZILKBSCurve3D cubic(Cubic());
  for (double t : {0.0, 0.4, 1.0, 1.7, 2.9, 3.0}) {
    EXPECT_NEAR(cubic.invert(cubic.eval(t)), t, 1e-9);
  }
  // The ellipse answers inside its domain even past the half turn.
  ZILKEllipse3D e(ZILKEllipseDef3D(kCentre, {0, 3, 0}, {0, 0, 1}));
  // 5.0 lies past pi, where a plain arctangent would give 5 - 2 pi, about -1.283. The answer has
  // to be moved by a full turn into the domain.
  EXPECT_NEAR(e.invert(e.eval(5.0)), 5.0, 1e-12);
  // The offset has length 3e-9, since (2, 2, 1) has length 3, and so falls within the 1e-8
  // tolerance. Being normal to the line, it leaves the nearest parameter at 0.5.
  ZILKPoint3D off = Line()->eval(0.5) + ZILKPoint3D(2, 2, 1) * 1e-9;  // (2,2,1) is normal to it
  EXPECT_TRUE(Line()->snapToPoint(off, 1e-8));
  // snapToPoint also moves the point it was given onto the curve, which is why off itself is
  // measured again.
  EXPECT_LT(off.Distance(Line()->eval(0.5)), 1e-15);
}

TEST(IntersectionCurve, HermiteThroughSamplesAndExactBSpline) {
  // Samples of the unit helix-like curve (cos t, sin t, t) with exact tangents.
  ZILKICurveDef3D def;
  for (int i = 0; i <= 6; ++i) {
    const double t = 0.25 * i;
    // The tangent is the derivative with respect to t, of length sqrt(2), and is not normalised.
    // Scaling it to unit length would change the curve between samples and the derivative checked
    // below.
    def.append(ZILKHeptaVector(t, {std::cos(t), std::sin(t), t}, {-std::sin(t), std::cos(t), 1}));
  }
  ZILKICurve3D curve(def);
  ASSERT_TRUE(curve.isDefined());
  EXPECT_EQ(curve.GetZILKCurveType(), ZILKCurveType::kIntersection);
  ZILKCurveDerivatives3D d(2);
  for (int i = 0; i <= 6; ++i) {
    const double t = 0.25 * i;
    EXPECT_LT(curve.eval(t, &d).Distance(def.sample(i).point()), 1e-15);
    EXPECT_LT(d[1].Distance(def.sample(i).tangent()), 1e-13);
  }
  // Between samples the cubic Hermite of a smooth curve is close to it (h = 0.25: h^4 / 384).
  EXPECT_LT(curve.eval(0.6).Distance(ZILKPoint3D(std::cos(0.6), std::sin(0.6), 0.6)), 2e-5);
  const ZILKBSplineDef3D bs = curve.bspline();
  ASSERT_TRUE(bs.isValid());
  for (int i = 0; i <= 60; ++i) {
    const double t = 1.5 * i / 60;
    // Compared at the same t, unlike the ellipse's form: a piecewise cubic is an exact B-spline in
    // its own parameter.
    EXPECT_LT(bs.eval(t).Distance(curve.eval(t)), 1e-14);
  }
}

TEST(MappedCurve, EvaluatesTheBaseThroughItsMap) {
  // Curve parameter t = -2 s + 1 over the cubic's s in [0, 3]: domain [-5, 1].
  ZILKBaseCurve3DHandle base = new ZILKBSCurve3D(Cubic());
  ZILKCurve3DHandle curve = ZILKCurve3D::Create(base, Gk_LinMap(-2, 1));
  ASSERT_TRUE(curve.IsValid());
  // The negative scale swaps the ends: s = 3 gives the low end -5 and s = 0 gives the high end 1.
  EXPECT_NEAR(curve->getDomain().low(), -5, 1e-15);
  EXPECT_NEAR(curve->getDomain().high(), 1, 1e-15);
  ZILKCurveDerivatives3D dc(3), db(3);
  // t = -2 corresponds to s = (-2 - 1) / -2 = 1.5. By the chain rule ds/dt = -0.5, so the first
  // derivative is scaled by -0.5 and the second by 0.25.
  curve->eval(-2.0, &dc);
  base->eval(1.5, &db);
  EXPECT_LT(dc[0].Distance(db[0]), 1e-15);
  EXPECT_LT(dc[1].Distance(db[1] * -0.5), 1e-14);
  EXPECT_LT(dc[2].Distance(db[2] * 0.25), 1e-14);
  EXPECT_NEAR(curve->invert(db[0]), -2.0, 1e-9);
  // Its B-spline form is in the curve's parameter.
  const ZILKBSplineDef3D def = curve->bspline();
  EXPECT_LT(def.eval(-2.0).Distance(db[0]), 1e-13);
  // Length does not depend on the map: the domain is twice as long, 6 against 3, while the speed
  // is halved.
  EXPECT_NEAR(curve->length(curve->getDomain()), base->length(base->getDomain()), 1e-12);
}

TEST(MappedCurve, RefusesEmptyBaseAndZeroScale) {
  EXPECT_FALSE(ZILKCurve3D::Create(ZILKBaseCurve3DHandle()).IsValid());
  // With scale 0 every base parameter maps to 1, so there is no way back from curve to base
  // parameter.
  EXPECT_FALSE(ZILKCurve3D::Create(Line(), Gk_LinMap(0, 1)).IsValid());
}

TEST(MappedCurve, CopyIsDeepAndHasItsOwnIdentifier) {
  ZILKCurve3DHandle a = ZILKCurve3D::Create(Circle(), Gk_LinMap(2, 0));
  ZILKCurve3DHandle b = a->Copy();
  ASSERT_TRUE(b.IsValid());
  EXPECT_NE(a->getBase().get(), b->getBase().get());
  EXPECT_NE(a->GetPersistentIdentifier(), b->GetPersistentIdentifier());
  EXPECT_NE(a->getBase()->GetPersistentIdentifier(), b->getBase()->GetPersistentIdentifier());
  // Moves only the copy's base, by 5 along z. If the two shared a base, a would move from (3, 2,
  // 3) as well.
  b->getBase()->apply(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(0, 0, 5)));
  EXPECT_LT(a->eval(0).Distance(ZILKPoint3D(3, 2, 3)), 1e-15);
  EXPECT_LT(b->eval(0).Distance(ZILKPoint3D(3, 2, 8)), 1e-15);
}

TEST(BaseCurveClone, DefaultCloneIsTheExactBSpline) {
  // A base curve that only evaluates gets a B-spline clone from its B-spline form.
  ZILKBaseCurve3DHandle circle = Circle();
  // The qualified call skips virtual dispatch and runs the base class's clone on an ellipse, whose
  // own override would otherwise be chosen if it has one.
  ZILKBaseCurve3DHandle copy =
      static_cast<ZILKBaseCurve3D*>(circle.get())->ZILKBaseCurve3D::clone();
  ASSERT_TRUE(copy.IsValid());
  EXPECT_EQ(copy->GetZILKCurveType(), ZILKCurveType::kBSpline);
  for (int i = 0; i <= 20; ++i) {
    const ZILKPoint3D p = copy->eval(copy->getDomain().locate(i / 20.0));
    EXPECT_NEAR(p.Distance(kCentre), 2.0, 1e-13);
  }
}

}  // namespace

namespace {

TEST(CurveBox, BSplineBoxIsTheBoxOfItsBezierPieces) {
  // The rational circle's quarter arcs have their polygons' corners on the circle's box.
  ZILKBSCurve3D circle(RationalCircle());
  ZILKBox3D box;
  ASSERT_TRUE(circle.GetBoundingBox(circle.getDomain(), box).IsSuccess());
  EXPECT_LT(box.low().Distance(ZILKPoint3D(0, 1, 3)), 1e-14);
  EXPECT_LT(box.high().Distance(ZILKPoint3D(2, 3, 3)), 1e-14);
  // A piece of the cubic gets a box no larger than the whole polygon's.
  ZILKBSCurve3D cubic(Cubic());
  ASSERT_TRUE(cubic.GetBoundingBox(Gk_Domain(1.2, 1.8), box).IsSuccess());
  const ZILKBox3D all = Cubic().polygonBox();
  // A piece's control points lie in the convex hull of the original ones, so its box fits inside
  // the box of the whole polygon. The diagonal check below rules out simply returning that larger
  // box.
  EXPECT_TRUE(all.isContained(box));
  EXPECT_LT(box.diagonal().Length(), 0.5 * all.diagonal().Length());
  // The samples run from 1.2 to 1.2 + 0.6 = 1.8, exactly the requested piece; the box owes nothing
  // to the rest of the cubic.
  for (int i = 0; i <= 60; ++i) EXPECT_TRUE(box.contains(cubic.eval(1.2 + 0.01 * i), 1e-12));
}

}  // namespace
