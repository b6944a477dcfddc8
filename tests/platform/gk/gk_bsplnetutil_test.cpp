// B-spline net utilities keep the surface: subsets, reversal, reparametrisation, joins, knot
// removal, coincident control points and G1 smoothing, each sampled against the surface it was
// given.
#include "gk/gk_bsplnetutil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gk/gk_bsplnetdiscutil.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::MakeNet;
using zilktest::MaxDeviation;

ZILKPoint3D At(const ZILKBSplineNetDef3D& d, double u, double v) {
  return d.eval(ZILKPoint2D(u, v));
}

struct NetKind {
  const char* name;
  bool rational;
  bool clamped;
};
void PrintTo(const NetKind& k, std::ostream* os) {
  *os << k.name;
}

class NetUtilTest : public ::testing::TestWithParam<NetKind> {
 protected:
  ZILKBSplineNetDef3D net_ = MakeNet(3, 2, 7, 6, GetParam().rational, GetParam().clamped);
};

TEST_P(NetUtilTest, SubsetEqualsTheNetOnTheSpan) {
  const Gk_Span span(Gk_Domain(0.13, 0.71), Gk_Domain(0.25, 0.9));
  ZILKBSplineNetDef3D piece;
  ASSERT_TRUE(Gk_BSplNetUtil::subset(net_, span, piece).IsSuccess());
  EXPECT_TRUE(piece.isValid());
  EXPECT_TRUE(piece.isUClamped() && piece.isVClamped());
  EXPECT_NEAR(piece.uDomain().low(), 0.13, 1e-15);
  EXPECT_NEAR(piece.vDomain().high(), 0.9, 1e-15);
  EXPECT_LT(MaxDeviation(piece, net_, span), 1e-12);
}

TEST_P(NetUtilTest, SubsetOutsideTheRangeIsRefused) {
  ZILKBSplineNetDef3D piece = net_;
  EXPECT_EQ(
      Gk_BSplNetUtil::subset(net_, Gk_Span(Gk_Domain(-0.5, 0.5), Gk_Domain(0, 1)), piece).Code(),
      zilk_result::kInvalidValue);
  EXPECT_EQ(
      Gk_BSplNetUtil::subset(net_, Gk_Span(Gk_Domain(0.4, 0.4), Gk_Domain(0, 1)), piece).Code(),
      zilk_result::kInvalidValue);
  EXPECT_EQ(piece.uSize(), net_.uSize());
}

TEST_P(NetUtilTest, ReverseMirrorsTheParameter) {
  for (bool inU : {true, false}) {
    ZILKBSplineNetDef3D r = net_;
    ASSERT_TRUE(Gk_BSplNetUtil::reverse(r, inU).IsSuccess());
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) {
        const double u = a / 8.0, v = b / 8.0;
        const ZILKPoint3D back = inU ? At(r, 1.0 - u, v) : At(r, u, 1.0 - v);
        EXPECT_LT(back.Distance(At(net_, u, v)), 1e-12) << inU;
      }
  }
}

TEST_P(NetUtilTest, ReparametriseMapsTheRangeAffinely) {
  ZILKBSplineNetDef3D r = net_;
  ASSERT_TRUE(Gk_BSplNetUtil::reparametrise(r, Gk_Span(Gk_Domain(2.0, 6.0), Gk_Domain(-1.0, 0.0)))
                  .IsSuccess());
  EXPECT_DOUBLE_EQ(r.uDomain().low(), 2.0);
  EXPECT_DOUBLE_EQ(r.vDomain().high(), 0.0);
  for (int a = 0; a <= 8; ++a)
    for (int b = 0; b <= 8; ++b)
      EXPECT_LT(At(r, 2.0 + 4.0 * a / 8.0, -1.0 + b / 8.0).Distance(At(net_, a / 8.0, b / 8.0)),
                1e-12);
  EXPECT_EQ(Gk_BSplNetUtil::reparametrise(r, Gk_Span(Gk_Domain(1.0, 1.0), Gk_Domain(0, 1))).Code(),
            zilk_result::kInvalidValue);
}

