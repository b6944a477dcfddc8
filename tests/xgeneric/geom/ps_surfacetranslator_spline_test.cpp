// B-spline surface creation: nets (rational and not, periodic, closed, with coincident control
// points) become kernel surfaces that agree with the net, moved by the transformation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "geom/ps_surfacetranslator.h"
#include "geom_test_support.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "util/ps_optiondoc.h"
#include "zilktest/numbers.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::Clamped;
using zilktest::kAgreement;
using zilktest::Placed;

// A wavy bicubic patch of 5 by 4 control points.
ZILKBSplineNetDef3D Wavy() {
  ZILKPolygonNetWeight3D net(5, 4);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j)
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, std::sin(i + 2.0 * j)), 1.0, true);
  return ZILKBSplineNetDef3D(Clamped(3, 2), Clamped(3, 1), net, false, false);
}

// The full circle of radius 2 (nine rational quadratic points) swept along z: closed in u and
// tangent-continuous across the seam.
ZILKBSplineNetDef3D RationalCylinder() {
  const double w = std::sqrt(0.5);
  const double xy[9][3] = {{2, 0, 1},   {2, 2, w},  {0, 2, 1},  {-2, 2, w}, {-2, 0, 1},
                           {-2, -2, w}, {0, -2, 1}, {2, -2, w}, {2, 0, 1}};
  ZILKPolygonNetWeight3D net(9, 2);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 2; ++j)
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(xy[i][0], xy[i][1], 3.0 * j), xy[i][2], true);
  const double knots[5] = {0, 0.25, 0.5, 0.75, 1};
  const int mults[5] = {3, 2, 2, 2, 3};
  return ZILKBSplineNetDef3D(Gk_Partition(2, knots, 5, mults, 5, false), Clamped(1, 1), net, false,
                             false);
}

// A net periodic in u as the toolkit holds it: unwrapped, its last three rows repeating its
// first three over uniform knots.
ZILKBSplineNetDef3D PeriodicTube() {
  const int distinct = 6;
  ZILKPolygonNetWeight3D net(distinct + 3, 2);
  for (int i = 0; i < distinct + 3; ++i) {
    const double a = 2.0 * Gk_Def::ZILKPI * (i % distinct) / distinct;
    for (int j = 0; j < 2; ++j)
      net.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(std::cos(a), std::sin(a), j), 1.0, true);
  }
  std::vector<double> knots;
  std::vector<int> mults;
  for (int i = 0; i < distinct + 3 + 4; ++i) {
    knots.push_back(i);
    mults.push_back(1);
  }
  return ZILKBSplineNetDef3D(Gk_Partition(3, knots.data(), static_cast<int>(knots.size()),
                                          mults.data(), static_cast<int>(mults.size()), false),
                             Clamped(1, 1), net, true, false);
}

class SplineSurface : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_) EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    ConnectorSession::TearDown();
  }
  int Keep(int tag) {
    if (tag != 0) made_.push_back(tag);
    return tag;
  }
  std::vector<int> made_;
};

void ExpectAgreement(int surface, const ZILKBSplineNetDef3D& net, const ZILKMorph3D& morph) {
  const Gk_Span span = net.span();
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      const double u = span.uDomain().locate(i / 8.0), v = span.vDomain().locate(j / 8.0);
      const ZILKPoint3D expected = morph.applyToPoint(net.eval(ZILKPoint2D(u, v)));
      const ZILKMILVector got = geom_test::EvalSurface(surface, u, v);
      EXPECT_LT(geom_test::Distance(got, expected), kAgreement * morph.scaleFactor())
          << "at (" << u << ", " << v << ")";
    }
  }
}

struct NetCase {
  const char* name;
  ZILKBSplineNetDef3D (*make)();
};

const NetCase kNets[] = {
    {"wavy bicubic", Wavy},
    {"rational cylinder", RationalCylinder},
    {"periodic tube", PeriodicTube},
};

