// The affine maps of the peer's parametrisation: composition, inverses and what they move.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zilkpeer/zilk_peer_parametrisation.h"

namespace {

struct PmMap2Case {
  const char* name;
  ZILKPeerMap2 map;
  // True where the map's determinant is negative, which is when the peer's du x dv points to the
  // other side.
  bool turnsNormal;
};

// Takes the coefficients in the order of the two rows: the new u is a u + b v + c, the new v is d
// u + e v + f.
ZILKPeerMap2 PmMake(double a, double b, double c, double d, double e, double f) {
  ZILKPeerMap2 m;
  const double values[6] = {a, b, c, d, e, f};
  for (int i = 0; i < 6; ++i) m.c[i] = values[i];
  return m;
}

std::vector<PmMap2Case> PmMaps() {
  // Not of unit length: it measures 5, which the extruded maps have to take into account.
  const double direction[3] = {0.0, 3.0, 4.0};
  // The expected sides can be checked by hand. Revolved takes (u, v) to (v, scale u + shift), with
  // determinant -scale, so a profile scale of 2 turns the normal and -2 does not. The sheared map
  // has 1.5 * 0.8 + 0.4 * 0.3 = 1.32 and keeps it.
  return {
      {"identity", ZILKPeerParametrisation::Identity2(), false},
      {"cone", ZILKPeerParametrisation::Cone(0.3), false},
      {"lemon", ZILKPeerParametrisation::Torus(3), true},
      {"revolved", ZILKPeerParametrisation::Revolved({2.0, 0.5}), true},
      // A profile read against its own direction turns the normal back.
      {"revolved reversed profile", ZILKPeerParametrisation::Revolved({-2.0, 0.5}), false},
      {"extruded", ZILKPeerParametrisation::Extruded(direction, {0.25, -1.0}), false},
      {"extruded reversed profile", ZILKPeerParametrisation::Extruded(direction, {-1.0, 0.0}),
       true},
      {"sheared", PmMake(1.5, 0.4, -2.0, -0.3, 0.8, 7.0), false},
  };
}

TEST(PeerMap, InverseAndCompositionAreExact) {
  const double samples[][2] = {{0.0, 0.0}, {1.25, -3.5}, {-40.0, 12.0}, {3.0e3, 1.0e-3}};
  for (const PmMap2Case& first : PmMaps()) {
    ZILKPeerMap2 inverse;
    ASSERT_TRUE(first.map.Inverse(inverse)) << first.name;
    for (const PmMap2Case& second : PmMaps()) {
      // The map the method is called on is applied first. The samples check that order against two
      // separate Apply calls, which would differ if the factors were exchanged.
      const ZILKPeerMap2 both = first.map.Then(second.map);
      for (const auto& s : samples) {
        double a = 0.0, b = 0.0, x = 0.0, y = 0.0, u = 0.0, v = 0.0;
        first.map.Apply(s[0], s[1], a, b);
        second.map.Apply(a, b, x, y);
        both.Apply(s[0], s[1], u, v);
        // The allowed error grows with the result, because samples such as 3000 lose absolute
        // precision in proportion to their size.
        const double scale = 1.0 + std::fabs(x) + std::fabs(y);
        EXPECT_NEAR(u, x, 1e-12 * scale) << first.name << " then " << second.name;
        EXPECT_NEAR(v, y, 1e-12 * scale) << first.name << " then " << second.name;
      }
      EXPECT_NEAR(both.Determinant(), first.map.Determinant() * second.map.Determinant(), 1e-12);
    }
    for (const auto& s : samples) {
      double a = 0.0, b = 0.0, u = 0.0, v = 0.0;
      first.map.Apply(s[0], s[1], a, b);
      inverse.Apply(a, b, u, v);
      const double scale = 1.0 + std::fabs(s[0]) + std::fabs(s[1]);
      EXPECT_NEAR(u, s[0], 1e-12 * scale) << first.name;
      EXPECT_NEAR(v, s[1], 1e-12 * scale) << first.name;
    }
  }
}

TEST(PeerMap, SingularOrNonFiniteMapsHaveNoInverse) {
  const double nan = std::nan("");
  // The second row (2, 4) is twice the first (1, 2), so the determinant 1 * 4 - 2 * 2 is exactly
  // zero.
  const ZILKPeerMap2 flat = PmMake(1.0, 2.0, 0.0, 2.0, 4.0, 0.0);
  // The NaN sits in a shift, which the determinant does not contain: that is still 1. Looking at
  // the determinant alone would accept this map.
  const ZILKPeerMap2 notFinite = PmMake(1.0, 0.0, nan, 0.0, 1.0, 0.0);
  ZILKPeerMap2 kept = PmMake(9.0, 9.0, 9.0, 9.0, 9.0, 9.0);
  EXPECT_FALSE(flat.Inverse(kept));
  EXPECT_FALSE(notFinite.Inverse(kept));
  EXPECT_EQ(kept.c[0], 9.0);  // untouched on failure
  ZILKPeerMap1 kept1{9.0, 9.0};
  EXPECT_FALSE((ZILKPeerMap1{0.0, 1.0}).Inverse(kept1));
  EXPECT_FALSE((ZILKPeerMap1{1.0, INFINITY}).Inverse(kept1));
  EXPECT_EQ(kept1.scale, 9.0);
}

TEST(PeerMap, NormalSideFollowsTheDeterminant) {
  for (const PmMap2Case& c : PmMaps()) {
    const bool turns = c.turnsNormal;
    EXPECT_EQ(c.map.TurnsNormal(), turns) << c.name;
    // Two reversals cancel: a source that is itself reversed agrees with the peer exactly when the
    // map turns the normal.
    EXPECT_EQ(ZILKPeerParametrisation::PeerNormalAgrees(true, c.map), !turns) << c.name;
    EXPECT_EQ(ZILKPeerParametrisation::PeerNormalAgrees(false, c.map), turns) << c.name;
  }
}

TEST(PeerMap, BoxesAndIntervalsMoveByTheirCorners) {
  const double u[2] = {1.0, 2.0};
  const double v[2] = {-1.0, 3.0};
  double uOut[2] = {0.0, 0.0}, vOut[2] = {0.0, 0.0};
  // A revolution swaps the box's sides and reverses the profile's side.
  ZILKPeerParametrisation::MoveBox(ZILKPeerParametrisation::Revolved({-2.0, 0.5}), u, v, uOut,
                                   vOut);
  // The new u is the old v, so its range is [-1, 3]. The new v is -2 u + 0.5, which gives -1.5 at
  // u = 1 and -3.5 at u = 2, and the ends have to be put in increasing order.
  EXPECT_DOUBLE_EQ(uOut[0], -1.0);
  EXPECT_DOUBLE_EQ(uOut[1], 3.0);
  EXPECT_DOUBLE_EQ(vOut[0], -3.5);
  EXPECT_DOUBLE_EQ(vOut[1], -1.5);
  const ZILKPeerInterval reversed = ZILKPeerParametrisation::MoveInterval({-2.0, 1.0}, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(reversed.low, -1.0);
  EXPECT_DOUBLE_EQ(reversed.high, 1.0);
  // A box stays a box if each new parameter depends on a single old one, exchanged or not. The
  // shear mixes both, so the image of a box is a slanted parallelogram.
  EXPECT_TRUE(ZILKPeerParametrisation::Revolved({-2.0, 0.5}).KeepsBoxes());
  EXPECT_FALSE(PmMake(1.5, 0.4, -2.0, -0.3, 0.8, 7.0).KeepsBoxes());
}

TEST(PeerMap, ReversingBSplineParameterKeepsKnotsIncreasing) {
  // Degree 2, knots 0 1 3 with multiplicities 3 1 3: four control points in 3D.
  double knots[3] = {0.0, 1.0, 3.0};
  int multiplicities[3] = {3, 1, 3};
  double points[12] = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 1};
  double weights[4] = {1.0, 2.0, 3.0, 4.0};
  // The map is 3 - t: it sends the knots 0, 1, 3 to 3, 2, 0, and reversing their order gives 0, 2,
  // 3. Multiplicities, control points and weights have to be reversed along with them, or the
  // curve would change shape.
  ASSERT_TRUE(ZILKPeerParametrisation::MoveBSplineParameter({-1.0, 3.0}, 3, knots, multiplicities,
                                                            4, 3, points, weights));
  EXPECT_EQ(std::vector<double>(knots, knots + 3), (std::vector<double>{0.0, 2.0, 3.0}));
  EXPECT_EQ(std::vector<int>(multiplicities, multiplicities + 3), (std::vector<int>{3, 1, 3}));
  // Control points are reversed as whole triples: the last one, (3, 1, 1), comes first with its
  // coordinates still in order.
  EXPECT_EQ(std::vector<double>(points, points + 12),
            (std::vector<double>{3, 1, 1, 2, 1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<double>(weights, weights + 4), (std::vector<double>{4, 3, 2, 1}));
  // A scale of zero would collapse all knots into one value, so it is refused before the arrays
  // are written.
  EXPECT_FALSE(ZILKPeerParametrisation::MoveBSplineParameter({0.0, 1.0}, 3, knots, multiplicities,
                                                             4, 3, points, weights));
  EXPECT_EQ(knots[1], 2.0);  // untouched on failure
}

}  // namespace
