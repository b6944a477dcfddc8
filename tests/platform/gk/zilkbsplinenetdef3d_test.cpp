// The B-spline net definition: evaluation against a tensor product of Cox-de Boor basis
// functions written out here, derivatives, poles and the kernel layout conversion.
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zilktest/curve_fixtures.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::Basis;
using zilktest::MakeNet;

// S(u, v) = sum N_i(u) N_j(v) w_ij P_ij / sum N_i(u) N_j(v) w_ij, straight from the definition.
ZILKPoint3D ByHand(const ZILKBSplineNetDef3D& d, double u, double v) {
  // The basis function of index i and degree p rests on knots i to i + p + 1 of the flat knot
  // vector, so a knot of multiplicity m has to appear m times in these lists.
  const std::vector<double> uk = d.uKnots().knotList(true), vk = d.vKnots().knotList(true);
  double x = 0, y = 0, z = 0, w = 0;
  for (int i = 0; i < d.uSize(); ++i) {
    const double bu = Basis(uk, i, d.uDegree(), u);
    for (int j = 0; j < d.vSize(); ++j) {
      const double b = bu * Basis(vk, j, d.vDegree(), v);
      const ZILKWeightPoint3D& p = d.controlPoint(i, j);
      // These coordinates already carry the weight, so the sums below must not multiply by it
      // again. The weight is summed on its own as the divisor.
      const ZILKPoint3D h = p.GetWeightedCoords();
      x += b * h.x();
      y += b * h.y();
      z += b * h.z();
      w += b * p.GetWeight();
    }
  }
  // For a clamped net the half-open basis functions all vanish at the exact high end. w would then
  // be 0 and the result NaN, so callers have to stay below that end.
  return ZILKPoint3D(x / w, y / w, z / w);
}

// One net shape for MakeNet: degrees pu and pv, control point counts nu and nv. A direction of
// degree p needs at least p + 1 control points, as the bilinear case has with 2 for degree 1.
struct NetCase {
  const char* name;
  int pu, pv, nu, nv;
  bool rational;
  bool clamped;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const NetCase& c, std::ostream* os) {
  *os << c.name;
}

class NetEvalTest : public ::testing::TestWithParam<NetCase> {};

