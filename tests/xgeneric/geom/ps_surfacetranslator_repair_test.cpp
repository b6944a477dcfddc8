// B-spline surface repair: nets that need a repair (coincident control points, a boundary row
// collapsed but not exactly, a G1 break, a periodic net) become kernel surfaces that pass the
// kernel's geometry check and stay close to the net.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "geom/ps_surfacetranslator.h"
#include "geom_test_support.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "util/ps_optiondoc.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::Clamped;

Gk_Partition RepairKnots(int degree, const std::vector<double>& values,
                         const std::vector<int>& mults) {
  return Gk_Partition(degree, values.data(), static_cast<int>(values.size()), mults.data(),
                      static_cast<int>(mults.size()), false);
}

ZILKWeightPoint3D W(double x, double y, double z) {
  return ZILKWeightPoint3D(ZILKPoint3D(x, y, z), 1.0, true);
}

// A bicubic patch whose second and third control points of one row lie 1e-9 apart.
ZILKBSplineNetDef3D CoincidentPoles() {
  ZILKPolygonNetWeight3D net(5, 4);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) net.at(i, j) = W(i, j, 0.2 * std::sin(i + j));
  net.at(2, 1) = W(1.0 + 1e-9, 1.0, 0.2 * std::sin(2.0));
  net.at(1, 1) = W(1.0, 1.0, 0.2 * std::sin(2.0));
  return ZILKBSplineNetDef3D(Clamped(3, 2), Clamped(3, 1), net, false, false);
}

// A dome whose first row (u low) gathers within 2e-5 of its apex without meeting there.
ZILKBSplineNetDef3D CollapsedRow() {
  return zilktest::DomeNet(2e-5);
}

// Two bicubic pieces in u meeting at a knot of multiplicity 3 with a 2 degree kink.
ZILKBSplineNetDef3D G1Break() {
  return zilktest::G1BreakNet();
}

// A tube periodic in u, held unwrapped as the toolkit does.
ZILKBSplineNetDef3D PeriodicNet() {
  const int distinct = 6;
  ZILKPolygonNetWeight3D net(distinct + 3, 2);
  for (int i = 0; i < distinct + 3; ++i) {
    const double a = 2.0 * Gk_Def::ZILKPI * (i % distinct) / distinct;
    for (int j = 0; j < 2; ++j) net.at(i, j) = W(std::cos(a), std::sin(a), 2.0 * j);
  }
  std::vector<double> knots;
  std::vector<int> mults;
  for (int i = 0; i < distinct + 3 + 4; ++i) {
    knots.push_back(i);
    mults.push_back(1);
  }
  return ZILKBSplineNetDef3D(RepairKnots(3, knots, mults), Clamped(1, 1), net, true, false);
}

class SurfaceRepair : public ConnectorSession {
 protected:
  void TearDown() override {
    for (int tag : made_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    ConnectorSession::TearDown();
  }
  int Translate(const ZILKBSplineNetDef3D& net, bool* sense = nullptr, bool sensed = true) {
    const Gk_Surface3Handle toolkit = Gk_Surface3::Create(new Gk_BSSurface3(net), sensed);
    Ps_SurfaceTranslator translator{ZILKMorph3D()};
    toolkit->traverse(&translator);
    if (translator.GetSurface() != 0) made_.push_back(translator.GetSurface());
    if (sense != nullptr) *sense = translator.getSense();
    return translator.GetSurface();
  }
  std::vector<int> made_;
};

// The largest distance between the net and the kernel surface at the same parameters.
double Deviation(int surface, const ZILKBSplineNetDef3D& net) {
  const Gk_Span span = net.span();
  double worst = 0.0;
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const double u = span.uDomain().locate(i / 10.0), v = span.vDomain().locate(j / 10.0);
      worst = std::max(worst, geom_test::Distance(geom_test::EvalSurface(surface, u, v),
                                                  net.eval(ZILKPoint2D(u, v))));
    }
  }
  return worst;
}

struct RepairCase {
  const char* name;
  ZILKBSplineNetDef3D (*make)();
  double closeness;
};

TEST_F(SurfaceRepair, NetsThatNeedARepairBecomeValidSurfacesCloseToThem) {
  curve_test::OptionScope merge(Ps_OptionDoc::FixSurfDegenracy, true);
  curve_test::OptionScope smooth(Ps_OptionDoc::MakeG1, true);
  const RepairCase cases[] = {{"coincident poles", CoincidentPoles, 1e-8},
                              {"collapsed row", CollapsedRow, 1e-4},
                              {"G1 break", G1Break, 0.05},
                              {"periodic net", PeriodicNet, 1e-9}};
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZILKBSplineNetDef3D net = c.make();
    // The kernel refuses a surface with a G1 break while its continuity check is on; imports
    // make them with it off.
    const Ps_ContinuityCheckGuard continuity(false);
    const int surface = Translate(net);
    ASSERT_NE(surface, 0);
    EXPECT_TRUE(Ps_SurfaceTranslator::CheckSurface(surface));
    EXPECT_FALSE(Ps_SurfaceTranslator::HasG1Discontinuity(surface));
    EXPECT_LT(Deviation(surface, net), c.closeness);
  }
}