TEST_P(NetUtilTest, MergingTwoPiecesGivesTheNetBackAndKnotRemovalUndoesTheJoint) {
  for (bool inU : {true, false}) {
    const Gk_Domain all(0.0, 1.0);
    const Gk_Span left =
        inU ? Gk_Span(Gk_Domain(0.0, 0.55), all) : Gk_Span(all, Gk_Domain(0.0, 0.55));
    const Gk_Span right =
        inU ? Gk_Span(Gk_Domain(0.55, 1.0), all) : Gk_Span(all, Gk_Domain(0.55, 1.0));
    ZILKBSplineNetDef3D a, b, joined;
    ASSERT_TRUE(Gk_BSplNetUtil::subset(net_, left, a).IsSuccess());
    ASSERT_TRUE(Gk_BSplNetUtil::subset(net_, right, b).IsSuccess());
    // Give the second piece other ranges: length 2 along the join (which follows the first
    // piece), and one the join must map back across it.
    ZILKBSplineNetDef3D plain;
    ASSERT_TRUE(Gk_BSplNetUtil::merge(a, b, inU, 1e-9, plain).IsSuccess()) << inU;
    const Gk_Span other = inU ? Gk_Span(Gk_Domain(10, 12), Gk_Domain(3, 5))
                              : Gk_Span(Gk_Domain(3, 5), Gk_Domain(10, 12));
    ASSERT_TRUE(Gk_BSplNetUtil::reparametrise(b, other).IsSuccess());
    ASSERT_TRUE(Gk_BSplNetUtil::merge(a, b, inU, 1e-9, joined).IsSuccess()) << inU;
    const Gk_Span js = joined.span();
    EXPECT_NEAR((inU ? js.uDomain() : js.vDomain()).length(), 2.55, 1e-12);
    EXPECT_NEAR((inU ? js.vDomain() : js.uDomain()).length(), 1.0, 1e-12);
    // Sample the joined net against the original, mapping the second part back.
    for (int s = 0; s <= 20; ++s)
      for (int t = 0; t <= 10; ++t) {
        const double along = s / 20.0, across = t / 10.0;
        const double jointParam = along <= 0.55 ? along : 0.55 + 2.0 * (along - 0.55) / 0.45;
        const ZILKPoint3D got =
            inU ? At(joined, jointParam, across) : At(joined, across, jointParam);
        const ZILKPoint3D want = inU ? At(net_, along, across) : At(net_, across, along);
        EXPECT_LT(got.Distance(want), 1e-11) << inU << " " << along << " " << across;
      }
    // Joined in its own parametrisation, the joint is a knot of full multiplicity on a
    // smooth surface: removable (the stretched join above is only G1 there).
    EXPECT_LT(MaxDeviation(plain, net_, net_.span()), 1e-11);
    ZILKBSplineNetDef3D reduced = plain;
    int removed = 0;
    ASSERT_TRUE(Gk_BSplNetUtil::removeKnots(reduced, 1e-7, &removed).IsSuccess());
    EXPECT_GE(removed, 1);
    EXPECT_LT((inU ? reduced.uSize() : reduced.vSize()), (inU ? plain.uSize() : plain.vSize()));
    EXPECT_LT(MaxDeviation(reduced, net_, net_.span(), 40), 1e-7);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetUtilTest,
                         ::testing::Values(NetKind{"polynomial", false, true},
                                           NetKind{"rational", true, true},
                                           NetKind{"unclamped", false, false}),
                         [](const ::testing::TestParamInfo<NetKind>& i) { return i.param.name; });

TEST(NetMergeTest, RowsThatDoNotMeetOrUnequalDegreesAreRefused) {
  const ZILKBSplineNetDef3D net = MakeNet(3, 2, 7, 6, false, true);
  ZILKBSplineNetDef3D a, b, out;
  ASSERT_TRUE(
      Gk_BSplNetUtil::subset(net, Gk_Span(Gk_Domain(0, 0.4), Gk_Domain(0, 1)), a).IsSuccess());
  ASSERT_TRUE(
      Gk_BSplNetUtil::subset(net, Gk_Span(Gk_Domain(0.5, 1), Gk_Domain(0, 1)), b).IsSuccess());
  EXPECT_EQ(Gk_BSplNetUtil::merge(a, b, true, 1e-6, out).Code(), zilk_result::kInvalidValue);
  const ZILKBSplineNetDef3D quad = MakeNet(2, 2, 5, 5, false, true);
  EXPECT_EQ(Gk_BSplNetUtil::merge(a, quad, true, 1e-6, out).Code(), zilk_result::kNotImplemented);
}

TEST(NetKnotRemovalTest, KeepsTheSurfaceWithinTolerance) {
  // A net whose interior knots are all needed: removal at a tight tolerance removes nothing,
  // at a loose one whatever it removes stays within it.
  const ZILKBSplineNetDef3D net = MakeNet(3, 3, 8, 7, true, true);
  for (double tol : {1e-9, 1e-2, 0.2}) {
    ZILKBSplineNetDef3D r = net;
    int removed = -1;
    ASSERT_TRUE(Gk_BSplNetUtil::removeKnots(r, tol, &removed).IsSuccess());
    if (tol == 1e-9) {
      EXPECT_EQ(removed, 0);
    }
    EXPECT_TRUE(r.isValid());
    EXPECT_LE(MaxDeviation(r, net, net.span(), 40), tol) << tol;
  }
}

TEST(NetCoincidentPolesTest, NearlyCoincidentNeighboursBecomeOnePoint) {
  ZILKBSplineNetDef3D net = MakeNet(2, 2, 5, 5, true, true);
  const ZILKPoint3D p = net.controlPoint(2, 2).GetCoords();
  net.controlPoint(2, 3).SetCoords(p + ZILKPoint3D(3e-9, 0, 0));
  net.controlPoint(3, 3).SetCoords(p + ZILKPoint3D(3e-9, 4e-9, 0));
  const ZILKBSplineNetDef3D before = net;
  int merged = 0;
  double maxMove = 0.0;
  ASSERT_TRUE(Gk_BSplNetUtil::mergeCoincidentPoles(net, 1e-8, &merged, &maxMove).IsSuccess());
  EXPECT_EQ(merged, 3);
  EXPECT_EQ(net.controlPoint(2, 2).GetCoords(), net.controlPoint(2, 3).GetCoords());
  EXPECT_EQ(net.controlPoint(2, 2).GetCoords(), net.controlPoint(3, 3).GetCoords());
  EXPECT_EQ(net.controlPoint(2, 2).GetWeight(), before.controlPoint(2, 2).GetWeight());
  EXPECT_LT(maxMove, 1e-8);
  EXPECT_LE(MaxDeviation(net, before, net.span()), maxMove + 1e-15);
  // Far-apart neighbours are left alone.
  ZILKBSplineNetDef3D other = MakeNet(2, 2, 5, 5, false, true);
  ASSERT_TRUE(Gk_BSplNetUtil::mergeCoincidentPoles(other, 1e-8, &merged).IsSuccess());
  EXPECT_EQ(merged, 0);
}

// A bicubic net of 7 by 4 control points whose u knot 0.5 is C0 (multiplicity 3): a joint at
// row 3.
ZILKBSplineNetDef3D BicubicJointNet(const ZILKPolygonNetWeight3D& poles) {
  const double uk[] = {0.0, 0.5, 1.0};
  const int um[] = {4, 3, 4};
  const double vk[] = {0.0, 1.0};
  const int vm[] = {4, 4};
  return ZILKBSplineNetDef3D(Gk_Partition(3, uk, 3, um, 3, false),
                             Gk_Partition(3, vk, 2, vm, 2, false), poles, false, false);
}

// A bicubic net in u with a C0 joint at u = 0.5 (row 3) whose right half turns by `degrees`
// about the joint row.
ZILKBSplineNetDef3D KinkedNet(double degrees) {
  const double a = degrees * Gk_Def::ZILKPI / 180.0;
  ZILKPolygonNetWeight3D poles(7, 4);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 4; ++j) {
      const double x = i - 3.0, y = j;
      // The right half rises by the turn angle.
      const double z = i > 3 ? x * std::sin(a) : 0.05 * j * j;
      const double xx = i > 3 ? x * std::cos(a) : x;
      poles.at(i, j) =
          ZILKWeightPoint3D(ZILKPoint3D(xx, y, z + (i > 3 ? 0.05 * j * j : 0.0)), 1.0 + 0.1 * j);
    }
  return BicubicJointNet(poles);
}