TEST_F(SplineSurface, NetsBecomeKernelSurfacesThatAgreeWithThem) {
  struct MorphCase {
    const char* name;
    ZILKMorph3D morph;
  } morphs[] = {{"identity", ZILKMorph3D()}, {"placed at scale 1000", Placed()}};
  for (const NetCase& n : kNets) {
    for (const MorphCase& m : morphs) {
      SCOPED_TRACE(std::string(n.name) + ", " + m.name);
      const ZILKBSplineNetDef3D net = n.make();
      ASSERT_TRUE(net.isValid());
      const int surface = Keep(Ps_SurfaceTranslator::CreateSplineSurface(net, m.morph));
      ASSERT_NE(surface, 0);
      ExpectAgreement(surface, net, m.morph);
      EXPECT_TRUE(Ps_SurfaceTranslator::CheckSurface(surface));
      const int withMults = Keep(Ps_SurfaceTranslator::CreateSplineSurfaceWithMults(net, m.morph));
      ASSERT_NE(withMults, 0);
      ExpectAgreement(withMults, net, m.morph);
    }
  }
}

// The kernel keeps a closed clamped surface clamped (it holds no periodic flag for it), so what
// shows is the re-creation: the closed, smooth surface is replaced by a new one that still agrees
// with the net, unless healing is off.
TEST_F(SplineSurface, AClosedSmoothSurfaceIsRemadePeriodicUnlessHealingIsOff) {
  const ZILKBSplineNetDef3D net = RationalCylinder();
  ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(true).IsSuccess());
  int surface = Ps_SurfaceTranslator::CreateSplineSurface(net, ZILKMorph3D());
  ASSERT_NE(surface, 0);
  const int first = surface;
  EXPECT_EQ(Ps_SurfaceTranslator::SetPeriodicIfClosed(surface), zilkmil::kResultOk);
  EXPECT_EQ(surface, first) << "nothing is done with healing off";
  ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(false).IsSuccess());
  EXPECT_EQ(Ps_SurfaceTranslator::SetPeriodicIfClosed(surface), zilkmil::kResultOk);
  Keep(surface);
  EXPECT_NE(surface, first);
  ZILKMILLogical alive = 1;
  EXPECT_EQ(ZILKMILIsEntity(first, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 0) << "the replaced surface is deleted";
  ExpectAgreement(surface, net, ZILKMorph3D());
  // A surface that is not closed is left as it is.
  int wavy = Keep(Ps_SurfaceTranslator::CreateSplineSurface(Wavy(), ZILKMorph3D()));
  const int before = wavy;
  EXPECT_EQ(Ps_SurfaceTranslator::SetPeriodicIfClosed(wavy), zilkmil::kResultOk);
  EXPECT_EQ(wavy, before);
}

TEST_F(SplineSurface, ClosureTestsLookAcrossTheSeams) {
  const int cylinder =
      Keep(Ps_SurfaceTranslator::CreateSplineSurface(RationalCylinder(), ZILKMorph3D()));
  const int wavy = Keep(Ps_SurfaceTranslator::CreateSplineSurface(Wavy(), ZILKMorph3D()));
  EXPECT_TRUE(Ps_SurfaceTranslator::IsClosedInU(cylinder));
  EXPECT_FALSE(Ps_SurfaceTranslator::IsClosedInV(cylinder));
  EXPECT_FALSE(Ps_SurfaceTranslator::IsClosedInU(wavy));
  EXPECT_FALSE(Ps_SurfaceTranslator::IsClosedInV(wavy));
  EXPECT_FALSE(Ps_SurfaceTranslator::IsClosedInU(0));
  EXPECT_FALSE(Ps_SurfaceTranslator::CheckSurface(0));
}

TEST_F(SplineSurface, CoincidentPolesAreMergedWithinTheScaledTolerance) {
  EXPECT_DOUBLE_EQ(Ps_SurfaceTranslator::CoincidentPoleTolerance(ZILKMorph3D(1000.0)), 1.3e-11);
  // Two control points a hair apart (below the tolerance) become one; the surface stays.
  ZILKBSplineNetDef3D net = Wavy();
  net.controlPoint(2, 1) =
      ZILKWeightPoint3D(net.controlPoint(2, 0).GetCoords() + ZILKPoint3D(1e-9, 0, 0), 1.0, true);
  const int surface = Keep(Ps_SurfaceTranslator::FixCoincidentPolesAndCreate(net, ZILKMorph3D()));
  ASSERT_NE(surface, 0);
  ExpectAgreement(surface, net, ZILKMorph3D());
}

}  // namespace