// The G1 break is the fault the repair is for: without healing the surface keeps it.
TEST_F(SurfaceRepair, WithoutHealingTheNetIsMadeAsItIs) {
  curve_test::OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, true);
  const Ps_ContinuityCheckGuard continuity(false);
  const ZILKBSplineNetDef3D net = G1Break();
  const int surface = Translate(net);
  ASSERT_NE(surface, 0);
  EXPECT_TRUE(Ps_SurfaceTranslator::HasG1Discontinuity(surface));
  EXPECT_LT(Deviation(surface, net), 1e-9);
}

// The second route splits the knot of full multiplicity: the net stays, the surface becomes
// tangent-continuous, and a cubic's knot 0.5 of multiplicity 3 becomes 0.5 twice and 0.5000005.
TEST_F(SurfaceRepair, KnotSplittingRemovesTheBreak) {
  curve_test::OptionScope smooth(Ps_OptionDoc::MakeG1, false);
  curve_test::OptionScope split(Ps_OptionDoc::MkG1UsingDiffRoute, true);
  const Ps_ContinuityCheckGuard continuity(false);
  const ZILKBSplineNetDef3D net = G1Break();
  const int surface = Translate(net);
  ASSERT_NE(surface, 0);
  EXPECT_FALSE(Ps_SurfaceTranslator::HasG1Discontinuity(surface));
  EXPECT_TRUE(Ps_SurfaceTranslator::CheckSurface(surface));
  ZILKMILBSplSrfDef record;
  ASSERT_EQ(ZILKMILGetBSplineSurface(surface, &record), zilkmil::kResultOk);
  ASSERT_EQ(record.n_u_knots, 4);
  EXPECT_DOUBLE_EQ(record.u_knot[1], 0.5);
  EXPECT_EQ(record.u_knot_mult[1], 2);
  EXPECT_NEAR(record.u_knot[2], 0.5 + 0.5 / 1e6, 1e-15);
  EXPECT_EQ(record.u_knot_mult[2], 1);
  EXPECT_EQ(record.n_u_vertices, 7);
  PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, record);
}

// The B-spline sense is set from the traversal: a reversed toolkit surface gives sense false,
// a forward one true.
TEST_F(SurfaceRepair, SenseFollowsTheTraversal) {
  bool sense = false;
  ASSERT_NE(Translate(PeriodicNet(), &sense, true), 0);
  EXPECT_TRUE(sense);
  ASSERT_NE(Translate(PeriodicNet(), &sense, false), 0);
  EXPECT_FALSE(sense);
}

// With the pole setting switched off, a collapsed row is left as the net has it.
TEST_F(SurfaceRepair, PoleSettingSwitchedOffLeavesTheRow) {
  const bool was = Ps_SurfaceTranslator::PoleSetting;
  Ps_SurfaceTranslator::PoleSetting = false;
  const ZILKBSplineNetDef3D net = CollapsedRow();
  const int surface = Translate(net);
  Ps_SurfaceTranslator::PoleSetting = was;
  ASSERT_NE(surface, 0);
  EXPECT_LT(Deviation(surface, net), 1e-9);
}

// The kernel's geometry check samples inside the surface and does not see a boundary gathered
// into a point; its report of the degenerate point is injected here. The pole setting then
// makes the gathered row one exact point, and the surface stays valid and within 1e-4 of the net.
TEST_F(SurfaceRepair, ADegenerateBoundaryBecomesAnExactPole) {
  ZILKMILCheckError fault;
  fault.code = zilkmil::kFaultGeomDegenerate;
  fault.position = ZILKMILVector{0.0, 0.0, 3.0};
  zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
  const ZILKBSplineNetDef3D net = CollapsedRow();
  const int surface = Translate(net);
  zilkmil::test::ClearInjections();
  ASSERT_NE(surface, 0);
  EXPECT_TRUE(Ps_SurfaceTranslator::CheckSurface(surface));
  EXPECT_LT(Deviation(surface, net), 1e-4);
  ZILKMILBSplSrfDef record;
  ASSERT_EQ(ZILKMILGetBSplineSurface(surface, &record), zilkmil::kResultOk);
  // Vertex (i, j) of the kernel record, v fastest: the first u row is one point.
  const int dim = record.vertex_dim;
  for (int j = 1; j < record.n_v_vertices; ++j)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(record.vertex[j * dim + k], record.vertex[k]) << "vertex " << j;
  PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, record);

  // Without the report the row is left as the net has it.
  const int plain = Translate(net);
  ASSERT_NE(plain, 0);
  EXPECT_LT(Deviation(plain, net), 1e-9);
}

// With the merge on, the two control points 1e-9 apart become one.
TEST_F(SurfaceRepair, CoincidentControlPointsAreMerged) {
  curve_test::OptionScope merge(Ps_OptionDoc::FixSurfDegenracy, true);
  const int surface = Translate(CoincidentPoles());
  ASSERT_NE(surface, 0);
  ZILKMILBSplSrfDef record;
  ASSERT_EQ(ZILKMILGetBSplineSurface(surface, &record), zilkmil::kResultOk);
  const int dim = record.vertex_dim;
  const int nv = record.n_v_vertices;
  const double* a = record.vertex + (1 * nv + 1) * dim;
  const double* b = record.vertex + (2 * nv + 1) * dim;
  const double wa = dim == 4 ? a[3] : 1.0, wb = dim == 4 ? b[3] : 1.0;
  EXPECT_LT(std::hypot(a[0] / wa - b[0] / wb, a[1] / wa - b[1] / wb, a[2] / wa - b[2] / wb), 1e-12);
  PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, record);
}

}  // namespace
