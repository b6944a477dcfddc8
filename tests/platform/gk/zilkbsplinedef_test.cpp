// ZILKBSplineDef3D on the B-spline core: periodic definitions evaluated past their domain,
// exact domain ends after a reparametrisation, and evaluation after changes of the definition.
#include "gk/zilkbsplinedef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gk/zilkaffine.h"
#include "gk/zilkmorph3d.h"
#include "zilktest/curve_fixtures.h"

namespace {

using zilktest::Knots;

ZILKPolygonWeight3D Poles(int n, int distinct) {
  ZILKPolygonWeight3D poles(n);
  for (int i = 0; i < n; ++i) {
    const int s = i % distinct;
    poles[i] = ZILKWeightPoint3D(ZILKPoint3D(std::cos(0.7 * s), std::sin(1.3 * s), 0.2 * s),
                                 0.8 + 0.3 * std::fabs(std::sin(2.1 * s)), true);
  }
  return poles;
}

// A periodic definition is the same curve a whole period on either side: positions and
// derivatives past the domain are those of the wrapped parameter, as for periodic nets.
TEST(BSplineDefCore, PeriodicDefinitionWrapsParametersPastItsDomain) {
  // Uniform rational cubic held unwrapped: 6 distinct poles, the last 3 repeating the first 3.
  std::vector<double> flat;
  for (int i = 0; i <= 12; ++i) flat.push_back(i);
  const ZILKBSplineDef3D def(Knots(3, flat), Poles(9, 6), true);
  ASSERT_TRUE(def.isValid());
  const Gk_Domain d = def.domain();
  const double period = d.length();
  for (double t : {d.low() + 0.3, d.low() + 2.71, d.high() - 0.05}) {
    ZILKCurveDerivatives3D want(3);
    def.eval(t, &want);
    for (double shift : {period, -period, 3 * period}) {
      ZILKCurveDerivatives3D got(3);
      def.eval(t + shift, &got);
      for (int k = 0; k < 3; ++k)
        EXPECT_LT(got[k].Distance(want[k]), 1e-12 * (1.0 + want[k].Length()))
            << "t = " << t << ", shift " << shift << ", derivative " << k;
    }
  }
}

// The domain after reparametrize is the target to the last bit, also where the affine map
// of the knots would round (an unclamped curve whose domain starts at an interior knot).
TEST(BSplineDefCore, ReparametrizeLandsExactlyOnTheTarget) {
  const std::vector<double> flat = {0.0, 0.5, 1.5, 2.0, 3.0, 4.0, 5.0, 6.5, 7.0, 9.0, 9.5};
  const ZILKBSplineDef3D def(Knots(3, flat), Poles(7, 7));
  ASSERT_TRUE(def.isValid());
  for (const Gk_Domain& target : {Gk_Domain(-2.0, 5.0), Gk_Domain(0.1, 0.7), Gk_Domain(3.3, 1.1)}) {
    ZILKBSplineDef3D r = def;
    ASSERT_TRUE(r.reparametrize(target));
    const double lo = std::fmin(target.low(), target.high());
    const double hi = std::fmax(target.low(), target.high());
    EXPECT_EQ(r.domain().low(), lo);
    EXPECT_EQ(r.domain().high(), hi);
    // The same curve on the mapped parameters.
    const Gk_Domain from = def.domain();
    for (int i = 0; i <= 10; ++i) {
      const double u = from.locate(i / 10.0);
      const double s = target.low() + (u - from.low()) * target.length() / from.length();
      EXPECT_LT(r.eval(s).Distance(def.eval(u)), 1e-12) << "u = " << u;
    }
  }
}

// Reversal keeps the domain of an unclamped definition and mirrors the parameter in it.
TEST(BSplineDefCore, ReverseOfAnUnclampedDefinitionKeepsItsDomain) {
  const std::vector<double> flat = {0.0, 0.5, 1.5, 2.0, 3.0, 4.0, 5.0, 6.5, 7.0, 9.0, 9.5};
  const ZILKBSplineDef3D def(Knots(3, flat), Poles(7, 7));
  ZILKBSplineDef3D r = def;
  ASSERT_TRUE(r.reverse());
  EXPECT_EQ(r.domain().low(), def.domain().low());
  EXPECT_EQ(r.domain().high(), def.domain().high());
  const double sum = def.domain().low() + def.domain().high();
  for (int i = 0; i <= 10; ++i) {
    const double u = def.domain().locate(i / 10.0);
    EXPECT_LT(r.eval(sum - u).Distance(def.eval(u)), 1e-12) << "u = " << u;
  }
}

}  // namespace

namespace {

double Gap(const ZILKCurveDerivatives3D& a, const ZILKCurveDerivatives3D& b) {
  double worst = 0.0;
  for (int k = 0; k < a.size(); ++k) worst = std::fmax(worst, a[k].Distance(b[k]));
  return worst;
}

}  // namespace

// Evaluation reads only the span of its parameter, yet follows every change of the definition:
// a fault in a pole of another span still leaves the curve without values, and new poles, a
// transformation or an inserted knot are seen at once, also by copies.
TEST(BSplineDefCore, EvaluationFollowsEveryChangeOfTheDefinition) {
  const std::vector<double> flat = {0.0, 0.5, 1.5, 2.0, 3.0, 4.0, 5.0, 6.5, 7.0, 9.0, 9.5};
  const ZILKPolygonWeight3D good = Poles(7, 7);
  ZILKBSplineDef3D def(Knots(3, flat), good);
  const double t = 4.7;  // the last span: pole 0 is not among its poles
  ZILKCurveDerivatives3D want(3);
  def.eval(t, &want);

  ZILKPolygonWeight3D bad = good;
  bad[0] = ZILKWeightPoint3D(ZILKPoint3D(std::nan(""), 0.0, 0.0), 1.0, true);
  ASSERT_TRUE(def.setPoles(bad).IsSuccess());
  EXPECT_FALSE(def.isValid());
  ZILKCurveDerivatives3D got(3);
  def.eval(t, &got);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k].Length(), 0.0) << "derivative " << k;

  ASSERT_TRUE(def.setPoles(good).IsSuccess());
  def.eval(t, &got);
  EXPECT_EQ(Gap(got, want), 0.0);

  def.transform(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(2, 0, 0)));
  const ZILKBSplineDef3D moved = def;
  moved.eval(t, &got);
  EXPECT_LT(got[0].Distance(want[0] + ZILKPoint3D(2, 0, 0)), 1e-12);
  EXPECT_LT(got[1].Distance(want[1]), 1e-12);

  ASSERT_TRUE(def.insertKnot(t, 2));
  ZILKCurveDerivatives3D after(3);
  def.eval(t, &after);
  EXPECT_LT(Gap(after, got), 1e-10);
}
