// The B-spline utilities keep the geometry they are given: subsets, splits and merges, reversal,
// reparametrisation, maps, knot insertion and removal, degree elevation, G1 repairs and the merge
// of coincident control points.
#include "gk/zilkbsplineutil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zilktest/curve_fixtures.h"

namespace {

using zilktest::Cubic;
using zilktest::Knots;
using zilktest::Poles;
using zilktest::RationalCircle;

// Largest distance between a at t and b at map(t), sampled over a's domain (or sub).
double Deviation(const ZILKBSplineDef& a0, const ZILKBSplineDef& b0, double s = 1, double sh = 0,
                 const Gk_Domain* sub = nullptr) {
  const auto& a = static_cast<const ZILKBSplineDef3D&>(a0);
  const auto& b = static_cast<const ZILKBSplineDef3D&>(b0);
  const Gk_Domain d = sub ? *sub : a.domain();
  double worst = 0;
  for (int i = 0; i <= 300; ++i) {
    const double t = d.locate(i / 300.0);
    worst = std::max(worst, a.eval(t).Distance(b.eval(s * t + sh)));
  }
  return worst;
}

// Largest distance from b's points to the curve a (point-set deviation).
double PointSetDeviation(const ZILKBSplineDef3D& a, const ZILKBSplineDef3D& b) {
  double worst = 0;
  for (int i = 0; i <= 300; ++i) {
    const ZILKPoint3D p = b.eval(b.domain().locate(i / 300.0));
    double best = 1e300;
    for (int j = 0; j <= 6000; ++j)
      best = std::min(best, a.eval(a.domain().locate(j / 6000.0)).Distance(p));
    worst = std::max(worst, best);
  }
  return worst;
}

// A cubic with a C0 joint at parameter 1 whose tangent turns by `degrees` in the xy plane.
ZILKBSplineDef3D Kinked(double degrees) {
  const double a = degrees * M_PI / 180.0;
  const ZILKPoint3D j(3, 0, 0);
  const ZILKPoint3D out(std::cos(a), std::sin(a), 0);
  return ZILKBSplineDef3D(Knots(3, {0, 1, 2}, {4, 3, 4}),
                          Poles({{0, 0, 0},
                                 {1, 0.5, 0},
                                 {2, 0, 0},
                                 j,
                                 j + out,
                                 j + out * 2.0 + ZILKPoint3D(0, 0.3, 0),
                                 j + out * 3.0}));
}

TEST(BSplineSubset, PieceAgreesWithTheCurve) {
  for (const ZILKBSplineDef3D& c : {Cubic(), RationalCircle()}) {
    const Gk_Domain sub(c.domain().locate(0.23), c.domain().locate(0.81));
    const ZILKBSpline3D piece = ZILKBSplineSplitUtilWeight3D(c).subset(sub);
    ASSERT_TRUE(piece.isValid());
    EXPECT_NEAR(piece.domain().low(), sub.low(), 1e-15);
    EXPECT_NEAR(piece.domain().high(), sub.high(), 1e-15);
    EXPECT_LT(Deviation(piece, c), 1e-13);
  }
}

TEST(BSplineSubset, OutsideTheDomainGivesAnEmptySpline) {
  const ZILKBSpline3D piece = ZILKBSplineSplitUtilWeight3D(Cubic()).subset(Gk_Domain(2, 4));
  EXPECT_TRUE(piece.isEmpty());
  ZILKBSpline3D a, b;
  EXPECT_FALSE(ZILKBSplineSplitUtilWeight3D(Cubic()).split(3.0, a, b));
}

TEST(BSplineSplitMerge, MergedHalvesAreTheOriginal) {
  for (const ZILKBSplineDef3D& c : {Cubic(), RationalCircle()}) {
    ZILKBSpline3D a, b;
    ASSERT_TRUE(ZILKBSplineSplitUtilWeight3D(c).split(c.domain().locate(0.43), a, b));
    EXPECT_LT(Deviation(a, c), 1e-13);
    EXPECT_LT(Deviation(b, c), 1e-13);
    const ZILKBSpline3D m = ZILKBSplineMergeUtil3D(a, b).merge(false, Gk_Def::FuzzPos);
    ASSERT_TRUE(m.isValid());
    EXPECT_LT(Deviation(m, c), 1e-13);
    EXPECT_LT(Deviation(c, m), 1e-13);
    // Asking for the joint knot to go takes it out where the curve allows.
    const ZILKBSpline3D r = ZILKBSplineMergeUtil3D(a, b).merge(true, Gk_Def::FuzzPos);
    EXPECT_LT(r.knots().totalKnots(), m.knots().totalKnots());
    EXPECT_LT(Deviation(r, c), Gk_Def::FuzzPos);
  }
}

TEST(BSplineMerge, DifferentDegreesAndShiftedParameters) {
  // A straight quadratic from (0,0,0) to (2,0,0) on [5, 7], then the cubic moved to start there.
  ZILKBSplineDef3D line(Knots(2, {5, 7}, {3, 3}), Poles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  ZILKBSplineDef3D cubic = Cubic();
  cubic.transform(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(2, 0, 0)));
  const ZILKBSpline3D m = ZILKBSplineMergeUtil3D(line, cubic).merge(false, Gk_Def::FuzzPos);
  ASSERT_TRUE(m.isValid());
  EXPECT_EQ(m.degree(), 3);
  EXPECT_NEAR(m.domain().low(), 5, 1e-15);
  EXPECT_NEAR(m.domain().high(), 10, 1e-14);
  EXPECT_LT(Deviation(line, m), 1e-13);
  EXPECT_LT(Deviation(cubic, m, 1, 7), 1e-13);
}

TEST(BSplineMerge, EndsApartGiveAnEmptySpline) {
  ZILKBSplineDef3D far = Cubic();
  far.transform(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(6, 0, 1e-6)));
  EXPECT_TRUE(ZILKBSplineMergeUtil3D(Cubic(), far).merge(false, 1e-7).isEmpty());
  EXPECT_TRUE(ZILKBSplineMergeUtil3D(Cubic(), far).merge(false, 1e-5).isValid());
}

