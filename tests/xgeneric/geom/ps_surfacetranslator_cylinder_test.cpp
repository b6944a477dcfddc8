// The B-spline callback's last resort: a net that its pole setting does not cure becomes an exact
// cylinder when it is one, facing the way the net faced, with no B-spline left behind; without
// healing, or when the net is no cylinder, the B-spline stays.
#include <gtest/gtest.h>

#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "cylinder_net_support.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "util/ps_optiondoc.h"
#include "zilkmil_testing/test_hooks.h"

namespace {

using cylinder_test::Tube;

class CylinderTranslate : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_)
      if (cylinder_test::IsLive(tag)) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    ConnectorSession::TearDown();
  }
  int Translate(const ZILKBSplineNetDef3D& net, bool& sense) {
    const Gk_Surface3Handle toolkit = Gk_Surface3::Create(new Gk_BSSurface3(net), true);
    Ps_SurfaceTranslator translator{ZILKMorph3D()};
    toolkit->traverse(&translator);
    if (translator.GetSurface() != 0) made_.push_back(translator.GetSurface());
    sense = translator.getSense();
    return translator.GetSurface();
  }
  int GeometryCount() {
    int n = 0;
    int* geometry = nullptr;
    EXPECT_EQ(ZILKMILPartitionAskGeoms(partition_, &n, &geometry), zilkmil::kResultOk);
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, geometry);
    return n;
  }
  std::vector<int> made_;
};

// A strip 5e-5 high: each row along the axis lies within the pole tolerance, so the pole setting
// collapses the strip, and the collapsed surface is rejected.
Tube CylinderStrip(bool alongFirst, double flare) {
  Tube t;
  t.r0 = 4.0;
  t.height = 5e-5;
  t.flare = flare;
  t.alongFirst = alongFirst;
  t.origin = ZILKPoint3D(1.0, 2.0, 3.0);
  return t;
}

// The normal the face gets from a surface and a sense, at the point of the surface nearest p.
ZILKMILVector CylinderFaceNormal(int surface, bool sense, const ZILKMILVector& p) {
  ZILKMILUVPoint uv;
  EXPECT_EQ(ZILKMILInvertOnSurface(surface, p, &uv), zilkmil::kResultOk);
  ZILKMILVector at, normal;
  EXPECT_EQ(ZILKMILSurfaceEvalWithNormal(surface, uv, 0, 0, 0, &at, &normal), zilkmil::kResultOk);
  EXPECT_LT(cylinder_test::Length(cylinder_test::Minus(at, p)), 1e-6);
  const double s = sense ? 1.0 : -1.0;
  return ZILKMILVector{s * normal.x, s * normal.y, s * normal.z};
}

struct CylinderStripCase {
  const char* name;
  Tube tube;
  bool noHealing;
  bool cylinder;
};

TEST_F(CylinderTranslate, AnUncuredCylindricalNetBecomesACylinderFacingAsTheNet) {
  const CylinderStripCase cases[] = {
      {"normal away from the axis", CylinderStrip(false, 0.0), false, true},
      {"normal towards the axis", CylinderStrip(true, 0.0), false, true},
      {"no healing", CylinderStrip(false, 0.0), true, false},
      {"a cone is no cylinder", CylinderStrip(false, 0.5), false, false},
  };
  for (const CylinderStripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZILKBSplineNetDef3D net = c.tube.Net();
    // The B-spline as the net makes it, with the sense it would go out with.
    bool plainSense = false;
    int plain = 0;
    {
      curve_test::OptionScope untouched(Ps_OptionDoc::AbsolutelyNoHealing, true);
      plain = Translate(net, plainSense);
    }
    ASSERT_NE(plain, 0);

    // The kernel's check does not see the strip as degenerate, nor the collapsed one; its
    // reports of the degeneracy are given here, for both checks of the pole setting.
    curve_test::OptionScope healing(Ps_OptionDoc::AbsolutelyNoHealing, c.noHealing);
    ZILKMILCheckError fault;
    fault.code = zilkmil::kFaultGeomDegenerate;
    zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 2);
    const int before = GeometryCount();
    bool sense = false;
    const int surface = Translate(net, sense);
    zilkmil::test::ClearInjections();
    ASSERT_NE(surface, 0);
    EXPECT_EQ(cylinder_test::ClassOf(surface),
              c.cylinder ? zilkmil::kClassCylinder : zilkmil::kClassBSplineSurface);
    // One surface more than before: the B-spline the cylinder replaced and the collapsed trial
    // are gone.
    EXPECT_EQ(GeometryCount(), before + 1);

    ZILKMILSpan span;
    ASSERT_EQ(ZILKMILSurfaceGetSpan(plain, &span), zilkmil::kResultOk);
    for (const double f : {0.1, 0.5, 0.9}) {
      const ZILKMILUVPoint uv{span.u_low + f * (span.u_high - span.u_low),
                              span.v_low + f * (span.v_high - span.v_low)};
      ZILKMILVector p, unused;
      ASSERT_EQ(ZILKMILSurfaceEvalWithNormal(plain, uv, 0, 0, 0, &p, &unused), zilkmil::kResultOk);
      const ZILKMILVector expected = CylinderFaceNormal(plain, plainSense, p);
      const ZILKMILVector got = CylinderFaceNormal(surface, sense, p);
      EXPECT_GT(cylinder_test::Dot(expected, got), 0.999) << "at " << f;
    }
  }
}

}  // namespace
