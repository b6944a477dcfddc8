// Spun, swept and offset surfaces: toolkit surfaces built on a profile curve or a base surface
// become kernel surfaces that hold the same points (moved by the transformation), whose
// parameters reach the toolkit surface's through the translator's map and whose face normal runs
// the toolkit surface's way. An offset the kernel refuses is approximated, never replaced by its
// base.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "geom/ps_scopedentitylist.h"
#include "geom/ps_surfacetranslator.h"
#include "geom_test_support.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_spunsurface3def.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkcurves3d.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/numbers.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::Clamped;
using zilktest::kAgreement;
using zilktest::Placed;
using zilktest::ToolkitPlane;

// A cubic profile in the x-z plane, away from the z axis.
ZILKBaseCurve3DHandle CubicProfile() {
  ZILKPolygonWeight3D poles;
  const double p[5][3] = {{2, 0, 0}, {3, 0, 1}, {2.5, 0, 2}, {3.5, 0, 3}, {3, 0, 4}};
  for (const auto& q : p) poles.append(ZILKWeightPoint3D(ZILKPoint3D(q[0], q[1], q[2]), 1.0, true));
  return new ZILKBSCurve3D(ZILKBSplineDef3D(Clamped(3, 2), poles));
}

ZILKBaseCurve3DHandle LineProfile() {
  return new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(1, 0, 0), ZILKPoint3D(1, 0, 2)),
                        Gk_Domain(0.0, 2.0));
}

ZILKBaseCurve3DHandle CircleProfile() {
  return new ZILKEllipse3D(
      ZILKEllipseDef3D(ZILKPoint3D(4, 0, 0), ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 0, 1)));
}

// A wavy bicubic patch.
Gk_BaseSurface3Handle WavyBSurface() {
  ZILKPolygonNetWeight3D net(5, 4);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, 0.3 * std::sin(i + 2.0 * j)), 1.0, true);
  return new Gk_BSSurface3(ZILKBSplineNetDef3D(Clamped(3, 2), Clamped(3, 1), net, false, false));
}

Gk_BaseSurface3Handle ToolkitSphere() {
  return new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(ZILKPoint3D(1, 0, 0), ZILKPoint3D(2, 0, 0),
                                                   ZILKPoint3D(0, 2, 0), ZILKPoint3D(0, 0, 2)));
}

struct Case {
  const char* name;
  std::function<Gk_BaseSurface3Handle()> make;
  int kernelClass;
  Gk_Span samples;
};