TEST(BSplineReverse, SamePointsRunBackwards) {
  for (const ZILKBSplineDef3D& c : {Cubic(), RationalCircle()}) {
    ZILKBSplineDef3D r = c;
    ASSERT_TRUE(r.reverse());
    const double sum = c.domain().low() + c.domain().high();
    EXPECT_LT(Deviation(c, r, -1, sum), 1e-13);
    EXPECT_NEAR(r.domain().low(), c.domain().low(), 1e-15);
  }
}

TEST(BSplineReparametrize, LinearOntoTheTarget) {
  ZILKBSplineDef3D r = Cubic();
  ASSERT_TRUE(r.reparametrize(Gk_Domain(10, 16)));
  EXPECT_LT(Deviation(Cubic(), r, 2, 10), 1e-13);
  // A reversed target reverses the curve.
  ZILKBSplineDef3D b = Cubic();
  ASSERT_TRUE(b.reparametrize(Gk_Domain(3, 0)));
  EXPECT_LT(Deviation(Cubic(), b, -1, 3), 1e-13);
  EXPECT_FALSE(b.reparametrize(Gk_Domain(1, 1)));
}

TEST(BSplineApply, MapsKnotsAndKeepsThePoints) {
  ZILKBSplineDef3D c = RationalCircle();
  ASSERT_TRUE(c.apply(Gk_LinMap(-0.5, 7)));
  EXPECT_NEAR(c.domain().low(), 5, 1e-15);
  EXPECT_NEAR(c.domain().high(), 7, 1e-15);
  EXPECT_LT(Deviation(RationalCircle(), c, -0.5, 7), 1e-13);
  EXPECT_FALSE(c.apply(Gk_LinMap(0, 1)));
}

TEST(BSplineKnots, InsertedKnotsComeOutAgain) {
  ZILKBSplineDef3D c = Cubic();
  ASSERT_TRUE(c.insertKnot(1.5, 2));
  ASSERT_TRUE(c.insertKnot(2.5));
  EXPECT_EQ(c.numPoles(), 9);
  EXPECT_LT(Deviation(c, Cubic()), 1e-13);
  EXPECT_EQ(c.removeKnots(1e-9), 3);
  EXPECT_EQ(c.numPoles(), 6);
  EXPECT_LT(Deviation(c, Cubic()), 1e-9);
}

TEST(BSplineKnots, RemovalStaysWithinTheTolerance) {
  // The cubic's own knots change the shape when removed: a loose tolerance lets them go, and the
  // curve then stays within it; a tight one keeps them.
  ZILKBSplineDef3D tight = Cubic();
  EXPECT_EQ(tight.removeKnots(1e-6), 0);
  ZILKBSplineDef3D loose = Cubic();
  const int removed = loose.removeKnots(1.0);
  EXPECT_GE(removed, 1);
  EXPECT_LE(Deviation(loose, Cubic()), 1.0);
}

