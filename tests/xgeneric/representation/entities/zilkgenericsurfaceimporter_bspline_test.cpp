// The surface importer's B-spline kind on nets handed out by a toolkit geometry exporter: a row
// collapsed but not exactly (the kernel's degenerate fault 27) comes back with its poles set, a
// fault 26 at the pole keeps the pole setting at the morph's tolerance, a G1 break is split at
// its knot, a refused re-creation keeps the surface first made, and a periodic net handed out
// folded (as Open CASCADE holds it) is unrolled into the same surface.
#include <gtest/gtest.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "connector_fixture.h"
#include "dravo/zilk_gk_geometry_exporter.h"
#include "geom/curve_test_support.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/partition_state.h"
#include "zilktest/surface_fixtures.h"

namespace {

ZILKBSplineNetDef3D Dome(double lowRadius, double highRadius = 3.0) {
  return zilktest::DomeNet(lowRadius, highRadius);
}

ZILKBSplineNetDef3D G1Break() {
  return zilktest::G1BreakNet();
}

// The kernel's record of a B-spline surface, released at the end of the scope.
class KernelSpline {
 public:
  explicit KernelSpline(int surface) {
    EXPECT_EQ(ZILKMILGetBSplineSurface(surface, &record_), zilkmil::kResultOk);
  }
  ~KernelSpline() { EXPECT_EQ(ZILKMILBSplSrfMemoryFree(record_), zilkmil::kResultOk); }
  KernelSpline(const KernelSpline&) = delete;
  KernelSpline& operator=(const KernelSpline&) = delete;
  const ZILKMILBSplSrfDef& operator*() const { return record_; }
  // Whether the control points of the row (u index) are all one point.
  bool RowCollapsed(int row) const {
    const int nv = record_.n_v_vertices, dim = record_.vertex_dim;
    const double* first = record_.vertex + dim * (row * nv);
    for (int j = 1; j < nv; ++j) {
      const double* p = record_.vertex + dim * (row * nv + j);
      for (int k = 0; k < dim; ++k)
        if (p[k] != first[k]) return false;
    }
    return true;
  }

 private:
  ZILKMILBSplSrfDef record_;
};

int FaultCount(int surface) {
  ZILKMILGeomCheckOpt options;
  options.max_faults = 10;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGeometryCheck(surface, &options, &n, &faults), zilkmil::kResultOk);
  if (faults != nullptr) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
  }
  return n;
}

class SurfaceImporterSpline : public ConnectorSession {
 protected:
  void TearDown() override {
    zilkmil::test::ClearInjections();
    for (int tag : made_) EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    ConnectorSession::TearDown();
  }

  // Imports the net as the exporter hands it out; the kernel surface (0 when none).
  int Import(const ZILKBSplineNetDef3D& net, double scale = 1.0, ZILPResult* result = nullptr) {
    const Gk_Surface3Handle surface = Gk_Surface3::Create(new Gk_BSSurface3(net), true);
    EXPECT_TRUE(exporter_.AddSurface(surface).IsSuccess());
    const ZILKIdentifier id(
        reinterpret_cast<const void*>(static_cast<uintptr_t>(surface->GetPersistentIdentifier())),
        ZILKGeometryExporter::ZILKGeometryTypeSurface, nullptr, "");
    ZILKGenericSurfaceImporter importer(&exporter_, true, Gk_Span());
    importer.SetMorph(ZILKMorph3D(scale));
    const ZILPResult imported = importer.ImportSurface(id);
    if (result != nullptr) *result = imported;
    EXPECT_EQ(exporter_.GetNumberOfLiveArrays(), 0);
    if (importer.GetTag() != 0) made_.push_back(importer.GetTag());
    return importer.GetTag();
  }

  ZILKGkGeometryExporter exporter_{nullptr};
  std::vector<int> made_;
};

