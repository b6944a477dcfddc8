// Surface re-lofting: iso-curves taken away from a bad parameter point are lofted into a new
// surface, which replaces a face's surface of a real body all or nothing; a surface still used
// by another face is not deleted.
#include "geom/zilksurfaceloftutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "geom/ps_surfacetranslator.h"
#include "geom_test_support.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::Clamped;

// A wavy bicubic patch over [0, 1] x [0, 1].
int WavySurface() {
  ZILKPolygonNetWeight3D net(5, 4);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, 0.3 * std::sin(i + 2.0 * j)), 1.0, true);
  return Ps_SurfaceTranslator::CreateSplineSurface(
      ZILKBSplineNetDef3D(Clamped(3, 2), Clamped(3, 1), net, false, false), ZILKMorph3D());
}

// The u parameter of an iso-curve: its start point inverted on the surface.
double IsoU(int surface, int curve) {
  ZILKMILDomain d{};
  EXPECT_EQ(ZILKMILGetCurveDomain(curve, &d), zilkmil::kResultOk);
  const ZILKMILVector p = geom_test::Eval(curve, d.low);
  ZILKMILUVPoint uv;
  EXPECT_EQ(ZILKMILInvertOnSurface(surface, p, &uv), zilkmil::kResultOk);
  return uv.u;
}

std::vector<double> Us(int surface, const std::vector<int>& curves) {
  std::vector<double> out;
  for (int c : curves) out.push_back(std::round(IsoU(surface, c) * 1000.0) / 1000.0);
  return out;
}

class Relofting : public ConnectorSession {
 protected:
  void TearDown() override {
    zilkmil::test::ClearInjections();
    for (int tag : made_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    ConnectorSession::TearDown();
  }
  std::vector<int> made_;
};

TEST_F(Relofting, IsoCurvesKeepAwayFromTheSkipPoint) {
  const int surface = WavySurface();
  ASSERT_NE(surface, 0);
  made_.push_back(surface);
  // The kernel's continuity check refuses the lofts of this many curves (84); the healer's
  // lofts run with it off.
  const Ps_ContinuityCheckGuard continuity(false);
  ZILKSurfaceLoftutil loft(surface, ZILKMILUVPoint{0.52, 0.5}, 20);
  ASSERT_EQ(loft.LoftInU(20), zilkmil::kResultOk);
  EXPECT_EQ(Us(surface, loft.FullList()),
            (std::vector<double>{0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.65, 0.7, 0.75,
                                 0.8, 0.85, 0.9, 0.95, 1}));
  EXPECT_EQ(Us(surface, loft.SparseList()), (std::vector<double>{0, 0.1, 0.2, 0.3, 0.8, 0.9, 1}));
  ASSERT_NE(loft.GetSurface(), 0);
  made_.push_back(loft.GetSurface());
  // The sparse list lofts as well.
  ASSERT_EQ(loft.LoftInU(10), zilkmil::kResultOk);
  ASSERT_NE(loft.GetSurface(), 0);
  made_.push_back(loft.GetSurface());
  for (int c : loft.FullList()) made_.push_back(c);
}

// The count decides the last curve: with n = 8 it lies on the boundary, far from a skip point
// outside the span, and every curve is kept.
TEST_F(Relofting, TheCountSetsTheCurves) {
  const int surface = WavySurface();
  ASSERT_NE(surface, 0);
  made_.push_back(surface);
  ZILKSurfaceLoftutil loft(surface, ZILKMILUVPoint{-1000.0, -1000.0}, 8);
  ASSERT_EQ(loft.LoftInV(8), zilkmil::kResultOk);
  ASSERT_EQ(loft.FullList().size(), 9u);
  ZILKMILDomain d{};
  ASSERT_EQ(ZILKMILGetCurveDomain(loft.FullList().back(), &d), zilkmil::kResultOk);
  ZILKMILUVPoint uv;
  ASSERT_EQ(ZILKMILInvertOnSurface(surface, geom_test::Eval(loft.FullList().back(), d.low), &uv),
            zilkmil::kResultOk);
  EXPECT_NEAR(uv.v, 1.0, 1e-12);
  made_.push_back(loft.GetSurface());
  for (int c : loft.FullList()) made_.push_back(c);
  // A loft with another m before any with m = n lofts the empty sparse list: nothing.
  ZILKSurfaceLoftutil fresh(surface, ZILKMILUVPoint{0.5, 0.5}, 8);
  EXPECT_NE(fresh.LoftInU(4), zilkmil::kResultOk);
  EXPECT_EQ(fresh.GetSurface(), 0);
}

TEST_F(Relofting, ValidatingModeLoftsTheCheckedCurves) {
  const int surface = WavySurface();
  ASSERT_NE(surface, 0);
  made_.push_back(surface);
  const Ps_ContinuityCheckGuard continuity(false);
  ZILKSurfaceLoftutil loft(surface, ZILKMILUVPoint{-1000.0, -1000.0}, 20);
  ASSERT_EQ(loft.LoftInUWithValidCurves(), zilkmil::kResultOk);
  EXPECT_EQ(loft.FullList().size(), 21u);
  ASSERT_NE(loft.GetSurface(), 0);
  made_.push_back(loft.GetSurface());
  for (int c : loft.FullList()) made_.push_back(c);
  // The loft runs along every curve (the kernel fits its sections within a few thousandths).
  for (int c : loft.FullList()) {
    ZILKMILDomain d{};
    ASSERT_EQ(ZILKMILGetCurveDomain(c, &d), zilkmil::kResultOk);
    const ZILKMILVector p = geom_test::Eval(c, 0.5 * (d.low + d.high));
    ZILKMILUVPoint uv;
    ASSERT_EQ(ZILKMILInvertOnSurface(loft.GetSurface(), p, &uv), zilkmil::kResultOk);
    const ZILKMILVector q = geom_test::EvalSurface(loft.GetSurface(), uv.u, uv.v);
    EXPECT_LT(std::hypot(q.x - p.x, q.y - p.y, q.z - p.z), 5e-3);
  }
}

class FaceReplacement : public Relofting {
 protected:
  void SetUp() override {
    Relofting::SetUp();
    body_ = Import();
    faces_ = geom_test::Tags(ZILKMILBodyGetFaces, body_);
    ASSERT_EQ(faces_.size(), 6u);
  }
  void TearDown() override {
    for (int b : bodies_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &b);
    Relofting::TearDown();
  }
  int Import() {
    int body = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(geom_test::ModelPath("box10.brep").c_str(), &body),
              zilkmil::kResultOk);
    bodies_.push_back(body);
    return body;
  }
  static int Faults(int body) {
    ZILKMILBodyCheckOpt options;
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), zilkmil::kResultOk);
    if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
    return faults != nullptr ? n : 0;
  }
  static int SurfaceOf(int face) {
    int surface = 0;
    ZILKMILLogical sense = 1;
    EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), zilkmil::kResultOk);
    return surface;
  }
  // A loft through the iso-curves of the B-spline form of the face's plane, well beyond the face.
  int LoftedPlaneOf(int face) {
    // A copy of the plane, so that the face's own surface has nothing built on it.
    ZILKMILPlaneDef def;
    EXPECT_EQ(ZILKMILGetPlane(SurfaceOf(face), &def), zilkmil::kResultOk);
    int plane = 0;
    EXPECT_EQ(ZILKMILCreatePlane(&def, &plane), zilkmil::kResultOk);
    ZILKMILSpan span{-30.0, -30.0, 30.0, 30.0};
    int bspline = 0;
    ZILKMILLogical exact = 0;
    EXPECT_EQ(ZILKMILSurfaceConvertToBSpline(plane, span, 0, 1, 1e-8, &bspline, &exact),
              zilkmil::kResultOk);
    made_.push_back(plane);
    made_.push_back(bspline);
    ZILKSurfaceLoftutil loft(bspline, ZILKMILUVPoint{-1000.0, -1000.0}, 10);
    EXPECT_EQ(loft.LoftInU(10), zilkmil::kResultOk);
    for (int c : loft.FullList()) made_.push_back(c);
    return loft.GetSurface();
  }
  int body_ = 0;
  std::vector<int> bodies_;
  std::vector<int> faces_;
};