const Case kSweptCases[] = {
    {"swept cubic",
     [] {
       return new Gk_SweptSurface3(
           Gk_SweptSurface3Def(ZILKCurve3D::Create(CubicProfile()), ZILKPoint3D(0, 4, 0)));
     },
     zilkmil::kClassSweptSurface, Gk_Span(Gk_Domain(0.0, 1.0), Gk_Domain(-1.0, 2.0))},
    {"swept line through a map",
     [] {
       return new Gk_SweptSurface3(Gk_SweptSurface3Def(
           ZILKCurve3D::Create(LineProfile(), Gk_LinMap(2.0, 1.0)), ZILKPoint3D(0, 1, 1)));
     },
     zilkmil::kClassSweptSurface, Gk_Span(Gk_Domain(1.0, 5.0), Gk_Domain(-1.0, 2.0))},
    {"swept circle",
     [] {
       return new Gk_SweptSurface3(
           Gk_SweptSurface3Def(ZILKCurve3D::Create(CircleProfile()), ZILKPoint3D(0, -2, 0)));
     },
     zilkmil::kClassSweptSurface, Gk_Span(Gk_Domain(0.1, 6.0), Gk_Domain(-1.0, 2.0))},
    {"spun cubic",
     [] {
       return new Gk_SpunSurface3(Gk_SpunSurface3Def(CubicProfile(), ZILKPoint3D(0, 0, 0),
                                                     ZILKPoint3D(0, 0, 1), Gk_Domain(0.0, 1.0)));
     },
     zilkmil::kClassSpunSurface, Gk_Span(Gk_Domain(0.0, 1.0), Gk_Domain(0.1, 6.0))},
    {"spun part of a line",
     [] {
       return new Gk_SpunSurface3(Gk_SpunSurface3Def(LineProfile(), ZILKPoint3D(0, 0, 0),
                                                     ZILKPoint3D(0, 0, 1), Gk_Domain(0.5, 1.5)));
     },
     zilkmil::kClassSpunSurface, Gk_Span(Gk_Domain(0.5, 1.5), Gk_Domain(0.1, 6.0))},
    {"spun circle",
     [] {
       return new Gk_SpunSurface3(Gk_SpunSurface3Def(CircleProfile(), ZILKPoint3D(0, 0, 1),
                                                     ZILKPoint3D(0, 0, -1), Gk_Domain(0.0, 3.0)));
     },
     zilkmil::kClassSpunSurface, Gk_Span(Gk_Domain(0.0, 3.0), Gk_Domain(0.1, 6.0))},
    {"offset plane",
     [] { return new Gk_OffsetSurface3(Gk_OffsetSurface3Def(ToolkitPlane(), 0.5)); },
     zilkmil::kClassOffsetSurface, Gk_Span(Gk_Domain(-1.0, 2.0), Gk_Domain(-1.0, 2.0))},
    {"offset sphere turned inside",
     [] {
       return new Gk_OffsetSurface3(
           Gk_OffsetSurface3Def(Gk_Surface3::Create(ToolkitSphere(), false), 0.5));
     },
     zilkmil::kClassOffsetSurface, Gk_Span(Gk_Domain(0.1, 6.0), Gk_Domain(-1.2, 1.2))},
    {"offset B-spline through a reversing map",
     [] {
       const Gk_BiLinMap swap(Gk_LinMapExt(0.0, 1.0, 0.0), Gk_LinMapExt(1.0, 0.0, 0.0));
       return new Gk_OffsetSurface3(
           Gk_OffsetSurface3Def(Gk_Surface3::Create(WavyBSurface(), true, swap), -0.2));
     },
     zilkmil::kClassOffsetSurface, Gk_Span(Gk_Domain(0.0, 1.0), Gk_Domain(0.0, 1.0))},
};

class BuiltOnSurfaces : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    ConnectorSession::TearDown();
  }
  std::vector<int> made_;
};

// The kernel surface at the translator's inverse map of every sample holds the toolkit point,
// and its normal turned by the translator's sense is the toolkit normal.
void ExpectSameSurface(const Ps_SurfaceTranslator& translator, const Gk_Surface3& toolkit,
                       const Gk_Span& samples, const ZILKMorph3D& morph, double tolerance,
                       double normalTolerance = 1e-6) {
  const int surface = translator.GetSurface();
  const Gk_BiLinMap toKernel = translator.getMap().inverse();
  for (int i = 0; i <= 5; ++i) {
    for (int j = 0; j <= 5; ++j) {
      const ZILKPoint2D uv(samples.uDomain().locate(i / 5.0), samples.vDomain().locate(j / 5.0));
      const ZILKPoint2D k = toKernel.apply(uv);
      ZILKMILVector point, normal;
      ASSERT_EQ(ZILKMILSurfaceEvalWithNormal(surface, ZILKMILUVPoint{k.x(), k.y()}, 0, 0, 0, &point,
                                             &normal),
                zilkmil::kResultOk);
      const ZILKPoint3D expected = morph.applyToPoint(toolkit.eval(uv));
      EXPECT_LT(geom_test::Distance(point, expected), tolerance * morph.scaleFactor())
          << "at (" << uv.x() << ", " << uv.y() << ")";
      ZILKPoint3D face(normal.x, normal.y, normal.z);
      if (!translator.getSense()) face = -face;
      ZILKPoint3D want = morph.applyToVector(toolkit.normal(uv));
      want.Normalize();
      EXPECT_LT(face.Distance(want), normalTolerance)
          << "normal at (" << uv.x() << ", " << uv.y() << ")";
    }
  }
}

