// B-spline curve creation and its repairs, each on a definition that needs it: the repaired
// kernel curve passes the kernel's geometry check and stays on the input.
#include <gtest/gtest.h>

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "geom/ps_curvetranslator.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkbsplineutil.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_output_stream.h"

namespace {

using namespace curve_test;

class CurveRepair : public ConnectorSession {};

int Translate(const ZILKBSplineDef3D& def, bool knotRemoval = false,
              const ZILKMorph3D& morph = ZILKMorph3D()) {
  Ps_CurveTranslator translator(morph, def.domain(), knotRemoval);
  translator.doCallback(ZILKBSCurveDef3D(def));
  return translator.GetCurveTag();
}

int ClassOf(int curve) {
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(curve, &cls), zilkmil::kResultOk);
  return cls;
}

// A polyline over uniform knots whose third and fourth points coincide: the kernel rejects the
// collapsed leg as degenerate.
ZILKBSplineDef3D PolylineWithCollapsedLeg() {
  return ZILKBSplineDef3D(
      Knots(1, {0, 1, 2, 3, 4, 5}, {2, 1, 1, 1, 1, 2}),
      Poles({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}, {4, 3, 1}, {5, 0, 0}}));
}

TEST_F(CurveRepair, RejectedPolylineKeepsItsCornersNotOneStraightLine) {
  const ZILKBSplineDef3D polyline = PolylineWithCollapsedLeg();
  // Without the repair the kernel curve is degenerate.
  const int raw = MakeBSpline(polyline);
  EXPECT_TRUE(HasFault(raw, zilkmil::kFaultGeomDegenerate));
  const int curve = Translate(polyline);
  ASSERT_NE(curve, 0);
  EXPECT_EQ(ClassOf(curve), zilkmil::kClassBSplineCurve) << "never replaced by a line";
  // Its corners are design corners, not faults of the repair: it is no longer degenerate.
  EXPECT_FALSE(HasFault(curve, zilkmil::kFaultGeomDegenerate));
  EXPECT_FALSE(HasFault(curve, zilkmil::kFaultSPCurveInvalid));
  // Every corner and every point of the input lies on the repaired curve.
  EXPECT_LT(DistanceToCurve(polyline, curve, 100), 1e-9);
  for (int i = 0; i < polyline.numPoles(); ++i) {
    const ZILKPoint3D p = polyline.pole(i).GetCoords();
    ZILKMILGeomRangeVectorOpt options;
    int range = 0;
    ZILKMILRangeSingleReport report;
    ASSERT_EQ(
        ZILKMILGeomGetMinDistanceFromVector(curve, V(p[0], p[1], p[2]), &options, &range, &report),
        zilkmil::kResultOk);
    EXPECT_LT(report.distance, 1e-9) << "corner " << i;
  }
}

TEST_F(CurveRepair, RejectedPolylineStaysAsItIsWhenHealingIsOff) {
  OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, true);
  const int curve = Translate(PolylineWithCollapsedLeg());
  ASSERT_NE(curve, 0);
  EXPECT_EQ(ClassOf(curve), zilkmil::kClassBSplineCurve);
  EXPECT_TRUE(HasFault(curve, zilkmil::kFaultGeomDegenerate)) << "nothing repaired";
}

// A quadratic whose middle three control points coincide: one span collapses to a point.
ZILKBSplineDef3D QuadraticWithCoincidentPoints() {
  return ZILKBSplineDef3D(
      Knots(2, {0, 1, 2, 3, 4, 5}, {3, 1, 1, 1, 1, 3}),
      Poles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
}

TEST_F(CurveRepair, CoincidentControlPointsAreMergedOnRequest) {
  const ZILKBSplineDef3D input = QuadraticWithCoincidentPoints();
  {
    const int untouched = Translate(input);
    ASSERT_NE(untouched, 0);
    EXPECT_GT(FaultCount(untouched), 0) << "the fixture needs the repair";
  }
  OptionScope fix(Ps_OptionDoc::FixCurveDegenracy, true);
  const int curve = Translate(input);
  ASSERT_NE(curve, 0);
  EXPECT_EQ(FaultCount(curve), 0);
  EXPECT_LT(DistanceToCurve(input, curve), 1e-9);
  ZILKMILBSplCrvDef record;
  ASSERT_EQ(ZILKMILGetBSplineCurve(curve, &record), zilkmil::kResultOk);
  EXPECT_EQ(record.n_vertices, 5);
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, record);
  // The ends stay where they were.
  const Gk_Domain d = DomainOf(curve);
  EXPECT_LT(At(curve, d.low()).Distance(ZILKPoint3D(0, 0, 0)), 1e-12);
  EXPECT_LT(At(curve, d.high()).Distance(ZILKPoint3D(4, 0, 0)), 1e-12);
}

TEST_F(CurveRepair, CoincidenceToleranceFollowsTheMorphScale) {
  // Under a morph of scale 1000 two points 1e-9 apart in the definition are 1e-6 apart in the
  // kernel: the merge tolerance is 3.5e-10 in the definition, so they are two points.
  ZILKBSplineDef3D def(Knots(1, {0, 1, 2, 3}, {2, 1, 1, 2}),
                       Poles({{0, 0, 0}, {1, 0, 0}, {1, 1e-9, 0}, {2, 1, 0}}));
  OptionScope fix(Ps_OptionDoc::FixCurveDegenracy, true);
  const int curve = Translate(def, false, ZILKMorph3D(1000.0));
  ASSERT_NE(curve, 0);
  ZILKMILBSplCrvDef record;
  ASSERT_EQ(ZILKMILGetBSplineCurve(curve, &record), zilkmil::kResultOk);
  EXPECT_EQ(record.n_vertices, 4);
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, record);
}

