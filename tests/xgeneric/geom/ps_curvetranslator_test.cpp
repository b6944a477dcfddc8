// Curve translation: kernel curves offered to the toolkit, traversed and translated back agree
// with the originals; toolkit definitions become the kernel curves they describe.
#include "geom/ps_curvetranslator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "geom/ps_basecurve.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkcurves3d.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"
#include "util/ps_optiondoc.h"

namespace {

using namespace curve_test;

struct Translated {
  int curve = 0;
  Gk_Domain domain;
};

// Traverses the toolkit curve (the base seen through the map) with a translator built on the
// curve's domain of interest, as the importers do.
Translated Translate(const ZILKBaseCurve3DHandle& base, const Gk_LinMap& map,
                     const Gk_Domain& interest, bool knotRemoval = false,
                     const ZILKMorph3D& morph = ZILKMorph3D()) {
  const ZILKCurve3DHandle curve = ZILKCurve3D::Create(base, map);
  EXPECT_TRUE(curve.get() != nullptr);
  Ps_CurveTranslator translator(morph, interest, knotRemoval);
  if (curve.get() != nullptr) curve->traverse(&translator);
  return {translator.GetCurveTag(), translator.getDomain()};
}

class CurveTranslation : public ConnectorSession {};

TEST_F(CurveTranslation, KernelCurvesComeBackThroughTheToolkit) {
  const int intersection = MakeIntersectionCurve();
  struct Case {
    const char* name;
    int curve;
    Gk_Domain domain;
    double tolerance;
  };
  const Case cases[] = {
      {"line", MakeLine(V(1, 2, 3), V(0, 0.6, 0.8)), Gk_Domain(-2, 5), 1e-9},
      {"circle", MakeCircle(V(1, 0, 0), V(0, 0, 1), V(1, 0, 0), 2), Gk_Domain(0.3, 4), 1e-9},
      {"ellipse", MakeEllipse(V(0, 1, 0), V(0, 1, 0), V(0, 0, 1), 3, 1), Gk_Domain(-1, 2), 1e-9},
      {"B-spline", MakeBSpline(Cubic()), Gk_Domain(0.5, 2.5), 1e-9},
      {"rational B-spline", MakeBSpline(RationalCircle()), Gk_Domain(0, 4), 1e-9},
      {"periodic B-spline", MakeBSpline(PeriodicCubic()), Gk_Domain(1.5, 3.5), 1e-9},
      // Handed over as a B-spline ("/XGeneric/CreateIntersectionCurve" is off by default).
      {"intersection curve", intersection, DomainOf(intersection), 1e-9},
  };
  // The identity map, and a map that scales and shifts the toolkit curve's parameter.
  for (const Gk_LinMap& map : {Gk_LinMap(), Gk_LinMap(2.0, 1.0), Gk_LinMap(-0.5, 3.0)}) {
    for (const Case& c : cases) {
      const ZILKBaseCurve3DHandle adapter(
          new Ps_BaseCurve(Ps_TagPointer<Ps_CurveTag>(c.curve), c.domain));
      Gk_Domain interest = c.domain;
      interest.apply(map);
      if (interest.low() > interest.high()) interest.set(interest.high(), interest.low());
      const Translated back = Translate(adapter, map, interest);
      ASSERT_NE(back.curve, 0) << c.name << " scale " << map.scale();
      // Sampled at the same toolkit parameters: the reversed map runs the domain backwards.
      double worst = 0.0;
      for (int i = 0; i <= 32; ++i) {
        const double f = i / 32.0;
        const double s = c.domain.locate(map.scale() > 0 ? f : 1.0 - f);
        worst = std::max(worst, At(c.curve, s).Distance(At(back.curve, back.domain.locate(f))));
      }
      EXPECT_LT(worst, c.tolerance) << c.name << " scale " << map.scale();
      EXPECT_EQ(FaultCount(back.curve), 0) << c.name;
    }
  }
}

TEST_F(CurveTranslation, IntersectionCurveComesBackThroughItsSamples) {
  // With "/XGeneric/CreateIntersectionCurve" on, the curve goes over as samples with tangents,
  // which the toolkit interpolates; the kernel has no offset curves, so that kind has no row.
  const int curve = MakeIntersectionCurve();
  int n = 0;
  ZILKMILVector* points = nullptr;
  double* params = nullptr;
  const Gk_Domain d = DomainOf(curve);
  EXPECT_EQ(ZILKMILCurveGetPoints(curve, ZILKMILDomain{d.low(), d.high()}, 1, 0, 0, 0, &n, &points,
                                  &params),
            zilkmil::kResultOk);
  if (points != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points);
  if (params != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, params);
  OptionScope option(Ps_OptionDoc::CreateIntersectionCurve, true);
  const ZILKBaseCurve3DHandle adapter(new Ps_BaseCurve(Ps_TagPointer<Ps_CurveTag>(curve), d));
  const Translated back = Translate(adapter, Gk_LinMap(), d);
  ASSERT_NE(back.curve, 0);
  // The interpolant of the samples runs through them and stays close to the curve between them
  // (its parametrisation follows the samples' unit tangents, so points are compared, not
  // parameters).
  const ZILKBSplineDef3D samples = Ps_CurveTag::ReadBSplineCurve(back.curve);
  ASSERT_TRUE(samples.isValid());
  const double gap = DistanceToCurve(samples, curve, 200);
  EXPECT_LT(gap, 1e-3);
}

TEST_F(CurveTranslation, LineDirectionIsUnitAndDomainFollowsItsLength) {
  const ZILKBaseCurve3DHandle line(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 0, 2)), Gk_Domain(0, 1)));
  const Translated back = Translate(line, Gk_LinMap(), Gk_Domain(0, 1));
  ASSERT_NE(back.curve, 0);
  ZILKMILLineDef def;
  ASSERT_EQ(ZILKMILGetLine(back.curve, &def), zilkmil::kResultOk);
  EXPECT_NEAR(def.direction.z, 1.0, 1e-15);
  EXPECT_NEAR(back.domain.low(), 0.0, 1e-15);
  EXPECT_NEAR(back.domain.high(), 2.0, 1e-15);
}