ZILKPoint3D Normal(const ZILKBSplineNetDef3D& d, double u, double v) {
  ZILKMatrixOfZILKPoint3D m(2, 2);
  d.eval(ZILKPoint2D(u, v), &m);
  ZILKPoint3D n = m(1, 0).VectorProduct(m(0, 1));
  n.Normalize();
  return n;
}

TEST(NetDiscUtilTest, MakeG1SmoothsAShallowKinkWithinItsBound) {
  ZILKBSplineNetDef3D net = KinkedNet(3.0);
  const ZILKBSplineNetDef3D before = net;
  Gk_BSplNetDiscUtil util(net, 1e-9);
  std::vector<double> ub, vb;
  util.findG1Breaks(ub, vb);
  ASSERT_EQ(ub.size(), 1u);
  EXPECT_DOUBLE_EQ(ub[0], 0.5);
  EXPECT_TRUE(vb.empty());
  // Normals from either side of the joint differ before.
  EXPECT_GT(Normal(net, 0.5 - 1e-9, 0.5).Distance(Normal(net, 0.5 + 1e-9, 0.5)), 1e-3);

  EXPECT_EQ(util.makeG1(), 1);
  util.findG1Breaks(ub, vb);
  EXPECT_TRUE(ub.empty());
  for (int b = 0; b <= 8; ++b)
    EXPECT_LT(Normal(net, 0.5 - 1e-9, b / 8.0).Distance(Normal(net, 0.5 + 1e-9, b / 8.0)), 1e-6);
  // The stated bound: no point of the surface moved further than the largest control move,
  // which is 2 d sin(a / 4) at most for the legs of this net.
  EXPECT_GT(util.maxMove(), 0.0);
  EXPECT_LE(MaxDeviation(net, before, net.span(), 40), util.maxMove() + 1e-12);
  EXPECT_LT(util.maxMove(), 2 * 2.0 * std::sin(3.0 * Gk_Def::ZILKPI / 180.0 / 4.0));
}