TEST_F(CurveRepair, PeriodicDefinitionBecomesAPeriodicKernelCurve) {
  const ZILKBSplineDef3D periodic = PeriodicCubic();
  const int curve = Translate(periodic);
  ASSERT_NE(curve, 0);
  ZILKMILBSplCrvDef record;
  ASSERT_EQ(ZILKMILGetBSplineCurve(curve, &record), zilkmil::kResultOk);
  EXPECT_EQ(record.is_periodic, 1);
  EXPECT_EQ(record.n_vertices, 4);  // each control point once
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, record);
  EXPECT_EQ(FaultCount(curve), 0);
  for (int i = 0; i <= 20; ++i) {
    const double t = periodic.domain().locate(i / 20.0);
    EXPECT_LT(At(curve, t).Distance(periodic.eval(t)), 1e-12) << t;
  }
}

// A clamped cubic that closes with equal end tangents.
ZILKBSplineDef3D ClosedSmoothCubic() {
  return ZILKBSplineDef3D(
      Knots(3, {0, 1, 2, 3, 4}, {4, 1, 1, 1, 4}),
      Poles({{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {0, 3, 1}, {-2, 2, 0}, {-1, 0, 0}, {0, 0, 0}}));
}

TEST_F(CurveRepair, ClosedTangentContinuousCurveIsMadePeriodic) {
  const ZILKBSplineDef3D closed = ClosedSmoothCubic();
  int curve = MakeBSpline(closed);
  ASSERT_TRUE(Ps_CurveTranslator::IsTangentClosed(curve));
  const int before = curve;
  {
    OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, true);
    EXPECT_EQ(Ps_CurveTranslator::SetPeriodicIfClosed(curve), zilkmil::kResultOk);
    EXPECT_EQ(curve, before);
  }
  std::vector<ZILKPoint3D> samples;
  for (int i = 0; i <= 16; ++i) samples.push_back(At(before, 0.25 * i));
  EXPECT_EQ(Ps_CurveTranslator::SetPeriodicIfClosed(curve), zilkmil::kResultOk);
  EXPECT_NE(curve, before) << "re-made with the periodic flag";
  EXPECT_TRUE(Ps_CurveTranslator::CheckCurve(curve));
  for (int i = 0; i <= 16; ++i) EXPECT_LT(At(curve, 0.25 * i).Distance(samples[i]), 1e-12);
  int dead = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(before, &dead), zilkmil::kResultNotAnEntity)
      << "the superseded curve leaves the session";
  int none = 0;
  EXPECT_EQ(Ps_CurveTranslator::SetPeriodicIfClosed(none), zilkmil::kResultFailure);
  // An open curve is left alone.
  int open = MakeBSpline(Cubic());
  const int openBefore = open;
  EXPECT_EQ(Ps_CurveTranslator::SetPeriodicIfClosed(open), zilkmil::kResultOk);
  EXPECT_EQ(open, openBefore);
}

class StreamCapture : public ZILKOutputStream {
 public:
  void Write(const char* data, size_t length) override { text.append(data, length); }
  std::string text;
};

TEST_F(CurveRepair, G1BreaksAreRemovedOrSmoothed) {
  const ZILKBSplineDef3D kinked = CubicWithSlightKink();
  const int raw = MakeBSpline(kinked);
  ASSERT_TRUE(Ps_CurveTranslator::HasG1Discontinuity(raw)) << "the fixture needs the repair";
  for (bool knotRemoval : {true, false}) {
    StreamCapture capture;
    ZILKOutputStream* old = Ps_System::GetStream().GetTarget();
    Ps_System::GetStream().SetTarget(&capture);
    const int curve = Translate(kinked, knotRemoval);
    Ps_System::GetStream().SetTarget(old);
    ASSERT_NE(curve, 0);
    EXPECT_FALSE(Ps_CurveTranslator::HasG1Discontinuity(curve)) << knotRemoval;
    EXPECT_TRUE(Ps_CurveTranslator::CheckCurve(curve)) << knotRemoval;
    // The control points next to the joint turn by half the angle at most: the curve moves
    // by far less than a tenth of its size.
    EXPECT_LT(DistanceToCurve(kinked, curve), 0.05) << knotRemoval;
    if (!knotRemoval) {
      EXPECT_NE(capture.text.find("Curve discontinuity pruned"), std::string::npos);
    }
  }
}

TEST_F(CurveRepair, PolylineCornerStaysAndIsReported) {
  const ZILKBSplineDef3D corner(Knots(1, {0, 1, 2}, {2, 1, 2}),
                                Poles({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  StreamCapture capture;
  ZILKOutputStream* old = Ps_System::GetStream().GetTarget();
  Ps_System::GetStream().SetTarget(&capture);
  const int curve = Translate(corner);
  Ps_System::GetStream().SetTarget(old);
  ASSERT_NE(curve, 0);
  EXPECT_NE(capture.text.find("Curve discontinuous"), std::string::npos);
  EXPECT_LT(DistanceToCurve(corner, curve), 1e-12);
  EXPECT_LT(At(curve, 1.0).Distance(ZILKPoint3D(1, 0, 0)), 1e-12) << "the corner stays";
}

}  // namespace
