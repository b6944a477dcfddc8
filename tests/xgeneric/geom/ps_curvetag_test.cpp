// The curve tag over real kernel curves: kinds, definitions, evaluation, B-spline forms.
#include "geom/ps_curvetag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "gk/gk_errmgr.h"

namespace {

using namespace curve_test;

// Wraps kernel curves in tags and checks what the tags report against direct kernel calls or
// values worked out by hand. The tests go from kinds and definitions through evaluation and
// inversion to B-spline forms, where a curve's own definition is read back or a piece is
// converted. Injected kernel refusals drive the conversion through its retries. Intersection
// curves have a fixture of their own at the end, which also checks their sampled form and limits.
class CurveTag : public ConnectorSession {};

TEST_F(CurveTag, KindsOfKernelCurves) {
  struct Case {
    const char* name;
    int curve;
    int kind;
  };
  // Circles and ellipses share one kind, and a B-spline counts as "other". The intersection curve
  // is bare geometry, which is enough because only its kind is asked for.
  const Case cases[] = {
      {"line", MakeLine(V(0, 0, 0), V(1, 0, 0)), Ps_CurveTag::kLine},
      {"circle", MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2), Ps_CurveTag::kConic},
      {"ellipse", MakeEllipse(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 3, 1), Ps_CurveTag::kConic},
      {"B-spline", MakeBSpline(Cubic()), Ps_CurveTag::kOther},
      {"intersection", zilkmil::test::CreateBareGeometry(zilkmil::kClassIntersectionCurve),
       Ps_CurveTag::kIntersection},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.curve, 0) << c.name;
    EXPECT_EQ(Tag(c.curve)->GetType(), c.kind) << c.name;
  }
}

TEST_F(CurveTag, ConicsGiveAxesWhoseLengthsAreTheRadii) {
  const int circle = MakeCircle(V(1, 2, 3), V(0, 0, 1), V(0, 1, 0), 2);
  const ZILKEllipseDef3D c = Tag(circle)->GetEllipse();
  EXPECT_LT(c.center().Distance(ZILKPoint3D(1, 2, 3)), 1e-12);
  EXPECT_LT(c.majorAxis().Distance(ZILKPoint3D(0, 2, 0)), 1e-12);
  // The normal (0,0,1) crossed with the reference (0,1,0) is (-1,0,0), and the radius 2 makes it
  // (-2,0,0).
  EXPECT_LT(c.minorAxis().Distance(ZILKPoint3D(-2, 0, 0)), 1e-12);  // normal x reference
  const int ellipse = MakeEllipse(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 3, 1);
  const ZILKEllipseDef3D e = Tag(ellipse)->GetEllipse();
  EXPECT_NEAR(e.majorRadius(), 3, 1e-12);
  EXPECT_NEAR(e.minorRadius(), 1, 1e-12);
  // The definition evaluates like the kernel curve.
  for (double t : {0.0, 0.7, 2.0, 4.5}) EXPECT_LT(e.eval(t).Distance(At(ellipse, t)), 1e-12) << t;
  // A line answers its line; anything else an empty line.
  const int line = MakeLine(V(1, 1, 1), V(0, 0, 1));
  EXPECT_TRUE(Tag(line)->GetLine().isDefined());
  EXPECT_FALSE(Tag(circle)->GetLine().isDefined());
}

TEST_F(CurveTag, EvaluationFillsWhatTheKernelGivesAndZeroesTheRest) {
  const long asserts = Gk_ErrMgr::assertionCount();
  const int line = MakeLine(V(0, 0, 0), V(1, 0, 0));
  const int cubic = MakeBSpline(Cubic());
  // Entry 0 is the point itself, so 4 entries mean the point and three derivatives.
  struct Case {
    const char* name;
    int curve;
    int entries;
    int fromKernel;  // entries the kernel fills; the rest are the zero point
  };
  // For the line the kernel is asked for no more than the second derivative, which leaves entry 3
  // at zero. For the cubic it goes up to the third, so of 6 entries the last two are zero.
  const Case cases[] = {
      {"line, 4 entries", line, 4, 3},
      {"cubic, 4 entries", cubic, 4, 4},
      {"cubic, 6 entries (kernel gives 3 derivatives)", cubic, 6, 4},
      {"cubic, 1 entry", cubic, 1, 1},
  };
  for (const Case& c : cases) {
    ZILKCurveDerivatives3D ders(c.entries);
    const ZILKPoint3D p = Tag(c.curve)->Evaluate(0.4, &ders);
    EXPECT_LT(p.Distance(At(c.curve, 0.4)), 1e-15) << c.name;
    ZILKMILVector kernel[4];
    ASSERT_EQ(ZILKMILEvaluateCurve(c.curve, 0.4, 3, kernel), zilkmil::kResultOk);
    for (int i = 0; i < c.entries; ++i) {
      // The test on 4 keeps the index inside kernel[], which holds the point and three
      // derivatives.
      const ZILKPoint3D expected = i < c.fromKernel && i < 4
                                       ? ZILKPoint3D(kernel[i].x, kernel[i].y, kernel[i].z)
                                       : ZILKPoint3D();
      EXPECT_LT(ders[i].Distance(expected), 1e-12) << c.name << " entry " << i;
    }
  }
  // The cubic's third derivative is not zero: it came from the kernel.
  ZILKCurveDerivatives3D four(4);
  (void)Tag(cubic)->Evaluate(0.4, &four);
  EXPECT_GT(four[3].Length(), 0.0);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), asserts) << "the kernel was never asked too much";
}