TEST_F(FaceReplacement, ALoftedSurfaceReplacesAFaceSurfaceAndTheBodyChecks) {
  const int face = faces_.front();
  const int old = SurfaceOf(face);
  const int lofted = LoftedPlaneOf(face);
  ASSERT_NE(lofted, 0);
  ASSERT_EQ(ZILKSurfaceLoftutil::ReplaceFaceSurface(face, lofted), zilkmil::kResultOk);
  EXPECT_EQ(SurfaceOf(face), lofted);
  EXPECT_EQ(Faults(body_), 0);
  // The old surface belonged to this face alone and is gone.
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(old, &cls), zilkmil::kResultNotAnEntity);
}

// The same plane on a face of a second box: replacing it on the first box leaves it alive for
// the second one, whose body still checks.
TEST_F(FaceReplacement, ASurfaceAnotherFaceUsesIsNotDeleted) {
  const int face = faces_.front();
  const int shared = SurfaceOf(face);
  const int other = Import();
  const std::vector<int> otherFaces = geom_test::Tags(ZILKMILBodyGetFaces, other);
  ASSERT_EQ(otherFaces.size(), 6u);
  const int twin = otherFaces.front();
  int twinSurface = 0;
  ZILKMILLogical sense = 1;
  ASSERT_EQ(ZILKMILFaceGetOrientedSurface(twin, &twinSurface, &sense), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(twin), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &twin, &shared, &sense), zilkmil::kResultOk);
  made_.push_back(twinSurface);
  ASSERT_EQ(Faults(other), 0);

  const int lofted = LoftedPlaneOf(face);
  ASSERT_EQ(ZILKSurfaceLoftutil::ReplaceFaceSurface(face, lofted), zilkmil::kResultOk);
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(shared, &cls), zilkmil::kResultOk);
  EXPECT_EQ(SurfaceOf(twin), shared);
  EXPECT_EQ(Faults(other), 0);
  EXPECT_EQ(Faults(body_), 0);
}

// A failing attach leaves the face as it was: its old surface, and a body that checks.
TEST_F(FaceReplacement, AFailedReplacementLeavesTheFaceWhole) {
  const int face = faces_.front();
  const int old = SurfaceOf(face);
  const int lofted = LoftedPlaneOf(face);
  ASSERT_NE(lofted, 0);
  made_.push_back(lofted);
  zilkmil::test::InjectResult("ZILKMILFacesAttachSurfaces", zilkmil::kResultBadArgument, 1);
  EXPECT_EQ(ZILKSurfaceLoftutil::ReplaceFaceSurface(face, lofted), zilkmil::kResultBadArgument);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(SurfaceOf(face), old);
  EXPECT_EQ(Faults(body_), 0);
  // Nothing to put on: 157, face untouched.
  EXPECT_EQ(ZILKSurfaceLoftutil::ReplaceFaceSurface(face, 0), 157);
  EXPECT_EQ(SurfaceOf(face), old);
}

}  // namespace