TEST_F(BuiltOnSurfaces, KernelSurfacesHoldTheToolkitPointsFacingTheToolkitWay) {
  const ZILKMorph3D morphs[] = {ZILKMorph3D(), Placed()};
  for (const Case& c : kSweptCases) {
    for (const ZILKMorph3D& morph : morphs) {
      for (bool sense : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (morph.scaleFactor() > 1 ? ", placed" : "") +
                     (sense ? "" : ", reversed"));
        const Gk_Surface3Handle toolkit = Gk_Surface3::Create(c.make(), sense);
        ASSERT_TRUE(toolkit);
        Ps_SurfaceTranslator translator(morph);
        toolkit->traverse(&translator);
        ASSERT_NE(translator.GetSurface(), 0);
        made_.push_back(translator.GetSurface());
        int cls = 0;
        ASSERT_EQ(ZILKMILEntityGetClass(translator.GetSurface(), &cls), zilkmil::kResultOk);
        EXPECT_EQ(cls, c.kernelClass);
        ExpectSameSurface(translator, *toolkit, c.samples, morph, kAgreement);
      }
    }
  }
}

// The kernel surface read back through the surface adapter holds the toolkit points.
TEST_F(BuiltOnSurfaces, KernelSurfacesReadBackThroughTheAdapter) {
  for (const Case& c : kSweptCases) {
    SCOPED_TRACE(c.name);
    const Gk_Surface3Handle toolkit = Gk_Surface3::Create(c.make(), true);
    Ps_SurfaceTranslator translator{ZILKMorph3D()};
    toolkit->traverse(&translator);
    ASSERT_NE(translator.GetSurface(), 0);
    made_.push_back(translator.GetSurface());
    const Gk_BaseSurface3Handle back = translator.GetBaseSurface();
    ASSERT_TRUE(back);
    const Gk_BiLinMap toKernel = translator.getMap().inverse();
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        const ZILKPoint2D uv(c.samples.uDomain().locate(i / 4.0),
                             c.samples.vDomain().locate(j / 4.0));
        EXPECT_LT(back->eval(toKernel.apply(uv)).Distance(toolkit->eval(uv)), kAgreement);
      }
    }
  }
}

// A swept direction of length 4 under a morph of scale 2: v of the kernel runs by length, so the
// toolkit's v is the kernel's over 8; u is untouched.
TEST_F(BuiltOnSurfaces, SweptDirectionLengthScalesTheParameterMap) {
  const Gk_Surface3Handle toolkit = Gk_Surface3::Create(new Gk_SweptSurface3(
      Gk_SweptSurface3Def(ZILKCurve3D::Create(CubicProfile()), ZILKPoint3D(0, 4, 0))));
  Ps_SurfaceTranslator translator(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(), 2.0));
  toolkit->traverse(&translator);
  ASSERT_NE(translator.GetSurface(), 0);
  made_.push_back(translator.GetSurface());
  const Gk_BiLinMap& map = translator.getMap();
  EXPECT_NEAR(map.vMap()[1], 1.0 / 8.0, 1e-15);
  EXPECT_NEAR(map.uMap()[0], 1.0, 1e-15);
  EXPECT_NEAR(map.uMap()[2], 0.0, 1e-15);
}

// Offsets the kernel refuses (the refusal injected): a distance of zero gives the base itself;
// any other distance gives an approximation of the offset that lies the distance away from the
// base, never the base.
TEST_F(BuiltOnSurfaces, RefusedOffsetsAreApproximatedNotReplacedByTheirBase) {
  struct Refused {
    const char* name;
    double distance;
    bool sense;
  };
  const Refused cases[] = {{"outwards", 0.5, true},
                           {"inwards", -0.5, true},
                           {"inwards of a reversed base", -0.5, false},
                           {"no distance", 0.0, true}};
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.name);
    const Gk_Surface3Handle base = Gk_Surface3::Create(WavyBSurface(), r.sense);
    const Gk_Surface3Handle toolkit =
        Gk_Surface3::Create(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(base, r.distance)));
    zilkmil::test::InjectResult("ZILKMILCreateOffsetSurface", zilkmil::kResultApproxFailed, 2);
    Ps_SurfaceTranslator translator{ZILKMorph3D()};
    toolkit->traverse(&translator);
    zilkmil::test::ClearInjections();
    ASSERT_NE(translator.GetSurface(), 0);
    made_.push_back(translator.GetSurface());
    int cls = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(translator.GetSurface(), &cls), zilkmil::kResultOk);
    EXPECT_EQ(cls, zilkmil::kClassBSplineSurface);
    ExpectSameSurface(translator, *toolkit, Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 1)),
                      ZILKMorph3D(), r.distance == 0.0 ? kAgreement : 2e-5,
                      r.distance == 0.0 ? 1e-6 : 1e-3);
  }
}