TEST_F(CurveTag, InversionFindsTheParameter) {
  const int circle = MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2);
  ZILKCurveDerivatives3D ders(2);
  // The point lies off the circle of radius 2: the nearest point is (0,2,0), a quarter turn from
  // the start. The derivatives are those at the parameter found, hence the tangent (-2,0,0).
  const double t = Tag(circle)->Invert(ZILKPoint3D(0, 5, 0), &ders);
  EXPECT_NEAR(t, M_PI / 2, 1e-9);
  EXPECT_LT(ders[0].Distance(ZILKPoint3D(0, 2, 0)), 1e-9);
  EXPECT_LT(ders[1].Distance(ZILKPoint3D(-2, 0, 0)), 1e-9);
}

TEST_F(CurveTag, RationalBSplineReadsBackAsCartesianPointsWithWeights) {
  const int circle = MakeBSpline(RationalCircle());
  const ZILKBSplineDef3D def = Ps_CurveTag::ReadBSplineCurve(circle);
  ASSERT_EQ(def.numPoles(), 9);
  EXPECT_TRUE(def.isRational());
  // The pole is the corner (1,1,0) away from the centre (1,2,3). Coordinates still multiplied by
  // the weight would give about 1.41 in x instead of 2.
  EXPECT_LT(def.pole(1).GetCoords().Distance(ZILKPoint3D(2, 3, 3)), 1e-14);
  EXPECT_NEAR(def.pole(1).GetWeight(), std::sqrt(0.5), 1e-15);
  for (int i = 0; i <= 16; ++i)
    EXPECT_NEAR(def.eval(0.25 * i).Distance(ZILKPoint3D(1, 2, 3)), 1.0, 1e-14);
  EXPECT_FALSE(def.isPeriodic()) << "an open kernel curve is not read as periodic";
}

TEST_F(CurveTag, PeriodicBSplineReadsBackPeriodic) {
  const ZILKBSplineDef3D periodic = PeriodicCubic();
  const int curve = MakeBSpline(periodic);
  const ZILKBSplineDef3D def = Ps_CurveTag::ReadBSplineCurve(curve);
  EXPECT_TRUE(def.isPeriodic());
  // The same number of poles as went in: the round trip must not repeat the poles that wrap
  // around.
  EXPECT_EQ(def.numPoles(), periodic.numPoles());
  for (int i = 0; i <= 20; ++i) {
    const double t = periodic.domain().locate(i / 20.0);
    EXPECT_LT(def.eval(t).Distance(At(curve, t)), 1e-12) << t;
  }
}

TEST_F(CurveTag, BSplineFormsExactOrConverted) {
  const int cubic = MakeBSpline(Cubic());
  // An infinite or zero-length request gives the curve's own definition.
  for (const Gk_Domain& d : {Gk_Domain(-INFINITY, INFINITY), Gk_Domain(1.0, 1.0)}) {
    const ZILKBSplineDef3D own = Tag(cubic)->GetBSpline(d);
    // All six poles show that the whole definition came back and not a converted piece.
    EXPECT_EQ(own.numPoles(), 6);
  }
  // A piece is converted over the piece, in the curve's parameter.
  const ZILKBSplineDef3D piece = Tag(cubic)->GetBSpline(Gk_Domain(0.5, 2.5));
  ASSERT_TRUE(piece.isValid());
  EXPECT_NEAR(piece.domain().low(), 0.5, 1e-12);
  EXPECT_NEAR(piece.domain().high(), 2.5, 1e-12);
  for (int i = 0; i <= 10; ++i) {
    const double t = 0.5 + 0.2 * i;
    EXPECT_LT(piece.eval(t).Distance(At(cubic, t)), 1e-12) << t;
  }
  // A circle has no own definition: its B-spline lies on it.
  const int circle = MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2);
  const ZILKBSplineDef3D arc = Tag(circle)->GetBSpline(Gk_Domain(0, 2));
  ASSERT_TRUE(arc.isValid());
  // Measured as distance to the curve and not at equal parameters, because a B-spline of a circle
  // need not run at the circle's pace.
  EXPECT_LT(DistanceToCurve(arc, circle), 1e-9);
}