// The pole setting answers the kernel's check: a dome whose near-apex row the check flags as
// degenerate (fault 27, scripted: the kernel's own check samples the surface's interior only)
// comes back with the row collapsed into a pole, and passes the geometry check; unflagged, the
// row stays as the net has it.
TEST_F(SurfaceImporterSpline, CollapsedRowFlagged27ComesBackWithItsPoleSet) {
  const ZILKBSplineNetDef3D net = Dome(2e-5);
  const int unflagged = Import(net);
  ASSERT_NE(unflagged, 0);
  EXPECT_FALSE(KernelSpline(unflagged).RowCollapsed(0));
  ZILKMILCheckError fault;
  fault.code = zilkmil::kFaultGeomDegenerate;
  fault.position = ZILKMILVector{0.0, 0.0, 3.0};
  zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
  const zilktest::PartitionState before(partition_);
  const int healed = Import(net);
  ASSERT_NE(healed, 0);
  EXPECT_EQ(before.NewEntities(), 1);
  EXPECT_EQ(FaultCount(healed), 0);
  EXPECT_TRUE(KernelSpline(healed).RowCollapsed(0));
}

// Under a morph of scale 10 the pole tolerance is 1e-5 (source units). A fault 26 that lies at
// the pole (within 1e-5 of its control point, scaled) keeps that tolerance: only the apex row
// (3e-6 wide) collapses. One elsewhere takes the double pole setting at 1e-4, which gathers the
// 4e-5 wide foot row too.
TEST_F(SurfaceImporterSpline, Fault26AtThePoleSkipsTheDoublePoleSetting) {
  curve_test::OptionScope twice(Ps_OptionDoc::DoDoublePoleSetting, true);
  const ZILKBSplineNetDef3D net = Dome(3e-6, 4e-5);
  ZILKBSplineNetDef3D poled = net.Copy();
  poled.setPoles(true, 1e-5);
  ASSERT_EQ(poled.uPole(), ZILKBSplineNetDef3D::kLowPole);
  const ZILKPoint3D pole = poled.controlPoint(0, 0).GetCoords() * 10.0;
  for (bool atPole : {true, false}) {
    SCOPED_TRACE(atPole ? "fault at the pole" : "fault away from the pole");
    ZILKMILCheckError fault;
    fault.code = zilkmil::kFaultGeomSelfIntersects;
    fault.position = ZILKMILVector{pole.x() + (atPole ? 5e-6 : 1e-3), pole.y(), pole.z()};
    zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
    const int surface = Import(net, 10.0);
    ASSERT_NE(surface, 0);
    const KernelSpline spline(surface);
    EXPECT_TRUE(spline.RowCollapsed(0));
    EXPECT_EQ(spline.RowCollapsed(3), !atPole);
  }
}

// The second G1 route: a bicubic's interior knot 0.5 of multiplicity 3 becomes 0.5 twice and a
// knot 0.5000005 once, and the break is gone.
TEST_F(SurfaceImporterSpline, KnotPerturbationSplitsTheFullKnot) {
  curve_test::OptionScope smooth(Ps_OptionDoc::MakeG1, false);
  curve_test::OptionScope split(Ps_OptionDoc::MkG1UsingDiffRoute, true);
  const Ps_ContinuityCheckGuard continuity(false);
  const int surface = Import(G1Break());
  ASSERT_NE(surface, 0);
  EXPECT_FALSE(ZILKGenericSurfaceImporter::HasG1Discontinuity(surface));
  const KernelSpline spline(surface);
  ASSERT_EQ((*spline).n_u_knots, 4);
  EXPECT_DOUBLE_EQ((*spline).u_knot[1], 0.5);
  EXPECT_EQ((*spline).u_knot_mult[1], 2);
  EXPECT_NEAR((*spline).u_knot[2], 0.5000005, 1e-15);
  EXPECT_EQ((*spline).u_knot_mult[2], 1);
}

