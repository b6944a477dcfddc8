// Pcurve translation: toolkit 2D lines and B-splines in a toolkit surface's parameters become
// kernel curves that agree with them, point for point, in the kernel surface's parameters.
#include "geom/ps_pcurvetranslator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "connector_fixture.h"
#include "geom_test_support.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurves2d.h"
#include "zilktest/numbers.h"

namespace {

using zilktest::kAgreement;

// Maps from kernel surface parameters to toolkit surface parameters.
Gk_BiLinMap Identity() {
  return Gk_BiLinMap();
}
// Toolkit (1, 2) goes back to kernel (0, 10): u = (1 - 1) / 2, v = (2 + 3) / 0.5. The two
// directions scale differently, so a curve's length changes along with its place.
Gk_BiLinMap Scaled() {  // u' = 2 u + 1, v' = 0.5 v - 3
  return Gk_BiLinMap(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(0.0, 0.5, -3.0));
}
// Going back, u = 4 - v' and v = u', so toolkit (1, 2) becomes kernel (2, 1). Mixing up the
// coordinates, or the map with its inverse, shows here but not under the identity.
Gk_BiLinMap Swapped() {  // u' = v, v' = -u + 4: the parameter plane turned over
  return Gk_BiLinMap(Gk_LinMapExt(0.0, 1.0, 0.0), Gk_LinMapExt(-1.0, 0.0, 4.0));
}

struct MapCase {
  // Labels failures, but LinesBecomeUnitSpeedKernelLinesOverAScaledDomain also compares it with
  // "identity" to pick the case whose domain it checks. Renaming that entry would silently drop
  // the check.
  const char* name;
  Gk_BiLinMap surfaceMap;
  Gk_LinMap curveMap;  // from the definition's parameter to the curve's
};

const MapCase kMaps[] = {
    {"identity", Identity(), Gk_LinMap()},
    {"scaled surface", Scaled(), Gk_LinMap()},
    {"swapped surface, shifted curve", Swapped(), Gk_LinMap(1.0, 2.5)},
    {"scaled curve", Scaled(), Gk_LinMap(4.0, -1.0)},
};

class PCurveTranslator : public ConnectorSession {
 protected:
  void TearDown() override {
    // The curves are deleted while the session is still up. Each delete must succeed, so a tag
    // listed here must still be alive and have no other owner.
    for (int tag : made_) EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    ConnectorSession::TearDown();
  }
  // Tags of kernel curves that a test has to delete itself. A curve handed out through
  // GetResultCurve() must stay off this list, because its handle deletes it.
  std::vector<int> made_;
};

// The kernel curve at s agrees with the toolkit curve at t, taken into kernel parameters.
void ExpectAgreement(int kernelCurve, const Gk_Domain& kernelDomain, const ZILKCurve2D& curve,
                     const Gk_Domain& curveDomain, const Gk_BiLinMap& surfaceMap) {
  // Seventeen samples, both ends included. Equal fractions of the two domains must give the same
  // point, so the domains may differ in length but must run the same way and correspond linearly.
  for (int i = 0; i <= 16; ++i) {
    const double f = i / 16.0;
    const ZILKMILVector p = geom_test::Eval(kernelCurve, kernelDomain.locate(f));
    // surfaceMap leads from kernel to toolkit parameters, so the toolkit point has to go through
    // its inverse.
    const ZILKPoint2D q = surfaceMap.invert(curve.eval(curveDomain.locate(f)));
    EXPECT_LT(ZILKPoint2D(p.x, p.y).Distance(q), kAgreement) << "at fraction " << f;
    EXPECT_EQ(p.z, 0.0);
  }
}

TEST_F(PCurveTranslator, LinesBecomeUnitSpeedKernelLinesOverAScaledDomain) {
  for (const MapCase& m : kMaps) {
    SCOPED_TRACE(m.name);
    // A line whose direction has length 3.
    const ZILKBaseCurve2DHandle line(new ZILKLine2D(
        ZILKLineDef2D(ZILKPoint2D(1.0, 2.0), ZILKPoint2D(3.0, 0.0)), Gk_Domain(-10.0, 10.0)));
    const ZILKCurve2DHandle curve = ZILKCurve2D::Create(line, m.curveMap);
    ASSERT_TRUE(curve);
    // The part of the toolkit curve to translate, in the curve's own parameter after curveMap.
    const Gk_Domain coedgeDomain(0.0, 1.0);
    Ps_PCurveTranslator translator(coedgeDomain, m.surfaceMap, Gk_SurfApproxInfoHandle());
    curve->traverse(&translator);
    const int kernelLine = translator.GetCurveTag();
    // A tag of 0 means that no curve was made. Stopping here also keeps 0 out of made_, where its
    // delete would be attempted.
    ASSERT_NE(kernelLine, 0);
    made_.push_back(kernelLine);
    ZILKMILLineDef def;
    ASSERT_EQ(ZILKMILGetLine(kernelLine, &def), zilkmil::kResultOk);
    EXPECT_NEAR(std::hypot(def.direction.x, def.direction.y), 1.0, 1e-12);
    EXPECT_EQ(def.location.z, 0.0);
    const Gk_Domain& kernelDomain = translator.getDomain();
    // Over [0, 1] the toolkit line covers a length of 3, and a unit-speed line needs a domain of
    // length 3 for that. With "scaled surface" the ends (1, 2) and (4, 2) become (0, 10) and (1.5,
    // 10), so the length would be 1.5.
    if (std::string(m.name) == "identity") {
      EXPECT_NEAR(kernelDomain.low(), 0.0, 1e-12);
      EXPECT_NEAR(kernelDomain.high(), 3.0, 1e-12);
    }
    ExpectAgreement(kernelLine, kernelDomain, *curve, coedgeDomain, m.surfaceMap);
  }
}

TEST_F(PCurveTranslator, BSplinesAgreeWithTheToolkitCurve) {
  // A cubic with six poles, and a quadratic whose middle weight is sqrt(0.5), as in a quarter
  // circle. The second fails if the weights are lost while the poles are mapped.
  const ZILKBSplineDef2D defs[] = {
      geom_test::Spline2D(3, {{0, 0}, {1, 2}, {2, -1}, {3, 1}, {4, 0}, {5, 2}}, 0.0, 3.0),
      geom_test::Spline2D(2, {{1, 0, 1}, {1, 1, std::sqrt(0.5)}, {0, 1, 1}}, 0.0, 1.0),
  };
  for (const ZILKBSplineDef2D& def : defs) {
    for (const MapCase& m : kMaps) {
      SCOPED_TRACE(std::string(m.name) + (def.isRational() ? ", rational" : ", polynomial"));
      const ZILKBaseCurve2DHandle base(new ZILKBSCurve2D(def));
      const ZILKCurve2DHandle curve = ZILKCurve2D::Create(base, m.curveMap);
      ASSERT_TRUE(curve);
      const Gk_Domain domain = curve->getDomain();
      Ps_PCurveTranslator translator(domain, m.surfaceMap, Gk_SurfApproxInfoHandle());
      curve->traverse(&translator);
      const int kernelCurve = translator.GetCurveTag();
      ASSERT_NE(kernelCurve, 0);
      made_.push_back(kernelCurve);
      // Unlike a line, a B-spline keeps its parameter: only the poles move. That is why the same
      // domain serves both curves in ExpectAgreement below.
      EXPECT_TRUE(translator.getDomain().isSame(domain, 1e-12)) << "the domain is not changed";
      ZILKMILDomain kernelDomain;
      ASSERT_EQ(ZILKMILGetCurveDomain(kernelCurve, &kernelDomain), zilkmil::kResultOk);
      EXPECT_NEAR(kernelDomain.low, domain.low(), 1e-12);
      EXPECT_NEAR(kernelDomain.high, domain.high(), 1e-12);
      ExpectAgreement(kernelCurve, domain, *curve, domain, m.surfaceMap);
    }
  }
}

TEST_F(PCurveTranslator, ApproximationInfoAdjustsControlPointsOnlyWhenAsked) {
  const ZILKBSplineDef2D def = geom_test::Spline2D(2, {{0, 0}, {1, 2}, {2, 0}, {3, 1}});
  // The adjustment applies in toolkit parameters, before the inverse surface map. Toolkit (0, 0)
  // becomes (0.25, 0) and then kernel (-0.375, 6); unadjusted it is (-0.5, 6). The opposite order
  // would give (-0.25, 12).
  const Gk_BiLinMap adjustment(Gk_LinMapExt(1.0, 0.0, 0.25), Gk_LinMapExt(0.0, 2.0, 0.0));
  struct Case {
    const char* name;
    Gk_SurfApproxInfoHandle info;
    bool adjusted;
  } cases[] = {
      {"no record", Gk_SurfApproxInfoHandle(), false},
      {"mapped only",
       Gk_SurfApproxInfoHandle(
           new Gk_SurfApproxInfo(adjustment, 1e-6, Gk_SurfApproxInfo::kPCurvesMapped)),
       false},
      {"adjusted",
       Gk_SurfApproxInfoHandle(
           new Gk_SurfApproxInfo(adjustment, 1e-6, Gk_SurfApproxInfo::kPCurvesAdjusted)),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_PCurveTranslator translator(def.domain(), Scaled(), c.info);
    ZILKBSCurve2D(def).traverse(&translator);
    ASSERT_NE(translator.GetCurveTag(), 0);
    made_.push_back(translator.GetCurveTag());
    // The kernel curve is evaluated at the same t as the definition, which relies on the
    // translation leaving the domain unchanged.
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
      ZILKPoint2D expected = def.eval(t);
      if (c.adjusted)
        expected = adjustment.apply(expected);  // affine: the curve moves as its poles
      expected = Scaled().invert(expected);
      const ZILKMILVector p = geom_test::Eval(translator.GetCurveTag(), t);
      EXPECT_LT(ZILKPoint2D(p.x, p.y).Distance(expected), kAgreement);
    }
  }
}

TEST_F(PCurveTranslator, EllipsesAreNotTranslated) {
  Ps_PCurveTranslator translator(Gk_Domain(0.0, 1.0), Identity(), Gk_SurfApproxInfoHandle());
  const ZILKEllipse2D ellipse(
      ZILKEllipseDef2D(ZILKPoint2D(0, 0), ZILKPoint2D(2, 0), ZILKPoint2D(0, 1)));
  // The counter is shared and keeps running, so the test compares the difference rather than an
  // absolute count.
  const long raised = Gk_ErrMgr::raiseCount();
  EXPECT_THROW(ellipse.traverse(&translator), Gk_Exception);
  EXPECT_EQ(Gk_ErrMgr::raiseCount(), raised + 1);
  // The refusal leaves the translator as it started, with no kernel curve to delete.
  EXPECT_EQ(translator.GetCurveTag(), 0);
}

TEST_F(PCurveTranslator, TheResultCurveOwnsTheKernelCurve) {
  Ps_PCurveTranslator translator(Gk_Domain(0.0, 1.0), Identity(), Gk_SurfApproxInfoHandle());
  EXPECT_FALSE(translator.GetResultCurve()) << "nothing made yet";
  ZILKBSCurve2D(geom_test::Spline2D(1, {{0, 0}, {1, 1}})).traverse(&translator);
  // Not added to made_: the handle taken below deletes this curve, and a second delete in TearDown
  // would fail.
  const int tag = translator.GetCurveTag();
  ASSERT_NE(tag, 0);
  {
    // The inner block ends the handle's life before the entity is looked up. The translator is
    // still in scope then, so it is the handle's release that deletes the curve.
    const ZILKBaseCurve2DHandle result = translator.GetResultCurve();
    ASSERT_TRUE(result);
    EXPECT_LT(result->eval(0.5).Distance(ZILKPoint2D(0.5, 0.5)), 1e-12);
  }
  // Starts at 1 so that a call that writes nothing cannot pass for a deleted curve.
  ZILKMILLogical alive = 1;
  EXPECT_EQ(ZILKMILIsEntity(tag, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 0);
}

// IsPeriodicPolygon is static and works on the points alone, so no kernel session is set up.
TEST(PCurveTranslatorPolygon, ClosureAndWrapWithinTheTolerance) {
  auto polygon = [](std::vector<std::vector<double>> points) {
    ZILKPolygonWeight2D p(static_cast<int>(points.size()));
    for (int i = 0; i < p.size(); ++i)
      p[i] = ZILKWeightPoint2D(ZILKPoint2D(points[i][0], points[i][1]), 1.0, true);
    return p;
  };
  // Either condition is enough: the first and last points meet, or the last `degree` points repeat
  // the first ones. "cubic wraps" has ends (0, 0) and (2, 1e-9), far apart, but its last three
  // points match its first three. In the final case (0, 0.5) against (0, 0) breaks the wrap. The
  // gaps of 1e-9 and 2e-8 bracket the tolerance.
  struct Case {
    const char* name;
    ZILKPolygonWeight2D points;
    int degree;
    bool periodic;
  } cases[] = {
      {"ends coincide", polygon({{0, 0}, {1, 1}, {2, 0}, {0, 1e-9}}), 2, true},
      {"ends 2e-8 apart", polygon({{0, 0}, {1, 1}, {2, 0}, {0, 2e-8}}), 1, false},
      {"cubic wraps", polygon({{0, 0}, {1, 1}, {2, 0}, {1, -1}, {0, 0}, {1, 1}, {2, 1e-9}}), 3,
       true},
      {"cubic neither wraps nor closes",
       polygon({{0, 0}, {1, 1}, {2, 0}, {1, -1}, {0, 0.5}, {1, 1}, {2, 0}}), 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ps_PCurveTranslator::IsPeriodicPolygon(c.points, c.degree), c.periodic);
  }
}

}  // namespace