TEST_F(CurveTag, ConversionTriesGrowingTolerances) {
  const int cubic = MakeBSpline(Cubic());
  bool inexact = false;
  // Refused as "approximation failed": retried at 1e-5, then 1e-4, 1e-3 and 1e-2.
  zilkmil::test::InjectResult("ZILKMILGetBSplineOfCurve", zilkmil::kResultApproxFailed, 5);
  EXPECT_EQ(Tag(cubic)->CreateBSplineCurve(Gk_Domain(0, 3), inexact), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILGetBSplineOfCurve"), 5);
  // Ends the first scenario, so that the next one counts its calls afresh: 4, and not 9.
  zilkmil::test::ClearInjections();
  // Any other refusal: three growing tolerances after the first try; the fourth call succeeds.
  zilkmil::test::InjectResult("ZILKMILGetBSplineOfCurve", zilkmil::kResultFailure, 3);
  int made = Tag(cubic)->CreateBSplineCurve(Gk_Domain(0, 3), inexact);
  EXPECT_NE(made, 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILGetBSplineOfCurve"), 4);
  EXPECT_LT(Deviation(cubic, Gk_Domain(0, 3), made, DomainOf(made)), 1e-9);
  EXPECT_EQ(Tag(made)->GetType(), Ps_CurveTag::kOther);
}

TEST_F(CurveTag, BoxHoldsTheCurveOverTheDomain) {
  const int circle = MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2);
  ZILKBox3D box;
  ASSERT_TRUE(Tag(circle)->GetBoundingBox(Gk_Domain(0, M_PI / 2), box).IsSuccess());
  // The quarter from (2, 0, 0) to (0, 2, 0) lies inside, and the box is not the full circle's.
  for (int i = 0; i <= 8; ++i) {
    // Steps of pi/16 reach pi/2 at i = 8, the end of the requested domain.
    const ZILKPoint3D p = At(circle, M_PI / 16 * i);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(p[k], box.low()[k] - 1e-9);
      EXPECT_LE(p[k], box.high()[k] + 1e-9);
    }
  }
  // A box of the full circle would reach down to -2 in x and y.
  EXPECT_GT(box.low()[0], -2.0);
  EXPECT_GT(box.low()[1], -2.0);
  // The curve is still there: the box was measured on a copy.
  int cls = 0;
  // The class query succeeds only while the tag still names an entity.
  EXPECT_EQ(ZILKMILEntityGetClass(circle, &cls), zilkmil::kResultOk);
}

TEST_F(CurveTag, DumpWritesAWireBody) {
  const int line = MakeLine(V(0, 0, 0), V(1, 0, 0));
  int body = 0;
  ZILKMILDomain d{0, 1};
  ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(line, d, &body), zilkmil::kResultOk);
  // The wire body is only a trial that the kernel can make one from a curve, so it is deleted
  // before the dump.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
  const std::string path = ::testing::TempDir() + "curve_dump.x_t";
  // Dump() takes no domain, so it gets a circle, whose own range is finite.
  const int bounded = MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2);
  EXPECT_TRUE(Tag(bounded)->Dump(Gk_String(path)));
  FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (file != nullptr) std::fclose(file);
  std::remove(path.c_str());
}

}  // namespace

namespace {

class IntersectionCurveTag : public ConnectorSession {};

TEST_F(IntersectionCurveTag, KindAndBSplineForm) {
  const int curve = MakeIntersectionCurve();
  EXPECT_EQ(Tag(curve)->GetType(), Ps_CurveTag::kIntersection);
  const Gk_Domain d = DomainOf(curve);
  const ZILKBSplineDef3D def = Tag(curve)->GetBSpline(d);
  ASSERT_TRUE(def.isValid());
  for (int i = 0; i <= 16; ++i) {
    const double t = d.locate(i / 16.0);
    // Compared at equal parameters, so the B-spline must keep the intersection curve's parameter
    // as well as its shape.
    EXPECT_LT(def.eval(t).Distance(At(curve, t)), 1e-9) << t;
  }
}

TEST_F(IntersectionCurveTag, SamplesWithLimits) {
  const int curve = MakeIntersectionCurve();
  const ZILKICurveDef3D def = Tag(curve)->GetICurve();
  // When the tag gives no samples, the kernel is asked directly before the ASSERT below ends the
  // test. The result shows whether the kernel call itself fails, and both arrays it returns are
  // released.
  if (def.isEmpty()) {
    int n = 0;
    ZILKMILVector* p = nullptr;
    double* t = nullptr;
    EXPECT_EQ(ZILKMILCurveGetPoints(curve, ZILKMILDomain{0, 1}, 1, 0, 0, 0, &n, &p, &t),
              zilkmil::kResultOk);
    if (p != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, p);
    if (t != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, t);
  }
  ASSERT_GE(def.numSamples(), 2);
  // A closed loop: both ends "H"; every sample on the curve with its tangent.
  EXPECT_EQ(def.startLimit().kind(), "H");
  EXPECT_EQ(def.endLimit().kind(), "H");
  for (const ZILKHeptaVector& v : def.samples()) {
    EXPECT_LT(v.point().Distance(At(curve, v.parameter())), 1e-9);
    EXPECT_GT(v.tangent().Length(), 0.0);
  }
  // Anything but an intersection curve gives the empty definition.
  EXPECT_TRUE(Tag(MakeLine(V(0, 0, 0), V(1, 0, 0)))->GetICurve().isEmpty());
}

}  // namespace