TEST(NetDiscUtilTest, SharpCreasesStay) {
  ZILKBSplineNetDef3D net = KinkedNet(30.0);
  const ZILKBSplineNetDef3D before = net;
  Gk_BSplNetDiscUtil util(net, 1e-9);
  EXPECT_EQ(util.makeG1(), 0);
  EXPECT_EQ(MaxDeviation(net, before, net.span()), 0.0);
}

// A bicubic net in u with a C0 joint at u = 0.5 (row 3) along the y axis. The left legs of row j
// run along (1, 0, twist j) (a twisted patch for twist > 0), the right legs are the left ones
// turned by `kink` degrees about the joint line, further turned by `inPlane` (j - 1.5) degrees
// about the left normal, and lengthened by 1 + 0.4 j: the rows' legs differ in direction and in
// ratio. With `rational` the weights vary along and across the rows.
ZILKBSplineNetDef3D JointNet(double twist, double kink, double inPlane, bool rational) {
  const double a = kink * Gk_Def::ZILKPI / 180.0;
  ZILKPolygonNetWeight3D poles(7, 4);
  for (int j = 0; j < 4; ++j) {
    const ZILKPoint3D joint(0.0, j, 0.0);
    const ZILKPoint3D left(1.0, 0.0, twist * j);
    // The left normal of row j: the leg crossed with the joint line's direction (0, 1, 0).
    ZILKPoint3D normal(-left.z(), 0.0, left.x());
    normal.Normalize();
    const double b = inPlane * (j - 1.5) * Gk_Def::ZILKPI / 180.0;
    // Turn about the normal (in the tangent plane), then about the joint line (out of it).
    const ZILKPoint3D side = normal.VectorProduct(left);
    const ZILKPoint3D flat = left * std::cos(b) + side * std::sin(b);
    const ZILKPoint3D turned = flat * std::cos(a) + normal * (std::sin(a) * flat.Length());
    const ZILKPoint3D right = turned * (1.0 + 0.4 * j);
    for (int i = 0; i < 7; ++i) {
      const ZILKPoint3D p = i <= 3 ? joint - left * (3.0 - i) : joint + right * (i - 3.0);
      const double w = rational ? 1.0 + 0.1 * j + 0.05 * std::abs(i - 3) : 1.0;
      poles.at(i, j) = ZILKWeightPoint3D(p, w);
    }
  }
  return BicubicJointNet(poles);
}

