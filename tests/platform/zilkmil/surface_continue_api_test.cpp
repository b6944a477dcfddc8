// A B-spline surface continued past its parameter box through the library: a new surface of its
// own tag, the old one left as it was, the same points inside the old box and a span that covers
// the one asked; the refusals under their codes, nothing made.
#include <gtest/gtest.h>

#include <cmath>

#include "zilkmil/zilkmil.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace surface_continue_api {

class SurfaceContinueApi : public ZilkmilSession {
 protected:
  // A curved biquadratic patch over [0, 1] x [0, 1], one inner knot in u.
  int Patch() {
    std::vector<double> vertices;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i)
        vertices.insert(vertices.end(), {2.0 * i, 3.0 * j, 0.2 * ((i * j) % 3) + 0.1 * i * i});
    const double u_knots[] = {0, 0, 0, 0.4, 1, 1, 1};
    const double v_knots[] = {0, 0, 0, 1, 1, 1};
    int patch = 0;
    EXPECT_EQ(
        ZILKMILCreateBSplSurface_2(3, 3, 3, 4, 3, vertices.data(), u_knots, v_knots, 0, 0, &patch),
        kResultOk);
    return patch;
  }

  static ZILKMILVector Point(int surface, double u, double v) {
    ZILKMILVector p{};
    EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, &p), kResultOk);
    return p;
  }
};

TEST_F(SurfaceContinueApi, ANewSurfaceCoversTheSpanWithTheOldPointsInsideTheOldBox) {
  const int patch = Patch();
  ZILKMILSpan asked;
  asked.u_low = -0.004, asked.u_high = 0.5, asked.v_low = 0.2, asked.v_high = 1.006;
  int continued = 0;
  ASSERT_EQ(ZILKMILSurfaceContinueToSpan(patch, asked, &continued), kResultOk);
  ASSERT_NE(continued, 0);
  EXPECT_NE(continued, patch);
  int surfaceClass = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(continued, &surfaceClass), kResultOk);
  EXPECT_EQ(surfaceClass, kClassBSplineSurface);
  ZILKMILSpan old, made;
  ASSERT_EQ(ZILKMILSurfaceGetSpan(patch, &old), kResultOk);
  ASSERT_EQ(ZILKMILSurfaceGetSpan(continued, &made), kResultOk);
  EXPECT_EQ(old.u_low, 0.0);
  EXPECT_EQ(old.v_high, 1.0);
  EXPECT_EQ(made.u_low, -0.004);
  EXPECT_EQ(made.u_high, 1.0);
  EXPECT_EQ(made.v_low, 0.0);
  EXPECT_EQ(made.v_high, 1.006);
  for (double u : {0.0, 0.13, 0.4, 0.77, 1.0})
    for (double v : {0.0, 0.5, 1.0}) {
      const ZILKMILVector a = Point(patch, u, v), b = Point(continued, u, v);
      EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 0.0, 1e-12) << u << " " << v;
    }
}

TEST_F(SurfaceContinueApi, WhatCannotBeContinuedIsRefusedWithItsCode) {
  const int patch = Patch();
  ZILKMILPlaneDef def;
  def.basis.axis = {0, 0, 1};
  def.basis.ref_direction = {1, 0, 0};
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&def, &plane), kResultOk);
  struct Refusal {
    const char* what;
    int surface;
    ZILKMILSpan span;
    ZILKMILResult expected;
  };
  const Refusal refusals[] = {
      {"not a B-spline", plane, {-0.001, 0.0, 1.0, 1.0}, kResultWrongEntityType},
      {"inside the box", patch, {0.1, 0.1, 0.9, 0.9}, kResultBadArgument},
      {"farther than 1 %", patch, {0.0, -0.02, 1.0, 1.0}, kResultSpanTooLarge},
  };
  for (const Refusal& r : refusals) {
    int continued = -1;
    EXPECT_EQ(ZILKMILSurfaceContinueToSpan(r.surface, r.span, &continued), r.expected) << r.what;
    EXPECT_EQ(continued, 0) << r.what;
  }
  EXPECT_EQ(ZILKMILSurfaceContinueToSpan(patch, ZILKMILSpan{}, nullptr), kResultBadArgument);
}

}  // namespace surface_continue_api
