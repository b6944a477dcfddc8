// Cylinder recognition on B-spline surfaces made in code: exact cylinders in any placement are
// recognised with their axis and radius, everything else (planes, cones, surfaces too flat or
// off by more than 1e-6 anywhere on their span) is refused, and a kernel cylinder that fails its
// check does not stay behind.
#include "geom/pssimpgeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "cylinder_net_support.h"
#include "geom/ps_surfacetranslator.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/surface_fixtures.h"

namespace {

using cylinder_test::Tube;

class SimpGeomSession : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_)
      if (cylinder_test::IsLive(tag)) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    ConnectorSession::TearDown();
  }
  int Surface(const ZILKBSplineNetDef3D& net) {
    // A pushed corner tilts the first step along the axis by the push (one length unit long): a
    // push of 2e-6 breaks the tangent there by 2e-6 rad, which the session's continuity check
    // refuses. What is judged here is the recognition, so the nets are made without that check.
    const Ps_ContinuityCheckGuard continuity(false);
    const int surface = Ps_SurfaceTranslator::CreateSplineSurface(net, ZILKMorph3D());
    EXPECT_NE(surface, 0);
    made_.push_back(surface);
    return surface;
  }
  int Keep(int tag) {
    made_.push_back(tag);
    return tag;
  }
  std::vector<int> made_;
};

TEST(SimpGeomVectors, VectorOperations) {
  ZILKMILVector a{3.0, 4.0, 0.0};
  EXPECT_DOUBLE_EQ(PSSimpGeom::Normalize(a), 5.0);
  EXPECT_DOUBLE_EQ(a.x, 0.6);
  EXPECT_DOUBLE_EQ(a.y, 0.8);
  EXPECT_DOUBLE_EQ(a.z, 0.0);
  const ZILKMILVector d = PSSimpGeom::Displacement({1, 1, 1}, {2, 3, 4});
  EXPECT_EQ(d, (ZILKMILVector{1, 2, 3}));
  EXPECT_EQ(PSSimpGeom::CrossProd({1, 0, 0}, {0, 1, 0}), (ZILKMILVector{0, 0, 1}));
  EXPECT_DOUBLE_EQ(PSSimpGeom::DotProdWithzeroCosine({1, 2, 3}, {4, -5, 6}), 12.0);
  EXPECT_DOUBLE_EQ(PSSimpGeom::Length({2, 3, 6}), 7.0);
  // The axis component does not count: (5, 3, 4) is 5 from the axis through (0, 3, 0) along y.
  EXPECT_DOUBLE_EQ(PSSimpGeom::DistanceToAxis({3, 7, 4}, {0, 3, 0}, {0, 1, 0}), 5.0);
}

// A zero vector has no direction: it stays as it is (no division by its length) and the answer
// is its length, 0.
TEST(SimpGeomVectors, NormalizeLeavesAZeroVector) {
  ZILKMILVector zero;
  EXPECT_EQ(PSSimpGeom::Normalize(zero), 0.0);
  EXPECT_EQ(zero, (ZILKMILVector{0, 0, 0}));
  EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y) || std::isnan(zero.z));
}

struct SimpGeomCase {
  const char* name;
  Tube tube;
  bool cylinder;
  bool outward;  // the surface's normal points away from the axis
};

Tube SimpGeomTilted() {
  Tube t;
  t.r0 = 10.0;
  t.origin = ZILKPoint3D(5.0, -3.0, 2.0);
  t.axis = ZILKPoint3D(0.0, 0.6, 0.8);
  t.start = ZILKPoint3D(1.0, 0.0, 0.0);
  t.turn = 1.5 * 3.14159265358979323846;
  t.arcs = 6;
  return t;
}

// The corner fixture: eight arcs round, five rows along, so the samples (a fifth into the span
// and further) lie outside the reach of the first control point and only the grid sees it.
Tube SimpGeomCornered(double push) {
  Tube t;
  t.r0 = 10.0;
  t.turn = 2.0 * 3.14159265358979323846 * 8.0 / 9.0;
  t.arcs = 8;
  t.rows = 5;
  t.cornerPush = push;
  return t;
}

Tube SimpGeomFlared(double flare) {
  Tube t;
  t.flare = flare;
  return t;
}

Tube SimpGeomWide(double radius) {
  Tube t;
  t.r0 = radius;
  t.turn = 0.1;
  t.arcs = 1;
  return t;
}

Tube SimpGeomInward() {
  Tube t = SimpGeomTilted();
  t.alongFirst = true;
  return t;
}

TEST_F(SimpGeomSession, RecognisesExactCylindersAndRefusesTheRest) {
  const SimpGeomCase cases[] = {
      {"cylinder, radius 10, tilted and moved", SimpGeomTilted(), true, true},
      {"cylinder with its normal towards the axis", SimpGeomInward(), true, false},
      {"corner 0.5e-6 off", SimpGeomCornered(0.5e-6), true, true},
      {"corner 2e-6 off", SimpGeomCornered(2e-6), false, false},
      {"cone, slope 1e-3", SimpGeomFlared(1e-3), false, false},
      {"radius 5e5", SimpGeomWide(5e5), true, true},
      {"radius 2e6: too flat", SimpGeomWide(2e6), false, false},
  };
  for (const SimpGeomCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PSSimpGeom simplifier(Surface(c.tube.Net()));
    ZILKMILVector point, direction, radiusVector;
    bool sense = !c.outward;
    ASSERT_EQ(simplifier.IsCylinder(point, direction, radiusVector, sense), c.cylinder);
    if (!c.cylinder) continue;
    const ZILKMILVector axis{c.tube.axis.x(), c.tube.axis.y(), c.tube.axis.z()};
    const ZILKMILVector origin{c.tube.origin.x(), c.tube.origin.y(), c.tube.origin.z()};
    EXPECT_NEAR(cylinder_test::Length(cylinder_test::Cross(direction, axis)), 0.0, 1e-9);
    EXPECT_NEAR(cylinder_test::FromLine(point, origin, axis), 0.0, 1e-9 * c.tube.r0);
    EXPECT_NEAR(cylinder_test::Length(radiusVector), c.tube.r0, 1e-9 * c.tube.r0);
    // The radius vector runs from the axis, square to it.
    EXPECT_NEAR(cylinder_test::Dot(radiusVector, direction), 0.0, 1e-9 * c.tube.r0);
    EXPECT_EQ(sense, c.outward);
  }
}

