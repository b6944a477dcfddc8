// Surface derivatives of every elementary kind against finite differences of the surface's
// points: the first and second derivatives the callers build normals and curvatures from.
#include <cmath>
#include <functional>

#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

// With both derivative orders at 0 the evaluator writes a single vector, so an array of one is
// enough. A failed call is recorded as a failure but does not stop the test.
ZILKMILVector Point(int surface, double u, double v) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p), kResultOk);
  return p[0];
}

double Gap(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

ZILKMILVector Difference(const ZILKMILVector& a, const ZILKMILVector& b, double h) {
  return ZILKMILVector{(a.x - b.x) / h, (a.y - b.y) / h, (a.z - b.z) / h};
}

TEST_F(ZilkmilSession, SurfaceDerivativesAreThoseOfTheSurfacePoints) {
  ZILKMILDualAxisDef frame;
  frame.location = {1, -2, 0.5};
  // The axis is not of unit length and is not square to ref_direction (their dot product is 0.3),
  // so the surfaces stand tilted and the derivatives have parts in more than one coordinate.
  frame.axis = {0.3, 0.2, 1};
  frame.ref_direction = {1, 0, 0};
  const std::function<int()> makers[] = {
      [&] {
        ZILKMILPlaneDef d;
        d.basis = frame;
        int s = 0;
        EXPECT_EQ(ZILKMILCreatePlane(&d, &s), kResultOk);
        return s;
      },
      [&] {
        ZILKMILCylinderDef d;
        d.basis = frame;
        d.radius = 2;
        int s = 0;
        EXPECT_EQ(ZILKMILCreateCylinder(&d, &s), kResultOk);
        return s;
      },
      [&] {
        ZILKMILConeDef d;
        d.basis = frame;
        d.radius = 2;
        d.half_angle = 0.3;
        int s = 0;
        EXPECT_EQ(ZILKMILCreateCone(&d, &s), kResultOk);
        return s;
      },
      [&] {
        ZILKMILSphereDef d;
        d.basis = frame;
        d.radius = 3;
        int s = 0;
        EXPECT_EQ(ZILKMILCreateSphere(&d, &s), kResultOk);
        return s;
      },
      [&] {
        ZILKMILTorusDef d;
        d.basis = frame;
        d.major_radius = 5;
        d.minor_radius = 1;
        int s = 0;
        EXPECT_EQ(ZILKMILCreateTorus(&d, &s), kResultOk);
        return s;
      },
  };
  // A forward difference is off by about h/2 times the next derivative, here around 1e-6, and
  // rounding adds roughly 1e-15 / 1e-6 = 1e-9. Both stay well under the 1e-4 allowed below.
  const double h = 1e-6;
  for (const auto& make : makers) {
    const int s = make();
    ASSERT_NE(s, 0);
    for (double u : {0.0, 0.7, 2.5}) {
      for (double v : {-0.9, 0.4, 1.1}) {
        // Point, d/du, d/dv and d2/dudv (u fastest), then each against differences.
        ZILKMILVector d[4];
        // Orders 1 and 1 give (1 + 1) * (1 + 1) = 4 vectors, which is the size of d.
        ASSERT_EQ(ZILKMILEvaluateSurface(s, ZILKMILUVPoint{u, v}, 1, 1, 0, d), kResultOk);
        const ZILKMILVector p = Point(s, u, v);
        EXPECT_LT(Gap(d[0], p), 1e-12);
        EXPECT_LT(Gap(d[1], Difference(Point(s, u + h, v), p, h)), 1e-4) << u << " " << v;
        EXPECT_LT(Gap(d[2], Difference(Point(s, u, v + h), p, h)), 1e-4) << u << " " << v;
        // The mixed derivative is checked by differencing d/dv between u and u + h. Differencing
        // points twice would divide rounding by h squared, about 1e-15 / 1e-12 = 1e-3, and drown
        // the 1e-4 limit.
        ZILKMILVector e[4];
        ASSERT_EQ(ZILKMILEvaluateSurface(s, ZILKMILUVPoint{u + h, v}, 1, 1, 0, e), kResultOk);
        EXPECT_LT(Gap(d[3], Difference(e[2], d[2], h)), 1e-4) << u << " " << v;
      }
    }
  }
}

}  // namespace