// An offset the kernel refuses over a base without a finite span cannot be approximated: no
// surface, and the failure is reported.
TEST_F(BuiltOnSurfaces, RefusedOffsetOfAnUnboundedBaseIsAFailure) {
  const Gk_Surface3Handle toolkit =
      Gk_Surface3::Create(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(ToolkitPlane(), 0.5)));
  const long asserts = Gk_ErrMgr::assertionCount();
  zilkmil::test::InjectResult("ZILKMILCreateOffsetSurface", zilkmil::kResultApproxFailed, 2);
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  toolkit->traverse(&translator);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(translator.GetSurface(), 0);
  EXPECT_GT(Gk_ErrMgr::assertionCount(), asserts);
}

// A spun surface the kernel refuses (the refusal injected) is spun again between the first two
// crossings of the profile with the axis; a profile that crosses it fewer than twice gives no
// surface.
TEST_F(BuiltOnSurfaces, RefusedSpunSurfaceSpinsThePieceBetweenTwoCrossings) {
  // A half circle whose ends lie on the z axis: spun, it is a sphere of radius 1 about (0, 0, 1).
  const Gk_Surface3Handle half = Gk_Surface3::Create(new Gk_SpunSurface3(Gk_SpunSurface3Def(
      new ZILKEllipse3D(
          ZILKEllipseDef3D(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 0, -1), ZILKPoint3D(1, 0, 0))),
      ZILKPoint3D(0, 0, 0), ZILKPoint3D(0, 0, 1), Gk_Domain(0.0, Gk_Def::ZILKPI))));
  zilkmil::test::InjectResult("ZILKMILCreateSpunSurface", zilkmil::kResultApproxFailed, 1);
  Ps_SurfaceTranslator translator{ZILKMorph3D()};
  half->traverse(&translator);
  zilkmil::test::ClearInjections();
  ASSERT_NE(translator.GetSurface(), 0);
  made_.push_back(translator.GetSurface());
  ExpectSameSurface(translator, *half,
                    Gk_Span(Gk_Domain(0.2, Gk_Def::ZILKPI - 0.2), Gk_Domain(0.1, 6.0)),
                    ZILKMorph3D(), kAgreement);

  // The cubic profile never meets the axis.
  const Gk_Surface3Handle apart = Gk_Surface3::Create(new Gk_SpunSurface3(Gk_SpunSurface3Def(
      CubicProfile(), ZILKPoint3D(0, 0, 0), ZILKPoint3D(0, 0, 1), Gk_Domain(0.0, 1.0))));
  zilkmil::test::InjectResult("ZILKMILCreateSpunSurface", zilkmil::kResultApproxFailed, 1);
  Ps_SurfaceTranslator refused{ZILKMorph3D()};
  apart->traverse(&refused);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(refused.GetSurface(), 0);
}

TEST_F(BuiltOnSurfaces, ScopedEntityListDeletesItsEntitiesOnce) {
  ZILKMILLineDef def;
  int a = 0, b = 0;
  ASSERT_EQ(ZILKMILCreateLine(&def, &a), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateLine(&def, &b), zilkmil::kResultOk);
  {
    const Ps_ScopedEntityList both(a, b);
    EXPECT_EQ(both.Tags(), (std::vector<int>{b, a}));
    const Ps_ScopedEntityList one(a, a);
    EXPECT_EQ(one.Tags(), (std::vector<int>{a}));
  }
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(a, &cls), zilkmil::kResultNotAnEntity);
  EXPECT_EQ(ZILKMILEntityGetClass(b, &cls), zilkmil::kResultNotAnEntity);
}

}  // namespace