// Planes have parallel normals, the null tag no surface, and a surface the kernel will not
// evaluate gives no points: none of them is a cylinder, and the outputs stay as they were.
TEST_F(SimpGeomSession, NoAxisNoCylinder) {
  ZILKPolygonNetWeight3D flat(2, 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) flat.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, 1.0), 1, true);
  const int plane = Surface(
      ZILKBSplineNetDef3D(zilktest::Clamped(1, 1), zilktest::Clamped(1, 1), flat, false, false));
  const int cylinder = Surface(SimpGeomTilted().Net());
  struct Case {
    const char* name;
    int surface;
    bool refuseEvaluation;
  } cases[] = {
      {"plane", plane, false}, {"no surface", 0, false}, {"evaluation refused", cylinder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto refuse = [&c] {
      if (c.refuseEvaluation)
        zilkmil::test::InjectResult("ZILKMILSurfaceEvalWithNormal",
                                    zilkmil::kResultWrongEntityType);
    };
    refuse();
    const ZILKMILVector preset{7, 7, 7};
    ZILKMILVector point = preset, direction = preset, radiusVector = preset;
    bool sense = true;
    EXPECT_FALSE(PSSimpGeom(c.surface).IsCylinder(point, direction, radiusVector, sense));
    EXPECT_EQ(point, preset);
    EXPECT_EQ(direction, preset);
    EXPECT_EQ(radiusVector, preset);
    refuse();
    int out = 42;
    EXPECT_FALSE(PSSimpGeom(c.surface).SimplifyToCylinder(out));
    EXPECT_EQ(out, 42);
    zilkmil::test::ClearInjections();
  }
}

// The replacement is a kernel cylinder of the same axis and radius lying on the surface; the
// surface it was built on stays alive, and the object now holds the cylinder.
TEST_F(SimpGeomSession, SimplifyToCylinderMakesTheKernelCylinder) {
  const Tube tube = SimpGeomTilted();
  const int spline = Surface(tube.Net());
  PSSimpGeom simplifier(spline);
  int cylinder = 0;
  ASSERT_TRUE(simplifier.SimplifyToCylinder(cylinder));
  Keep(cylinder);
  ASSERT_NE(cylinder, 0);
  EXPECT_NE(cylinder, spline);
  EXPECT_EQ(simplifier.GetSurface(), cylinder);
  EXPECT_TRUE(cylinder_test::IsLive(spline));
  EXPECT_EQ(cylinder_test::ClassOf(cylinder), zilkmil::kClassCylinder);
  ZILKMILCylinderDef def;
  ASSERT_EQ(ZILKMILGetCylinder(cylinder, &def), zilkmil::kResultOk);
  EXPECT_NEAR(def.radius, tube.r0, 1e-9);
  const ZILKMILVector axis{tube.axis.x(), tube.axis.y(), tube.axis.z()};
  EXPECT_NEAR(cylinder_test::Length(cylinder_test::Cross(def.basis.axis, axis)), 0.0, 1e-9);
  // Every point of the B-spline lies on the cylinder.
  ZILKMILSpan span;
  ASSERT_EQ(ZILKMILSurfaceGetSpan(spline, &span), zilkmil::kResultOk);
  for (int i = 0; i <= 6; ++i) {
    for (int j = 0; j <= 6; ++j) {
      ZILKMILVector p;
      const ZILKMILUVPoint uv{span.u_low + (span.u_high - span.u_low) * i / 6.0,
                              span.v_low + (span.v_high - span.v_low) * j / 6.0};
      ASSERT_EQ(ZILKMILEvaluateSurface(spline, uv, 0, 0, 0, &p), zilkmil::kResultOk);
      EXPECT_NEAR(cylinder_test::FromLine(p, def.basis.location, def.basis.axis), tube.r0, 1e-9);
    }
  }
}

// A cylinder that its geometry check faults is deleted: the session keeps no geometry it did not
// have before, the object still holds the surface and the caller's tag is untouched.
TEST_F(SimpGeomSession, ACylinderFailingItsCheckIsDeleted) {
  const int spline = Surface(SimpGeomTilted().Net());
  int n = 0;
  int* before = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskGeoms(partition_, &n, &before), zilkmil::kResultOk);
  const int geometryBefore = n;
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, before);

  ZILKMILCheckError fault;
  fault.code = zilkmil::kFaultGeomDegenerate;
  zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
  PSSimpGeom simplifier(spline);
  int cylinder = 42;
  EXPECT_FALSE(simplifier.SimplifyToCylinder(cylinder));
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCreateCylinder"), 1);
  EXPECT_EQ(cylinder, 42);
  EXPECT_EQ(simplifier.GetSurface(), spline);

  int* after = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskGeoms(partition_, &n, &after), zilkmil::kResultOk);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, after);
  EXPECT_EQ(n, geometryBefore);
}

}  // namespace