// Samples a 7 by 7 grid of parameters. The position is checked at each of them, the derivatives
// only where a central difference fits inside the domain.
TEST_P(NetEvalTest, MatchesTensorProductDeBoorAndDifferences) {
  const NetCase c = GetParam();
  const ZILKBSplineNetDef3D d = MakeNet(c.pu, c.pv, c.nu, c.nv, c.rational, c.clamped);
  ASSERT_TRUE(d.isValid());
  const Gk_Domain ud = d.uDomain(), vd = d.vDomain();
  for (int a = 0; a <= 6; ++a) {
    for (int b = 0; b <= 6; ++b) {
      // Stay off the exact high end: the hand formula uses half-open spans.
      const double u = ud.locate(a / 6.0 * 0.999), v = vd.locate(b / 6.0 * 0.999);
      // Entry (i, j) receives the derivative of order i in u and j in v, so (0, 0) is the point
      // itself and has to agree with the returned value. The second-order entries are requested
      // but not compared.
      ZILKMatrixOfZILKPoint3D m(3, 3);
      const ZILKPoint3D p = d.eval(ZILKPoint2D(u, v), &m);
      EXPECT_LT(p.Distance(ByHand(d, u, v)), 1e-12) << c.name << " at " << u << ", " << v;
      EXPECT_LT(m(0, 0).Distance(p), 1e-14);
      // First and mixed derivatives against central differences of the hand formula.
      const double h = 1e-5;
      // Both neighbours at distance h must lie inside the domain in each direction. For a = 0, u
      // is the low end itself, so that row is checked for position only.
      if (u - h > ud.low() && u + h < ud.high() && v - h > vd.low() && v + h < vd.high()) {
        const ZILKPoint3D du = (ByHand(d, u + h, v) - ByHand(d, u - h, v)) * (0.5 / h);
        const ZILKPoint3D dv = (ByHand(d, u, v + h) - ByHand(d, u, v - h)) * (0.5 / h);
        const ZILKPoint3D duv = (ByHand(d, u + h, v + h) - ByHand(d, u + h, v - h) -
                                 ByHand(d, u - h, v + h) + ByHand(d, u - h, v - h)) *
                                (0.25 / (h * h));
        EXPECT_LT(m(1, 0).Distance(du), 1e-5 * (1 + du.Length())) << c.name;
        EXPECT_LT(m(0, 1).Distance(dv), 1e-5 * (1 + dv.Length())) << c.name;
        // The mixed difference is scaled by 0.25 / h^2 = 2.5e9, so rounding of 1e-15 in a position
        // already shows as about 1e-6. First differences are scaled by only 5e4, which is why they
        // get the tighter bound.
        EXPECT_LT(m(1, 1).Distance(duv), 1e-3 * (1 + duv.Length())) << c.name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetEvalTest,
                         ::testing::Values(NetCase{"bilinear", 1, 1, 2, 2, false, true},
                                           NetCase{"bicubic", 3, 3, 6, 5, false, true},
                                           NetCase{"quadratic by cubic rational", 2, 3, 5, 6, true,
                                                   true},
                                           NetCase{"unclamped quadratic", 2, 2, 6, 5, false, false},
                                           NetCase{"rational unclamped", 3, 2, 7, 4, true, false}),
                         [](const ::testing::TestParamInfo<NetCase>& i) {
                           // Test names may hold only letters, digits and underscores, so
                           // "unclamped quadratic" becomes "unclamped_quadratic". Case names must
                           // still differ after this replacement, because duplicate test names are
                           // refused.
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(NetDefTest, HighEndEvaluatesTheLastControlPointOfAClampedNet) {
  const ZILKBSplineNetDef3D d = MakeNet(3, 2, 5, 4, true, true);
  const ZILKPoint3D p = d.eval(ZILKPoint2D(d.uDomain().high(), d.vDomain().high()));
  // With clamped ends the surface passes through its corner control points, so the 5 by 4 net must
  // give point (4, 3) in Cartesian form, without the weight. This needs the last span to count as
  // closed at its high end.
  EXPECT_LT(p.Distance(d.controlPoint(4, 3).GetCoords()), 1e-12);
}

TEST(NetDefTest, PeriodicParametersWrapIntoTheRange) {
  ZILKBSplineNetDef3D d = MakeNet(2, 2, 6, 5, false, false);
  // Only u is made periodic, so v is kept inside its own range. The sample at 0.3 of the u range
  // is away from the seam, so the check does not depend on the two ends of the net meeting.
  d.setPeriodic(true, false);
  const Gk_Domain ud = d.uDomain();
  const double u = ud.locate(0.3), v = d.vDomain().locate(0.4);
  EXPECT_LT(d.eval(ZILKPoint2D(u + ud.length(), v)).Distance(d.eval(ZILKPoint2D(u, v))), 1e-12);
  // Two periods below the range: wrapping has to work for negative offsets and for more than a
  // single period.
  EXPECT_LT(d.eval(ZILKPoint2D(u - 2 * ud.length(), v)).Distance(d.eval(ZILKPoint2D(u, v))), 1e-12);
}

TEST(NetDefTest, InvalidNetReportsAndAnswersTheOrigin) {
  ZILKBSplineNetDef3D d = MakeNet(2, 2, 4, 4, false, true);
  // controlPoint hands out a reference into the net, so this edit bypasses any setter and isValid
  // still has to notice it.
  d.controlPoint(1, 1).SetHomogeneousWeight(-1.0);
  EXPECT_FALSE(d.isValid());
  // The counter is static and may already have been raised elsewhere, so only its increase is
  // tested. It is read after isValid, which leaves eval as the sole source of the one expected
  // assertion.
  const long before = Gk_ErrMgr::assertionCount();
  EXPECT_EQ(d.eval(ZILKPoint2D(0.5, 0.5)), ZILKPoint3D());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1);
  EXPECT_FALSE(ZILKBSplineNetDef3D().isValid());
}

TEST(NetDefTest, BoundingBoxHoldsSampledPointsOfTheSpan) {
  const ZILKBSplineNetDef3D d = MakeNet(3, 3, 6, 6, true, true);
  const Gk_Span span(Gk_Domain(0.2, 0.6), Gk_Domain(0.1, 0.9));
  ZILKBox3D box;
  ASSERT_TRUE(d.GetBoundingBox(span, box).IsSuccess());
  ZILKBox3D whole;
  ASSERT_TRUE(d.GetBoundingBox(d.span(), whole).IsSuccess());
  // The box of a part may not reach outside the box of the whole net, apart from rounding.
  EXPECT_TRUE(whole.isContained(box, 1e-12));
  for (int a = 0; a <= 10; ++a)
    for (int b = 0; b <= 10; ++b)
      EXPECT_TRUE(box.contains(
          d.eval(ZILKPoint2D(span.uDomain().locate(a / 10.0), span.vDomain().locate(b / 10.0))),
          1e-12));
  EXPECT_EQ(d.GetBoundingBox(Gk_Span(Gk_Domain(5, 6), Gk_Domain(0, 1)), box).Code(),
            zilk_result::kInvalidValue);
}

TEST(NetDefTest, SetPolesFindsAndCollapsesNearDegenerateBoundaries) {
  // A net starts with its poles unknown. They are determined only when setPoles runs, which is why
  // the state is checked before the first row is squeezed.
  ZILKBSplineNetDef3D d = MakeNet(2, 2, 4, 5, false, true);
  EXPECT_EQ(d.uPole(), ZILKBSplineNetDef3D::kPoleUnknown);
  // Squeeze the first row onto one point, up to 1e-6.
  for (int j = 0; j < d.vSize(); ++j)
    d.controlPoint(0, j).SetCoords(ZILKPoint3D(1.0 + 1e-6 * j, 2.0, 3.0));
  // Copied after the squeeze, so it is the baseline for measuring what the collapse itself moves.
  const ZILKBSplineNetDef3D before = d;
  ZILKBSplineNetDef3D probe = d;
  // With false, setPoles only classifies the boundaries and leaves the control points alone. The
  // row at the low u end spreads over 4 * 1e-6, well inside 1e-4, so it counts as a pole, while
  // the v boundaries stay wide.
  probe.setPoles(false, 1e-4);
  EXPECT_EQ(probe.uPole(), ZILKBSplineNetDef3D::kLowPole);
  EXPECT_EQ(probe.vPole(), ZILKBSplineNetDef3D::kNoPole);
  EXPECT_EQ(probe.controlPoint(0, 1).GetCoords(), before.controlPoint(0, 1).GetCoords());

  d.setPoles(true, 1e-4);
  EXPECT_EQ(d.uPole(), ZILKBSplineNetDef3D::kLowPole);
  const ZILKPoint3D pole = d.eval(ZILKPoint2D(0.0, 0.0));
  // Once the whole row is a single point, each weighted mean of it is that point, so the edge u =
  // 0 no longer depends on v.
  for (int b = 0; b <= 8; ++b) EXPECT_LT(d.eval(ZILKPoint2D(0.0, b / 8.0)).Distance(pole), 1e-14);
  // The surface moved by no more than the tolerance.
  for (int a = 0; a <= 8; ++a)
    for (int b = 0; b <= 8; ++b)
      EXPECT_LT(d.eval(ZILKPoint2D(a / 8.0, b / 8.0))
                    .Distance(before.eval(ZILKPoint2D(a / 8.0, b / 8.0))),
                1e-4);

  ZILKBSplineNetDef3D tight = before;
  // The spread of 4e-6 exceeds 1e-9, so the same row is neither a pole nor collapsed.
  tight.setPoles(true, 1e-9);
  EXPECT_EQ(tight.uPole(), ZILKBSplineNetDef3D::kNoPole);
}

// The layout moved on the way is the layout of a moved copy, to the bit: a rational net under a
// rotation with a scale and a translation, and under the identity.
TEST(NetDefTest, KernelLayoutWithAMorphIsTheLayoutOfTheMovedNet) {
  const ZILKBSplineNetDef3D d = MakeNet(3, 2, 5, 4, true, true);
  const double c = std::cos(0.7), s = std::sin(0.7);
  const double turn[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  const ZILKMorph3D morphs[] = {ZILKMorph3D(ZILKAffine3D(turn), ZILKPoint3D(3, -2, 0.5), 25.4),
                                ZILKMorph3D()};
  for (const ZILKMorph3D& morph : morphs) {
    ZILKBSplineNetDef3D moved = d;
    moved.apply(morph);
    const ZILKBSplineNetKernelLayout want = moved.ToKernelLayout();
    const ZILKBSplineNetKernelLayout got = d.ToKernelLayout(morph);
    // The vectors are compared exactly, so the direct route must round the same way as apply
    // followed by ToKernelLayout. A formula that is merely equal in exact arithmetic, such as
    // moving the weighted coordinates, could differ in the last bits.
    EXPECT_EQ(got.vertices, want.vertices);
    EXPECT_EQ(got.uKnots, want.uKnots);
    EXPECT_EQ(got.vMults, want.vMults);
    EXPECT_EQ(got.rational, want.rational);
  }
  // The net itself is left where it was.
  EXPECT_EQ(d.ToKernelLayout().vertices, MakeNet(3, 2, 5, 4, true, true).ToKernelLayout().vertices);
}

TEST(NetDefTest, KernelLayoutRoundTripKeepsEveryVertexAndKnot) {
  const ZILKBSplineNetDef3D d = MakeNet(3, 2, 5, 4, true, true);
  const ZILKBSplineNetKernelLayout k = d.ToKernelLayout();
  EXPECT_EQ(k.vertexDim, 4);
  EXPECT_TRUE(k.rational);
  ASSERT_EQ(k.vertices.size(), 4u * 5 * 4);
  // v varies fastest; weighted coordinates then the weight.
  const ZILKWeightPoint3D& p12 = d.controlPoint(1, 2);
  // Vertex (i, j) starts at (i * vCount + j) * dimension, here (1 * 4 + 2) * 4 = 24 of the 80
  // doubles.
  const double* q = &k.vertices[(1 * 4 + 2) * 4];
  EXPECT_DOUBLE_EQ(q[0], p12.GetWeightedCoords().x());
  EXPECT_DOUBLE_EQ(q[2], p12.GetWeightedCoords().z());
  EXPECT_DOUBLE_EQ(q[3], p12.GetWeight());
  EXPECT_EQ(k.uMults.front(), 4);

  ZILKBSplineNetDef3D back;
  ASSERT_TRUE(ZILKBSplineNetDef3D::FromKernelLayout(k, back).IsSuccess());
  ASSERT_EQ(back.uSize(), 5);
  ASSERT_EQ(back.vSize(), 4);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      // Exact equality again: the weighted coordinates must survive the trip without rounding on
      // the way back.
      EXPECT_EQ(back.controlPoint(i, j).GetWeightedCoords(),
                d.controlPoint(i, j).GetWeightedCoords());
      EXPECT_EQ(back.controlPoint(i, j).GetWeight(), d.controlPoint(i, j).GetWeight());
    }
  EXPECT_EQ(back.uKnots().knotList(true), d.uKnots().knotList(true));
  EXPECT_EQ(back.vKnots().knotList(true), d.vKnots().knotList(true));
}

TEST(NetDefTest, KernelLayoutOfDimensionThreeHasUnitWeightsAndBadInputIsRefused) {
  ZILKBSplineNetKernelLayout k;
  k.uDegree = k.vDegree = 1;
  k.uVertexCount = k.vVertexCount = 2;
  k.vertexDim = 3;
  // With v fastest these are the points (0,0), (0,1), (1,0) and (1,1) of the net, and only the
  // last has z = 1. The surface is therefore z = u * v, which gives 0.25 at the middle.
  k.vertices = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1};
  k.uKnots = k.vKnots = {0.0, 1.0};
  k.uMults = k.vMults = {2, 2};
  ZILKBSplineNetDef3D d;
  ASSERT_TRUE(ZILKBSplineNetDef3D::FromKernelLayout(k, d).IsSuccess());
  EXPECT_FALSE(d.isRational());
  EXPECT_EQ(d.controlPoint(1, 1).GetCoords(), ZILKPoint3D(1, 1, 1));
  EXPECT_LT(d.eval(ZILKPoint2D(0.5, 0.5)).Distance(ZILKPoint3D(0.5, 0.5, 0.25)), 1e-15);

  // Holds a valid net so that the refusals below can show that a failed conversion leaves its
  // output argument as it was.
  ZILKBSplineNetDef3D untouched = d;
  k.vertexDim = 5;
  EXPECT_EQ(ZILKBSplineNetDef3D::FromKernelLayout(k, untouched).Code(), zilk_result::kInvalidValue);
  // Four values per vertex would need 16 doubles, and the array holds 12.
  k.vertexDim = 4;  // now the array is too short for 2 x 2 x 4
  EXPECT_EQ(ZILKBSplineNetDef3D::FromKernelLayout(k, untouched).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(untouched.controlPoint(1, 1).GetCoords(), ZILKPoint3D(1, 1, 1));
  // Counts far beyond the vertex array are refused.
  k.vertexDim = 3;
  // The product of both counts and the dimension is about 1.4e19, too large even for a signed
  // 64-bit integer, so the size check must not rely on a product that can overflow.
  k.uVertexCount = k.vVertexCount = 0x7fffffff;
  EXPECT_EQ(ZILKBSplineNetDef3D::FromKernelLayout(k, untouched).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(untouched.uSize(), 2);
}

// The kernel holds a periodic direction wrapped (each vertex once, the knots of one period); the
// toolkit net comes out unrolled and is the same closed surface.
TEST(NetDefTest, KernelLayoutInTheWrappedPeriodicFormIsUnrolled) {
  const int n = 5;
  ZILKBSplineNetKernelLayout k;
  k.uDegree = 3;
  k.vDegree = 1;
  k.uVertexCount = n;
  k.vVertexCount = 2;
  k.vertexDim = 3;
  std::vector<ZILKPoint3D> ring;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / n;
    // Radius and height change with i, so the ring has no symmetry that could hide vertices
    // unrolled in a shifted order.
    ring.emplace_back(std::cos(a) * (2 + 0.3 * i), std::sin(a), 0.1 * i * i);
    for (int j = 0; j < 2; ++j)
      k.vertices.insert(k.vertices.end(), {ring.back().x(), ring.back().y(), ring.back().z() + j});
  }
  k.uKnots = {0, 1, 2, 3, 4, 5};
  k.uMults = {1, 1, 1, 1, 1, 1};
  k.uPeriodic = true;
  k.vKnots = {0, 1};
  k.vMults = {2, 2};
  ZILKBSplineNetDef3D d;
  ASSERT_TRUE(ZILKBSplineNetDef3D::FromKernelLayout(k, d).IsSuccess());
  ASSERT_TRUE(d.isValid());
  // The count is n + degree + 1 less the end multiplicity: 5 + 3 + 1 - 1 = 8, the three extra rows
  // repeating the first three.
  EXPECT_EQ(d.uSize(), n + 3);
  EXPECT_TRUE(d.isUPeriodic());
  EXPECT_DOUBLE_EQ(d.uDomain().low(), 0.0);
  EXPECT_DOUBLE_EQ(d.uDomain().high(), 5.0);
  // A uniform cubic at its first knot: (P0 + 4 P1 + P2) / 6 of the kernel's vertices.
  const ZILKPoint3D expected = (ring[0] + ring[1] * 4.0 + ring[2]) * (1.0 / 6.0);
  // This pins the alignment of the unrolled rows: the domain has to start where vertices 0, 1 and
  // 2 act. At v = 0 only the j = 0 column counts, which is the ring without its z offset.
  EXPECT_LT(d.eval(ZILKPoint2D(0.0, 0.0)).Distance(expected), 1e-12);
  // Closed, and smooth across the seam.
  ZILKMatrixOfZILKPoint3D a(2, 1), b(2, 1);
  for (double v : {0.0, 0.4, 1.0}) {
    const ZILKPoint3D p = d.eval(ZILKPoint2D(0.0, v), &a);
    const ZILKPoint3D q = d.eval(ZILKPoint2D(5.0, v), &b);
    EXPECT_LT(p.Distance(q), 1e-12);
    // Equal points alone would allow a crease at the seam, so the first u derivatives from both
    // ends are compared as well.
    EXPECT_LT(a(1, 0).Distance(b(1, 0)), 1e-9);
  }
}

}  // namespace