TEST(BSplineElevate, SameCurveOneDegreeUp) {
  for (const ZILKBSplineDef3D& c : {Cubic(), RationalCircle()}) {
    ZILKBSplineDef3D e = c;
    ASSERT_TRUE(e.elevateDegree(1));
    EXPECT_EQ(e.degree(), c.degree() + 1);
    EXPECT_LT(Deviation(c, e), 1e-12);
  }
}

TEST(BSplineG1, SmallKinkIsSmoothedWithinTheStatedBound) {
  const ZILKBSplineDef3D orig = Kinked(3.0);
  ZILKBSplineDef3D def = orig;
  ZILKBSplineDiscUtil3D util(def, 1e-9);
  ASSERT_EQ(util.findG1Breaks().size(), 1u);
  EXPECT_EQ(util.makeG1(), 1);
  EXPECT_TRUE(ZILKBSplineDiscUtil3D(def, 1e-9).findG1Breaks().empty());
  // The joint point stays; the neighbours move by 2 d sin(a / 4) with d their distance to it.
  EXPECT_LT(def.eval(1.0).Distance(orig.eval(1.0)), 1e-15);
  const double a = 3.0 * M_PI / 180.0;
  const double d = std::max(orig.pole(3).GetCoords().Distance(orig.pole(2).GetCoords()),
                            orig.pole(4).GetCoords().Distance(orig.pole(3).GetCoords()));
  const double bound = 2 * d * std::sin(a / 4);
  double moved = 0;
  for (int i = 0; i < def.numPoles(); ++i)
    moved = std::max(moved, def.pole(i).GetCoords().Distance(orig.pole(i).GetCoords()));
  EXPECT_LE(moved, bound + 1e-15);
  EXPECT_LE(Deviation(def, orig), moved + 1e-15);
}

TEST(BSplineG1, DesignCornersAndPolylinesStay) {
  ZILKBSplineDef3D corner = Kinked(30.0);
  EXPECT_EQ(ZILKBSplineDiscUtil3D(corner, 1e-9).makeG1(), 0);
  EXPECT_LT(Deviation(corner, Kinked(30.0)), 1e-15);
  ZILKBSplineDef3D poly(Knots(1, {0, 1, 2}, {2, 1, 2}),
                        Poles({{0, 0, 0}, {1, 0, 0}, {2, 0.01, 0}}));
  EXPECT_EQ(ZILKBSplineDiscUtil3D(poly, 1e-9).findG1Breaks().size(), 1u);
  EXPECT_EQ(ZILKBSplineDiscUtil3D(poly, 1e-9).makeG1(), 0);
}

TEST(BSplineG1, KnotRemovalTakesOutSmoothJointsAndSmoothsTheRest) {
  // A joint at 1.5 (knot of multiplicity 3) whose tangent turns by about 1e-10: a break for a
  // tolerance of 1e-12, and its knot can go while the curve moves by far less than FuzzPos.
  ZILKBSplineDef3D nearlySmooth = Cubic();
  ASSERT_TRUE(nearlySmooth.insertKnot(1.5, 3));
  ZILKPolygonWeight3D poles = nearlySmooth.poles();
  const int joint = 4;  // the pole the curve passes through at 1.5
  ASSERT_LT(nearlySmooth.eval(1.5).Distance(poles[joint].GetCoords()), 1e-14);
  poles[joint + 1] =
      ZILKWeightPoint3D(poles[joint + 1].GetCoords() + ZILKPoint3D(0, 0, 1e-10), 1.0);
  ASSERT_TRUE(nearlySmooth.setPoles(poles).IsSuccess());
  ASSERT_EQ(ZILKBSplineDiscUtil3D(nearlySmooth, 1e-12).findG1Breaks().size(), 1u);
  ZILKBSplineDef3D viaRemoval = nearlySmooth;
  EXPECT_EQ(ZILKBSplineDiscUtil3D(viaRemoval, 1e-12).makeG1KnotRemoval(), 1);
  EXPECT_EQ(viaRemoval.knots().totalKnots(), nearlySmooth.knots().totalKnots() - 1);
  EXPECT_LT(Deviation(viaRemoval, nearlySmooth), Gk_Def::FuzzPos);
  // A real kink cannot be removed within the tolerance and is smoothed instead.
  ZILKBSplineDef3D kinked = Kinked(3.0);
  EXPECT_EQ(ZILKBSplineDiscUtil3D(kinked, 1e-9).makeG1KnotRemoval(), 1);
  EXPECT_TRUE(ZILKBSplineDiscUtil3D(kinked, 1e-9).findG1Breaks().empty());
}