// A re-creation the kernel refuses keeps the surface first made, and leaves nothing else.
TEST_F(SurfaceImporterSpline, RefusedRecreationKeepsTheFirstSurface) {
  curve_test::OptionScope smooth(Ps_OptionDoc::MakeG1, false);
  curve_test::OptionScope split(Ps_OptionDoc::MkG1UsingDiffRoute, true);
  const Ps_ContinuityCheckGuard continuity(false);
  const zilktest::PartitionState before(partition_);
  // The split knots go to the kernel through its record form, the first surface through its
  // vertex-array form.
  zilkmil::test::InjectResult("ZILKMILCreateBSplSurface", zilkmil::kResultBadArgument);
  const int surface = Import(G1Break());
  ASSERT_NE(surface, 0);
  EXPECT_TRUE(ZILKGenericSurfaceImporter::HasG1Discontinuity(surface));
  EXPECT_EQ(before.NewEntities(), 1);
  EXPECT_EQ(before.NewAllocations(), 0);
  const KernelSpline spline(surface);
  EXPECT_EQ((*spline).n_u_knots, 3);
}

// "/XGeneric/AbsolutelyNoHealing" skips every repair: the break stays, the flagged row stays.
TEST_F(SurfaceImporterSpline, AbsolutelyNoHealingSkipsEveryRepair) {
  curve_test::OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, true);
  curve_test::OptionScope merge(Ps_OptionDoc::FixSurfDegenracy, true);
  const Ps_ContinuityCheckGuard continuity(false);
  const int broken = Import(G1Break());
  ASSERT_NE(broken, 0);
  EXPECT_TRUE(ZILKGenericSurfaceImporter::HasG1Discontinuity(broken));
  ZILKMILCheckError fault;
  fault.code = zilkmil::kFaultGeomDegenerate;
  fault.position = ZILKMILVector{0.0, 0.0, 3.0};
  zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault}, 1);
  const int dome = Import(Dome(2e-5));
  ASSERT_NE(dome, 0);
  EXPECT_FALSE(KernelSpline(dome).RowCollapsed(0));
}

