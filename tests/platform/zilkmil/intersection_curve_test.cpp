// Intersection curves: the branch of two surfaces' intersection through a point, kept as a curve
// of its own class that lies on both surfaces and knows them.
#include <gtest/gtest.h>

#include <algorithm>

#include "zilktest/session_fixture.h"

namespace {

class IntersectionCurve : public ZilkmilSession {
 protected:
  int Sphere(double r) {
    ZILKMILSphereDef def;
    def.radius = r;
    int tag = 0;
    EXPECT_EQ(ZILKMILCreateSphere(&def, &tag), zilkmil::kResultOk);
    return tag;
  }
  // A cylinder of radius r about the z axis moved to (x, 0, 0).
  int Cylinder(double x, double r) {
    ZILKMILCylinderDef def;
    def.basis.location = ZILKMILVector{x, 0, 0};
    def.radius = r;
    int tag = 0;
    EXPECT_EQ(ZILKMILCreateCylinder(&def, &tag), zilkmil::kResultOk);
    return tag;
  }
  double DistanceTo(int geometry, const ZILKMILVector& p) {
    ZILKMILGeomRangeVectorOpt options;
    int range = 0;
    ZILKMILRangeSingleReport report;
    EXPECT_EQ(ZILKMILGeomGetMinDistanceFromVector(geometry, p, &options, &range, &report),
              zilkmil::kResultOk);
    return report.distance;
  }
};

TEST_F(IntersectionCurve, BranchThroughThePointLiesOnBothSurfaces) {
  const int sphere = Sphere(2.0);
  const int cylinder = Cylinder(0.5, 1.0);
  // Two closed loops, above and below the equator: the upper one is asked for.
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateIntersectionCurve(sphere, cylinder, ZILKMILVector{1.5, 0, 1.3}, &curve),
            zilkmil::kResultOk);
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(curve, &cls), zilkmil::kResultOk);
  EXPECT_EQ(cls, zilkmil::kClassIntersectionCurve);
  ZILKMILDomain d;
  ASSERT_EQ(ZILKMILGetCurveDomain(curve, &d), zilkmil::kResultOk);
  for (int i = 0; i <= 20; ++i) {
    ZILKMILVector p;
    ASSERT_EQ(ZILKMILEvaluateCurve(curve, d.low + (d.high - d.low) * i / 20, 0, &p),
              zilkmil::kResultOk);
    EXPECT_LT(DistanceTo(sphere, p), 1e-6) << i;
    EXPECT_LT(DistanceTo(cylinder, p), 1e-6) << i;
    EXPECT_GT(p.z, 0.0) << "the branch through the point";
  }
  const std::vector<int> surfaces = TagList(ZILKMILGetCurveCommonSurfs, curve);
  EXPECT_EQ(surfaces, (std::vector<int>{sphere, cylinder}));
}

TEST_F(IntersectionCurve, SurfacesThatDoNotMeetMakeNoCurve) {
  const int sphere = Sphere(1.0);
  const int cylinder = Cylinder(5.0, 1.0);
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateIntersectionCurve(sphere, cylinder, ZILKMILVector{}, &curve),
            zilkmil::kResultFailure);
  EXPECT_EQ(curve, 0);
  EXPECT_EQ(ZILKMILCreateIntersectionCurve(sphere, 0, ZILKMILVector{}, &curve),
            zilkmil::kResultNotAnEntity);
}

}  // namespace
