// Gk_BSplNetUtil::reverse on a net with unclamped, uneven knots: the range stays and the surface
// at (low + high - u, v) after is the surface at (u, v) before.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gk/gk_bsplnetutil.h"
#include "zilktest/curve_fixtures.h"

namespace {

using zilktest::Knots;

// Builds a rational net of degree 3 by 2 with uneven weights, reverses one copy in u and another
// in v, and compares each with the untouched net on a 9 by 9 grid of parameters. Each direction
// starts from a fresh copy, so neither check builds on the other's result.
TEST(NetUtilUnclamped, ReverseKeepsTheRangeOfAnUnevenUnclampedNet) {
  // The flat knot count must be control points + degree + 1: 7 + 3 + 1 = 11 in u, 4 + 2 + 1 = 7 in
  // v. Unclamped, the u range runs from uFlat[3] = 2.0 to uFlat[7] = 6.5.
  const std::vector<double> uFlat = {0.0, 0.5, 1.5, 2.0, 3.0, 4.0, 5.0, 6.5, 7.0, 9.0, 9.5};
  const std::vector<double> vFlat = {-1.0, -0.25, 0.0, 1.0, 1.5, 3.0, 3.25};
  const int nu = 7, nv = 4;
  ZILKPolygonNetWeight3D poles(nu, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      poles.at(i, j) = ZILKWeightPoint3D(
          ZILKPoint3D(i + 0.2 * std::sin(j), j + 0.1 * std::cos(i), std::sin(0.8 * i + 0.3 * j)),
          0.9 + 0.2 * std::fabs(std::sin(1.3 * i + 0.7 * j)), true);
  const ZILKBSplineNetDef3D net(Knots(3, uFlat), Knots(2, vFlat), poles, false, false);
  ASSERT_TRUE(net.isValid());
  for (bool inU : {true, false}) {
    ZILKBSplineNetDef3D r = net;
    ASSERT_TRUE(Gk_BSplNetUtil::reverse(r, inU).IsSuccess());
    EXPECT_EQ(r.uDomain().low(), net.uDomain().low());
    EXPECT_EQ(r.uDomain().high(), net.uDomain().high());
    EXPECT_EQ(r.vDomain().low(), net.vDomain().low());
    EXPECT_EQ(r.vDomain().high(), net.vDomain().high());
    // Low plus high turns a parameter into its mirror: 2.0 + 6.5 = 8.5 in u, so 3.125 is paired
    // with 5.375.
    const double su = net.uDomain().low() + net.uDomain().high();
    const double sv = net.vDomain().low() + net.vDomain().high();
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) {
        const double u = net.uDomain().locate(a / 8.0), v = net.vDomain().locate(b / 8.0);
        const ZILKPoint2D mirrored = inU ? ZILKPoint2D(su - u, v) : ZILKPoint2D(u, sv - v);
        EXPECT_LT(r.eval(mirrored).Distance(net.eval(ZILKPoint2D(u, v))), 1e-12)
            << (inU ? "in u" : "in v") << " at (" << u << ", " << v << ")";
      }
  }
}

}  // namespace