// Largest angle between the normals just before and just after the joint, along it.
double JointNormalTurn(const ZILKBSplineNetDef3D& net) {
  double worst = 0.0;
  for (int b = 0; b <= 16; ++b) {
    const ZILKPoint3D l = Normal(net, 0.5 - 1e-10, b / 16.0),
                      r = Normal(net, 0.5 + 1e-10, b / 16.0);
    worst = std::max(worst, std::atan2(l.VectorProduct(r).Length(), l.ScalarProduct(r)));
  }
  return worst;
}

// A joint is judged by the surface's normals, not by the rows of its net: rows whose legs turn
// inside the tangent plane join G1 and are left alone; a kink is made G1 all along the joint even
// where the rows' legs differ in direction and length ratio (turning each row onto its own
// bisector leaves such a joint broken), and the surface moves no further than maxMove says.
TEST(NetDiscUtilTest, JointsAreJudgedAndSmoothedByTheirNormals) {
  struct Case {
    const char* name;
    double twist, kink, inPlane;
    bool rational;
    bool broken;  // a break before; after makeG1 none is left either way
  };
  const Case cases[] = {
      {"rows turning in the tangent plane", 0.0, 0.0, 2.0, false, false},
      {"rational, rows turning in the tangent plane", 0.0, 0.0, 2.0, true, false},
      {"twisted kink of 0.5 degree", 0.15, 0.5, 0.0, false, true},
      {"twisted kink of 2 degrees, rows turning", 0.15, 2.0, 1.5, false, true},
      {"rational twisted kink of 2 degrees", 0.15, 2.0, 1.0, true, true},
      {"rational twisted kink of 0.002 degree", 0.15, 0.002, 1.0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKBSplineNetDef3D net = JointNet(c.twist, c.kink, c.inPlane, c.rational);
    const ZILKBSplineNetDef3D before = net;
    Gk_BSplNetDiscUtil util(net, 1e-9);
    std::vector<double> ub, vb;
    util.findG1Breaks(ub, vb);
    EXPECT_EQ(ub.size(), c.broken ? 1u : 0u);
    EXPECT_TRUE(vb.empty());
    const double turn = JointNormalTurn(net);
    if (c.broken) {
      EXPECT_GT(turn, 0.5 * c.kink * Gk_Def::ZILKPI / 180.0);
    } else {
      EXPECT_LT(turn, 1e-9);
    }
    EXPECT_EQ(util.makeG1(), c.broken ? 1 : 0);
    util.findG1Breaks(ub, vb);
    EXPECT_TRUE(ub.empty());
    EXPECT_LT(JointNormalTurn(net), 1e-8);
    if (!c.broken) {
      EXPECT_EQ(MaxDeviation(net, before, net.span()), 0.0);
      continue;
    }
    // The move is of the order of the break times the legs (at most 2.3 long here).
    EXPECT_GT(util.maxMove(), 0.0);
    EXPECT_LT(util.maxMove(), 2.3 * turn);
    EXPECT_LE(MaxDeviation(net, before, net.span(), 40), util.maxMove() + 1e-12);
  }
}

}  // namespace