TEST(CoincidentPoles, PolylineKeepsItsPointSet) {
  ZILKBSplineDef3D poly(Knots(1, {0, 1, 2, 3, 4}, {2, 1, 1, 1, 2}),
                        Poles({{0, 0, 0}, {1, 0, 0}, {1, 1e-8, 0}, {1, 1, 0}, {2, 1, 0}}));
  const ZILKBSplineDef3D fixed = Gk_SplineUtil::correctCrvCoincidentVertices(poly, 3.5e-7);
  ASSERT_TRUE(fixed.isValid());
  EXPECT_EQ(fixed.numPoles(), 4);
  EXPECT_LT(PointSetDeviation(poly, fixed), 1e-7);
  EXPECT_LT(PointSetDeviation(fixed, poly), 1e-7);
  EXPECT_LT(fixed.eval(fixed.domain().low()).Distance(poly.eval(0)), 1e-15);
  EXPECT_LT(fixed.eval(fixed.domain().high()).Distance(poly.eval(4)), 1e-15);
}

TEST(CoincidentPoles, CubicLosesTheDuplicateAndKeepsItsEnds) {
  ZILKBSplineDef3D c(Knots(3, {0, 1, 2, 3}, {4, 1, 1, 4}),
                     Poles({{0, 0, 0}, {0, 0, 1e-9}, {2, 3, 1}, {4, 3, 1}, {5, 1, 2}, {6, 0, 0}}));
  const ZILKBSplineDef3D fixed = Gk_SplineUtil::correctCrvCoincidentVertices(c, 3.5e-7);
  ASSERT_TRUE(fixed.isValid());
  EXPECT_EQ(fixed.numPoles(), 5);
  EXPECT_LT(fixed.eval(fixed.domain().low()).Distance(c.eval(0)), 1e-15);
  EXPECT_LT(fixed.eval(fixed.domain().high()).Distance(c.eval(3)), 1e-15);
  // Nothing to merge, or too few points left: the definition comes back as it was.
  EXPECT_EQ(Gk_SplineUtil::correctCrvCoincidentVertices(Cubic(), 3.5e-7).numPoles(), 6);
  ZILKBSplineDef3D tiny(Knots(1, {0, 1}, {2, 2}), Poles({{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(Gk_SplineUtil::correctCrvCoincidentVertices(tiny, 1e-6).numPoles(), 2);
}

TEST(BSplineSetPoles, KeepsTheCountAndRefusesAnother) {
  ZILKBSplineDef3D c = Cubic();
  ZILKPolygonWeight3D moved = c.poles();
  moved[2] = ZILKWeightPoint3D(ZILKPoint3D(2, 3, 5), 2.0);
  ASSERT_TRUE(c.setPoles(moved).IsSuccess());
  EXPECT_TRUE(c.isRational());
  EXPECT_LT(c.eval(1.2).Distance(zilktest::DeBoor(c, 1.2)), 1e-13);
  ZILKPolygonWeight3D shorter = moved;
  shorter.resize(5);
  EXPECT_EQ(c.setPoles(shorter).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(c.numPoles(), 6);
}

TEST(BSplinePeriodic, UnwrappedPeriodicCurveEvaluatesAndReverses) {
  // A periodic cubic over uniform knots: the last three poles repeat the first three.
  const std::vector<ZILKPoint3D> ring = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  std::vector<ZILKPoint3D> pts = ring;
  for (int i = 0; i < 3; ++i) pts.push_back(ring[i]);
  Gk_Partition knots(3);
  for (int i = 0; i <= 10; ++i) ASSERT_TRUE(knots.insert(i));
  ZILKBSplineDef3D p(knots, Poles(pts), true);
  ASSERT_TRUE(p.isValid());
  EXPECT_NEAR(p.domain().low(), 3, 1e-15);
  EXPECT_NEAR(p.domain().high(), 7, 1e-15);
  // Closed and smooth across the seam.
  ZILKCurveDerivatives3D a(3), b(3);
  p.eval(3, &a);
  p.eval(7, &b);
  for (int k = 0; k < 3; ++k) EXPECT_LT(a[k].Distance(b[k]), 1e-13);
  ZILKBSplineDef3D r = p;
  ASSERT_TRUE(r.reverse());
  EXPECT_TRUE(r.isPeriodic());
  EXPECT_LT(Deviation(p, r, -1, 10), 1e-13);
  ZILKBSplineDef3D s = p;
  ASSERT_TRUE(s.subset(Gk_Domain(4, 6.5)));
  EXPECT_FALSE(s.isPeriodic());
  const Gk_Domain sub(4, 6.5);
  EXPECT_LT(Deviation(p, s, 1, 0, &sub), 1e-13);
}

}  // namespace