// Whatever repairs ran, only the surface handed back is left.
TEST_F(SurfaceImporterSpline, OnlyTheSurfaceHandedBackIsLeft) {
  const struct {
    const char* name;
    ZILKBSplineNetDef3D net;
  } cases[] = {{"collapsed row", Dome(2e-5)}, {"G1 break", G1Break()}};
  const Ps_ContinuityCheckGuard continuity(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    ASSERT_NE(Import(c.net), 0);
    EXPECT_EQ(before.NewEntities(), 1);
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

// An exporter that hands out one periodic net in the folded form Open CASCADE holds it in: each
// row of control points once and the knots of one period, the multiplicities but the last summing
// to the row count.
class FoldedNetExporter : public ZILKGkGeometryExporter {
 public:
  explicit FoldedNetExporter(const Handle(Geom_BSplineSurface) & net)
      : ZILKGkGeometryExporter(nullptr), net_(net) {}

  ZILPResult GetNurbsSurfaceData(const ZILKIdentifier&, int& uDegree, int& vDegree, int& rows,
                                 int& perRow, double*& points, double*& weights, int& nu,
                                 double*& uKnots, int*& uMults, int& nv, double*& vKnots,
                                 int*& vMults, int& uClosure, int& vClosure) override {
    uDegree = net_->UDegree();
    vDegree = net_->VDegree();
    rows = net_->NbUPoles();
    perRow = net_->NbVPoles();
    points = new double[3 * rows * perRow];
    weights = nullptr;
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < perRow; ++j)
        for (int c = 0; c < 3; ++c)
          points[3 * (i * perRow + j) + c] = net_->Pole(i + 1, j + 1).Coord(c + 1);
    nu = net_->NbUKnots();
    nv = net_->NbVKnots();
    uKnots = new double[nu];
    uMults = new int[nu];
    vKnots = new double[nv];
    vMults = new int[nv];
    for (int i = 0; i < nu; ++i) {
      uKnots[i] = net_->UKnot(i + 1);
      uMults[i] = net_->UMultiplicity(i + 1);
    }
    for (int i = 0; i < nv; ++i) {
      vKnots[i] = net_->VKnot(i + 1);
      vMults[i] = net_->VMultiplicity(i + 1);
    }
    uClosure = net_->IsUPeriodic() ? ZILKClosurePeriodic : ZILKClosureOpen;
    vClosure = net_->IsVPeriodic() ? ZILKClosurePeriodic : ZILKClosureOpen;
    return zilk_result::kSuccess;
  }
  ZILPResult DeleteNurbsSurfaceData(double*& points, double*& weights, double*& uKnots,
                                    int*& uMults, double*& vKnots, int*& vMults) override {
    delete[] points;
    delete[] weights;
    delete[] uKnots;
    delete[] uMults;
    delete[] vKnots;
    delete[] vMults;
    points = weights = uKnots = vKnots = nullptr;
    uMults = vMults = nullptr;
    return zilk_result::kSuccess;
  }

 private:
  Handle(Geom_BSplineSurface) net_;
};

// A cubic net periodic in u (six rows around the z axis, knots 0 to 6) and linear in v: the
// kernel surface made of it in the folded form is Open CASCADE's surface at every parameter of
// the period, the seam included.
TEST_F(SurfaceImporterSpline, FoldedPeriodicNetIsUnrolledIntoTheSameSurface) {
  TColgp_Array2OfPnt poles(1, 6, 1, 2);
  for (int i = 1; i <= 6; ++i) {
    const double angle = 2.0 * M_PI * (i - 1) / 6.0;
    const double radius = i % 2 == 0 ? 10.0 : 12.0;
    poles(i, 1) = gp_Pnt(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    poles(i, 2) = gp_Pnt(radius * std::cos(angle), radius * std::sin(angle), 5.0 + i);
  }
  TColStd_Array1OfReal uKnots(1, 7), vKnots(1, 2);
  TColStd_Array1OfInteger uMults(1, 7), vMults(1, 2);
  for (int i = 1; i <= 7; ++i) {
    uKnots(i) = i - 1.0;
    uMults(i) = 1;
  }
  vKnots(1) = 0.0;
  vKnots(2) = 1.0;
  vMults(1) = vMults(2) = 2;
  const Handle(Geom_BSplineSurface) net =
      new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 1, true, false);
  ASSERT_TRUE(net->IsUPeriodic());
  ASSERT_EQ(net->NbUPoles(), 6);

  // The exporter answers its type for a B-spline it holds, and the folded net for its data.
  FoldedNetExporter folded(net);
  const Gk_Surface3Handle carrier = Gk_Surface3::Create(new Gk_BSSurface3(Dome(1.0)), true);
  ASSERT_TRUE(folded.AddSurface(carrier).IsSuccess());
  const ZILKIdentifier id(
      reinterpret_cast<const void*>(static_cast<uintptr_t>(carrier->GetPersistentIdentifier())),
      ZILKGeometryExporter::ZILKGeometryTypeSurface, nullptr, "");
  ZILKGenericSurfaceImporter importer(&folded, true, Gk_Span());
  ASSERT_TRUE(importer.ImportSurface(id).IsSuccess());
  const int surface = importer.GetTag();
  ASSERT_NE(surface, 0);
  made_.push_back(surface);
  for (double u = 0.0; u <= 6.0; u += 0.375) {
    for (double v : {0.0, 0.4, 1.0}) {
      ZILKMILVector p[1];
      ASSERT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p),
                zilkmil::kResultOk);
      const gp_Pnt want = net->Value(u, v);
      EXPECT_NEAR(p[0].x, want.X(), 1e-9) << "u " << u << " v " << v;
      EXPECT_NEAR(p[0].y, want.Y(), 1e-9) << "u " << u << " v " << v;
      EXPECT_NEAR(p[0].z, want.Z(), 1e-9) << "u " << u << " v " << v;
    }
  }
}

}  // namespace