TEST_F(CurveTranslation, EllipsesOfEqualAxesAndReversedMaps) {
  // Equal axes make a kernel circle; a reversing map runs it the other way.
  const ZILKBaseCurve3DHandle circle(new ZILKEllipse3D(
      ZILKEllipseDef3D(ZILKPoint3D(0, 0, 0), ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 0))));
  const Gk_LinMap reverse(-1.0, 0.0);
  const Translated back = Translate(circle, reverse, Gk_Domain(-1.0, 0.0));
  ASSERT_NE(back.curve, 0);
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(back.curve, &cls), zilkmil::kResultOk);
  EXPECT_EQ(cls, zilkmil::kClassCircle);
  for (int i = 0; i <= 10; ++i) {
    const double t = -1.0 + 0.1 * i;  // toolkit parameter; the base is at s = -t
    EXPECT_LT(At(back.curve, back.domain.locate(0.1 * i)).Distance(circle->eval(-t)), 1e-12);
  }
  // A minor axis longer than the major one is still an ellipse, turned a quarter.
  const ZILKBaseCurve3DHandle tall(new ZILKEllipse3D(
      ZILKEllipseDef3D(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 3, 0))));
  const Translated upright = Translate(tall, Gk_LinMap(), Gk_Domain(0.0, 1.0));
  ASSERT_NE(upright.curve, 0);
  for (int i = 0; i <= 10; ++i)
    EXPECT_LT(At(upright.curve, upright.domain.locate(0.1 * i)).Distance(tall->eval(0.1 * i)),
              1e-12);
}

TEST_F(CurveTranslation, RationalControlPointsReachTheKernelWeighted) {
  // Cartesian coordinates handed over as if weighted would pull the circle off its radius.
  const ZILKBSplineDef3D circle = RationalCircle();
  const ZILKMorph3D shift(ZILKAffine3D(), ZILKPoint3D(10, 0, 0));
  const int curve = Ps_CurveTranslator::CreateSplineCurve(circle, shift);
  ASSERT_NE(curve, 0);
  for (int i = 0; i <= 16; ++i)
    EXPECT_NEAR(At(curve, 0.25 * i).Distance(ZILKPoint3D(11, 2, 3)), 1.0, 1e-12) << i;
}

TEST_F(CurveTranslation, BSplineKnotsFollowTheTraversedCurvesParameter) {
  // A toolkit B-spline seen through t = 2 s + 1: the kernel curve at t is the toolkit curve at t.
  const ZILKBSplineDef3D cubic = Cubic();
  const ZILKBaseCurve3DHandle base(new ZILKBSCurve3D(cubic));
  const Gk_LinMap map(2.0, 1.0);
  const Translated back = Translate(base, map, Gk_Domain(1, 7));
  ASSERT_NE(back.curve, 0);
  EXPECT_NEAR(back.domain.low(), 1, 1e-15);  // the B-spline overload leaves the domain
  EXPECT_NEAR(back.domain.high(), 7, 1e-15);
  const Gk_Domain own = DomainOf(back.curve);
  EXPECT_NEAR(own.low(), 1, 1e-12);
  EXPECT_NEAR(own.high(), 7, 1e-12);
  for (int i = 0; i <= 12; ++i) {
    const double t = 1 + 0.5 * i;
    EXPECT_LT(At(back.curve, t).Distance(cubic.eval((t - 1) / 2)), 1e-12) << t;
  }
}

TEST_F(CurveTranslation, EmptyDefinitionMakesNothingAndSaysNothing) {
  Ps_CurveTranslator translator(ZILKMorph3D(), Gk_Domain(0, 1), false);
  translator.doCallback(ZILKBSCurveDef3D());
  EXPECT_EQ(translator.GetCurveTag(), 0);
  const ZILKBaseCurve3DHandle result = translator.GetResultCurve();
  ASSERT_TRUE(result.get() != nullptr);
  EXPECT_EQ(static_cast<const Ps_BaseCurve*>(result.get())->GetCurveTag(), nullptr);
}

}  // namespace
