// Our own rolling-ball blend: evaluation by our code, a stored approximation within its error.
#include "occt/geometry/blend_surface.h"

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <cmath>

#include "occt/convert/curve_geom.h"
#include "occt/convert/geom_records.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_bspline.h"
#include "occt/geometry/geometry_eval.h"
#include "occt/geometry/geometry_query.h"

namespace zilkmil {
namespace occt {
namespace {

// Planes x = 0 and y = 0, ball of radius 1 rolling along x = y = 1 for z in [0, 10]: the blend
// is a quarter cylinder of radius 1 about the spine.
SurfaceRef QuarterCylinderBlend(Status& status) {
  ZILKMILBlendSurfDef def;
  def.radius_1 = 1.0;
  def.radius_2 = 1.0;
  def.range_1 = 0.0;
  def.range_2 = 10.0;
  SurfaceRef blend;
  status = MakeBlend(def, SurfaceGeom::Make(new Geom_Plane(gp_Pnt(0, 0, 0), gp::DX())),
                     SurfaceGeom::Make(new Geom_Plane(gp_Pnt(0, 0, 0), gp::DY())),
                     CurveGeom::Make(new Geom_Line(gp_Pnt(1, 1, 0), gp::DZ())), blend);
  return blend;
}

TEST(BlendSurface, QuarterCylinderBetweenTwoPlanes) {
  Status status = Status::kOk;
  const SurfaceRef blend = QuarterCylinderBlend(status);
  ASSERT_EQ(status, Status::kOk);
  ASSERT_TRUE(blend->IsBlend());
  EXPECT_EQ(SurfaceClass(*blend), kClassBlendSurface);
  // v = 0 touches x = 0, v = 1 touches y = 0, everything at distance 1 from the spine.
  std::vector<Point3> d;
  ASSERT_EQ(EvaluateSurface(*blend, 4.0, 0.0, 0, 0, false, d), Status::kOk);
  EXPECT_NEAR(d[0].x, 0.0, 1e-9);
  EXPECT_NEAR(d[0].y, 1.0, 1e-9);
  ASSERT_EQ(EvaluateSurface(*blend, 4.0, 1.0, 0, 0, false, d), Status::kOk);
  EXPECT_NEAR(d[0].y, 0.0, 1e-9);
  for (double v : {0.25, 0.5, 0.75}) {
    ASSERT_EQ(EvaluateSurface(*blend, 7.0, v, 1, 1, false, d), Status::kOk);
    EXPECT_NEAR(std::hypot(d[0].x - 1.0, d[0].y - 1.0), 1.0, 1e-9);
    EXPECT_NEAR(d[0].z, 7.0, 1e-9);
    EXPECT_NEAR(d[1].z, 1.0, 1e-6);                           // along the spine
    EXPECT_NEAR(std::hypot(d[2].x, d[2].y), M_PI / 2, 1e-5);  // the arc: a quarter turn over v
  }
  Point3 n;
  ASSERT_EQ(SurfaceNormal(*blend, 5.0, 0.5, n), Status::kOk);
  EXPECT_NEAR(std::abs(n.x), std::sqrt(0.5), 1e-6);  // the bisector, pointing at the spine or away
  EXPECT_NEAR(n.z, 0.0, 1e-9);
  // The stored approximation is within its stated error and follows the blend's parameters.
  EXPECT_LE(blend->ApproximationError(), kBlendApproximationTolerance);
  for (double u : {0.5, 3.3, 9.5}) {
    for (double v : {0.1, 0.6}) {
      Point3 p;
      ASSERT_EQ(EvaluateBlend(*blend->Blend(), u, v, p), Status::kOk);
      GeomAPI_ProjectPointOnSurf projector(gp_Pnt(p.x, p.y, p.z), blend->Surface());
      EXPECT_LE(projector.LowerDistance(), kBlendApproximationTolerance);
      EXPECT_NEAR(blend->Surface()->Value(u, v).Z(), u, 1e-3);
    }
  }
  // Inversion lands on the blend's own parameters.
  Point3 on;
  ASSERT_EQ(EvaluateBlend(*blend->Blend(), 6.5, 0.3, on), Status::kOk);
  double iu = 0.0, iv = 0.0;
  ASSERT_EQ(InvertOnSurface(*blend, on, iu, iv), Status::kOk);
  EXPECT_NEAR(iu, 6.5, 1e-7);
  EXPECT_NEAR(iv, 0.3, 1e-7);
  DistanceReport distance;
  ASSERT_EQ(PointToSurfaceDistance({1, 1, 5}, *blend, distance), Status::kOk);  // on the spine
  EXPECT_NEAR(distance.distance, 1.0, 1e-9);
  SurfaceRef bspline;
  BSplineConversion report;
  ASSERT_EQ(ConvertSurfaceToBSpline(*blend, 0, 10, 0, 1, true, 1e-5, bspline, report), Status::kOk);
  EXPECT_FALSE(report.exact);
  EXPECT_EQ(ConvertSurfaceToBSpline(*blend, 0, 10, 0, 1, true, 1e-12, bspline, report),
            Status::kToleranceNotMet);
  ZILKMILBlendSurfDef back;
  SurfaceRef s1, s2;
  CurveRef spine;
  ASSERT_EQ(GetBlend(*blend, s1, s2, spine, back), Status::kOk);
  EXPECT_EQ(back.radius_1, 1.0);
  EXPECT_EQ(back.range_2, 10.0);
}

TEST(BlendSurface, OutsideItsRangeOrWithoutSupportsIsRefused) {
  Status status = Status::kOk;
  const SurfaceRef blend = QuarterCylinderBlend(status);
  ASSERT_EQ(status, Status::kOk);
  Point3 p;
  EXPECT_EQ(EvaluateBlend(*blend->Blend(), 11.0, 0.5, p), Status::kOutOfDomain);
  EXPECT_EQ(EvaluateBlend(*blend->Blend(), 5.0, 1.5, p), Status::kOutOfDomain);
  SurfaceRef none;
  EXPECT_EQ(MakeBlend(ZILKMILBlendSurfDef{}, nullptr, nullptr, nullptr, none),
            Status::kBadArgument);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
