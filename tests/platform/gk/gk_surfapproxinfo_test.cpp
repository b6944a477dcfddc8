// Approximation info carries pcurve points onto the approximating surface; coincident control
// points of a net are merged on a copy.
#include "gk/gk_surfapproxinfo.h"

#include <gtest/gtest.h>

#include "gk/gk_bsplnetutil.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplineutil.h"
#include "zilktest/surface_fixtures.h"

namespace {

TEST(SurfApproxInfoTest, LinearInfoMapsPointsAndHandlesShareIt) {
  // Each map holds the factors of u and v and a constant: u' = 2u + 1 and v' = 0.5v, so (1, 4)
  // goes to (3, 2).
  const Gk_BiLinMap map(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(0.0, 0.5, 0.0));
  Gk_SurfApproxInfoHandle info(new Gk_SurfApproxInfo(map, 1e-6));
  EXPECT_EQ(info->getPCurveState(), Gk_SurfApproxInfo::kPCurvesMapped);
  {
    // Copying the handle shares the object and raises its count. The inner scope ends the copy's
    // life before the point is mapped through the first handle.
    const Gk_SurfApproxInfoHandle copy = info;
    EXPECT_EQ(info->GetReferenceCount(), 2);
  }
  ZILKPoint2D uv(1.0, 4.0);
  info->adjustPoint(uv);
  EXPECT_EQ(uv, ZILKPoint2D(3.0, 2.0));
}

TEST(SurfApproxInfoTest, ProjectionCarriesPointsOntoTheApproximation) {
  // A piece of a sphere approximated by a B-spline net reparametrised to the unit square.
  const Gk_BaseSurface3Handle sphere(new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(
      ZILKPoint3D(), ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 0), ZILKPoint3D(0, 0, 2))));
  const Gk_Span piece(Gk_Domain(0.2, 1.4), Gk_Domain(-0.6, 0.9));
  ZILPResult err;
  ZILKBSplineNetDef3D net = sphere->bspline(piece, 1e-7, &err);
  ASSERT_TRUE(err.IsSuccess());
  // The net now runs over the unit square while the sphere keeps its angles, so a point's
  // parameters on one surface are not those on the other.
  ASSERT_TRUE(
      Gk_BSplNetUtil::reparametrise(net, Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 1))).IsSuccess());
  const Gk_Surface3Handle original = Gk_Surface3::Create(sphere);
  const Gk_Surface3Handle approx =
      Gk_Surface3::Create(Gk_BaseSurface3Handle(new Gk_BSSurface3(net)));
  // Takes the piece onto the unit square: u = 0.2 gives 0 and u = 1.4 gives 1.2 / 1.2 = 1; v =
  // -0.6 gives 0 and v = 0.9 gives 1.5 / 1.5 = 1.
  const Gk_BiLinMap map(Gk_LinMapExt(Gk_LinMap(1 / 1.2, -0.2 / 1.2), true),
                        Gk_LinMapExt(Gk_LinMap(1 / 1.5, 0.6 / 1.5), false));
  const Gk_SurfApproxInfoHandle info(new Gk_SurfProjApproxInfo(original, approx, map, 1e-7));
  EXPECT_EQ(info->getPCurveState(), Gk_SurfApproxInfo::kPCurvesAdjusted);
  for (double a : {0.1, 0.5, 0.9}) {
    const ZILKPoint2D uv(piece.uDomain().locate(a), piece.vDomain().locate(1 - a));
    ZILKPoint2D moved = uv;
    info->adjustPoint(moved);
    // Compares the two surface points, since the adjusted parameters have no simple closed form to
    // test against.
    EXPECT_LT(approx->eval(moved).Distance(original->eval(uv)), 1e-7);
  }
}

TEST(SplineUtilSurfaceTest, CoincidentVerticesAreMergedOnACopy) {
  ZILKBSplineNetDef3D net = zilktest::MakeNet(2, 2, 4, 4, false, true);
  // The two control points are now 1e-9 apart, inside the merge tolerance of 1e-8 used next.
  net.controlPoint(1, 1).SetCoords(net.controlPoint(1, 2).GetCoords() + ZILKPoint3D(1e-9, 0, 0));
  const ZILKBSplineNetDef3D fixed = Gk_SplineUtil::correctSrfCoincidentVertices(net, 1e-8);
  EXPECT_EQ(fixed.controlPoint(1, 1).GetCoords(), fixed.controlPoint(1, 2).GetCoords());
  EXPECT_NE(net.controlPoint(1, 1).GetCoords(), net.controlPoint(1, 2).GetCoords());
  EXPECT_LT(zilktest::MaxDeviation(fixed, net, net.span()), 1e-9);
  // An invalid net comes back as it was.
  ZILKBSplineNetDef3D bad = net;
  // A zero weight makes the net invalid, because the coordinates are divided by it.
  bad.controlPoint(0, 0).SetHomogeneousWeight(0.0);
  EXPECT_EQ(Gk_SplineUtil::correctSrfCoincidentVertices(bad, 1e-8).controlPoint(1, 1).GetCoords(),
            bad.controlPoint(1, 1).GetCoords());
}

}  // namespace
