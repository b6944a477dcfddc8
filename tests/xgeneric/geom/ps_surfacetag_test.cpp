// Surface tag: classification under the export options, ranges and poles, evaluation, inversion,
// boxes, dumps, reading B-spline records and the B-spline form search.
#include "geom/ps_surfacetag.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "geom/ps_surfacetagnet.h"
#include "gk/gk_errmgr.h"
#include "surface_test_support.h"
#include "util/ps_optiondoc.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/numbers.h"

namespace {

using namespace surface_test;
using zilktest::kPi;

Ps_SurfaceTag* SurfaceTagOf(int surface) {
  return Ps_TagPointer<Ps_SurfaceTag>(surface);
}

class SurfaceTag : public ConnectorSession {
 protected:
  // The options outlive a session: put back what the tests change.
  void TearDown() override {
    for (Gk_Option* o : {Ps_OptionDoc::PlaneAsApproximate, Ps_OptionDoc::OffsetAsApproximate,
                         Ps_OptionDoc::SweepAsApproximate, Ps_OptionDoc::SpunAsApproximate,
                         Ps_OptionDoc::ApproxSurfTolMax}) {
      if (o != nullptr) o->ResetToDefault();
    }
    ConnectorSession::TearDown();
  }
  void SetOption(Gk_Option* option, bool on) { ASSERT_TRUE(option->SetValue(on).IsSuccess()); }
};

TEST_F(SurfaceTag, TypesAndApproximationFollowTheExportOptions) {
  struct Case {
    const char* name;
    int surface;
    int type;
    bool analytic;
    Gk_Option* approximateOption;  // the option that makes it an approximation, if any
  };
  const Case cases[] = {
      {"plane", MakePlane(), Ps_SurfaceTag::kPlane, true, Ps_OptionDoc::PlaneAsApproximate},
      {"cylinder", MakeCylinder(), Ps_SurfaceTag::kCylinder, true, nullptr},
      {"cone", MakeCone(), Ps_SurfaceTag::kCone, true, nullptr},
      {"sphere", MakeSphere(), Ps_SurfaceTag::kSphere, true, nullptr},
      {"torus", MakeTorus(), Ps_SurfaceTag::kTorus, true, nullptr},
      {"B-spline", MakeBSpline(false, false), Ps_SurfaceTag::kBSpline, false, nullptr},
      {"offset", MakeOffsetOf(MakeCylinder(), 1.0), Ps_SurfaceTag::kOffset, false,
       Ps_OptionDoc::OffsetAsApproximate},
      {"swept", MakeSwept(), Ps_SurfaceTag::kSwept, false, Ps_OptionDoc::SweepAsApproximate},
      {"spun", MakeSpun(), Ps_SurfaceTag::kSpun, false, Ps_OptionDoc::SpunAsApproximate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.surface, 0);
    EXPECT_EQ(SurfaceTagOf(c.surface)->GetType(), c.type);
    EXPECT_EQ(SurfaceTagOf(c.surface)->IsAnalytic(), c.analytic);
    EXPECT_FALSE(SurfaceTagOf(c.surface)->NeedsApproximation());
    if (c.approximateOption == nullptr) continue;
    SetOption(c.approximateOption, true);
    EXPECT_TRUE(SurfaceTagOf(c.surface)->NeedsApproximation());
    // An offset handed over as an approximation has no exact type.
    EXPECT_EQ(SurfaceTagOf(c.surface)->GetType(), c.type == Ps_SurfaceTag::kOffset ? 0 : c.type);
    SetOption(c.approximateOption, false);
  }
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
}

TEST_F(SurfaceTag, RangesKeepTheKernelsEndsAndPolesLieWhereARangeCollapses) {
  Ps_SurfaceTag* cylinder = SurfaceTagOf(MakeCylinder());
  const Gk_Span span = cylinder->GetSpan();
  EXPECT_NEAR(span.uDomain().high(), 2 * kPi, 1e-12);
  EXPECT_EQ(span.uDomain().endCondition(), Gk_Domain::kBothEnds);
  EXPECT_EQ(span.vDomain().endCondition(), Gk_Domain::kNoEnd) << "a cylinder is open along v";
  EXPECT_EQ(cylinder->GetUDomain().high(), span.uDomain().high());
  EXPECT_NEAR(cylinder->GetULength(), 2 * kPi, 1e-12);
  std::vector<Gk_SurfacePole> poles;
  cylinder->GetPoles(poles);
  EXPECT_TRUE(poles.empty());

  // A sphere collapses at both ends of v: one pole each, with a segment along u at that v.
  const int sphere = MakeSphere();
  SurfaceTagOf(sphere)->GetPoles(poles);
  ASSERT_EQ(poles.size(), 2u);
  for (const Gk_SurfacePole& pole : poles) {
    EXPECT_DOUBLE_EQ(pole.start().y(), pole.end().y());
    EXPECT_DOUBLE_EQ(std::fabs(pole.start().y()), kPi / 2);
    EXPECT_DOUBLE_EQ(pole.start().x(), 0.0);
    EXPECT_NEAR(pole.end().x(), 2 * kPi, 1e-12);
    ZILKPoint3D p, n;
    (void)KernelPointAndNormal(sphere, 1.0, pole.start().y(), p, n);
    EXPECT_LT(Dist(pole.point(), p), 1e-9);
  }
}

// A swept surface is open along its sweep: its face-bounded span is the extent of its faces there.
TEST_F(SurfaceTag, FaceBoundedSpanOfASweptSurfaceIsTheExtentOfItsFaces) {
  const int swept = MakeSwept();
  ASSERT_NE(swept, 0);
  EXPECT_EQ(SurfaceTagOf(swept)->GetFaceBoundedSpan().vDomain().endCondition(), Gk_Domain::kNoEnd)
      << "no face: the surface's own range";
  int sheet = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(swept, ZILKMILSpan{0.0, -1.0, 1.0, 2.0}, &sheet),
            zilkmil::kResultOk);
  int n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(sheet, &n, &faces), zilkmil::kResultOk);
  ZILKMILSpan faceSpan;
  const ZILKMILResult r = ZILKMILFaceGetSpan(faces[0], &faceSpan);
  int faceSurface = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(faces[0], &faceSurface), zilkmil::kResultOk);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);
  ASSERT_EQ(r, zilkmil::kResultOk);
  ASSERT_EQ(SurfaceTagOf(faceSurface)->GetType(), Ps_SurfaceTag::kSwept);
  const Gk_Span bounded = SurfaceTagOf(faceSurface)->GetFaceBoundedSpan();
  EXPECT_NEAR(bounded.vDomain().low(), -1.0, 1e-9);
  EXPECT_NEAR(bounded.vDomain().high(), 2.0, 1e-9);
  EXPECT_NEAR(bounded.uDomain().low(), 0.0, 1e-12) << "the closed direction keeps its range";
  EXPECT_NEAR(bounded.uDomain().high(), 1.0, 1e-12);
}

TEST_F(SurfaceTag, EvaluationFillsWhatTheMatrixHoldsAndInversionFindsTheParameters) {
  const int torus = MakeTorus();
  ASSERT_NE(torus, 0);
  const ZILKPoint2D uv(0.7, 2.1);
  ZILKPoint3D p, n;
  ASSERT_TRUE(KernelPointAndNormal(torus, uv.x(), uv.y(), p, n));
  // Square, oblong and larger-than-the-kernel matrices: every entry written, orders the kernel
  // does not give are zero, nothing is written outside the matrix.
  const int sizes[][2] = {{1, 1}, {2, 2}, {2, 4}, {4, 1}, {6, 6}};
  for (const auto& size : sizes) {
    ZILKMatrixOfZILKPoint3D ders(size[0], size[1]);
    const ZILKPoint3D at = SurfaceTagOf(torus)->Evaluate(uv, &ders);
    EXPECT_LT(Dist(at, p), 1e-12);
    EXPECT_LT(Dist(ders(0, 0), p), 1e-12);
    if (size[0] > 1 && size[1] > 1) {
      ZILKPoint3D normal = ders(1, 0).VectorProduct(ders(0, 1));
      (void)normal.Normalize();
      EXPECT_GT(normal * n, 1 - 1e-12);
    }
    if (size[0] > 4) {
      EXPECT_EQ(Dist(ders(4, 0), ZILKPoint3D()), 0.0);
    }
  }
  const ZILKPoint2D back = SurfaceTagOf(torus)->Invert(p);
  EXPECT_NEAR(back.x(), uv.x(), 1e-7);
  EXPECT_NEAR(back.y(), uv.y(), 1e-7);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
}

TEST_F(SurfaceTag, BoxHoldsTheSurfaceOverTheSpan) {
  const int sphere = MakeSphere();  // centre (-1, 0, 4), radius 3
  ZILKBox3D box;
  ASSERT_TRUE(
      SurfaceTagOf(sphere)->GetBoundingBox(SurfaceTagOf(sphere)->GetSpan(), box).IsSuccess());
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      ZILKPoint3D p, n;
      (void)KernelPointAndNormal(sphere, 2 * kPi * i / 8, -kPi / 2 + kPi * j / 8, p, n);
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(box.low()[k], p[k] + 1e-9);
        EXPECT_GE(box.high()[k], p[k] - 1e-9);
      }
    }
  }
  EXPECT_LT(box.high()[2] - box.low()[2], 6.0 * std::sqrt(3.0) + 1e-6);
}

TEST_F(SurfaceTag, ParameterMapsTakeToolkitParametersToTheKernels) {
  const Gk_BiLinMap cylinder = SurfaceTagOf(MakeCylinder())->GetParamMap();
  EXPECT_DOUBLE_EQ(cylinder.apply(ZILKPoint2D(1.0, 2.0)).x(), 1.0);
  EXPECT_DOUBLE_EQ(cylinder.apply(ZILKPoint2D(1.0, 2.0)).y(), -2.0) << "v reversed";
  const Gk_BiLinMap cone = SurfaceTagOf(MakeCone())->GetParamMap();
  EXPECT_NEAR(cone.apply(ZILKPoint2D(1.0, 2.0)).x(), 2 * kPi - 1.0, 1e-12) << "u reversed";
  EXPECT_DOUBLE_EQ(cone.apply(ZILKPoint2D(1.0, 2.0)).y(), 2.0);
  EXPECT_TRUE(SurfaceTagOf(MakeSphere())->GetParamMap().isIdentity());
}

// A sphere read from the kernel is a sphere: three orthogonal axes of its radius.
TEST_F(SurfaceTag, DefinitionsKeepTheKernelsRadii) {
  const Gk_Ellipsoid3Def sphere = SurfaceTagOf(MakeSphere())->GetSphere();
  EXPECT_TRUE(sphere.isSphere(1e-12));
  EXPECT_NEAR(sphere.a1().Length(), 3.0, 1e-12);
  EXPECT_NEAR(sphere.a3().Length(), 3.0, 1e-12);
  const Gk_Cone3Def cylinder = SurfaceTagOf(MakeCylinder())->GetCylinder();
  EXPECT_TRUE(cylinder.base().isCircle(1e-12));
  EXPECT_NEAR(cylinder.base().majorRadius(), 2.5, 1e-12);
  const Gk_Torus3Def torus = SurfaceTagOf(MakeTorus())->GetTorus();
  EXPECT_EQ(torus.type(), 0);
  EXPECT_NEAR(torus.majorRadius(), 5.0, 1e-12);
  // A surface of another kind gives the empty definition.
  EXPECT_FALSE(SurfaceTagOf(MakePlane())->GetSphere().isDefined());
  EXPECT_TRUE(SurfaceTagOf(MakePlane())->GetSpline().isEmpty());
}

// The record's vertex dimension and counts decide how far it is read: a record that cannot
// describe a net is refused before any vertex is read.
TEST(SurfaceTagNet, RecordsThatCannotDescribeANetAreRefusedWithoutReadingBeyondThem) {
  std::vector<double> vertices = {0, 0, 0, 1, 1, 0, 1, 1};  // 4 vertices of dimension 2
  double knots[] = {0, 1};
  int mults[] = {2, 2};
  ZILKMILBSplSrfDef d;
  d.u_degree = d.v_degree = 1;
  d.n_u_vertices = d.n_v_vertices = 2;
  d.vertex_dim = 2;
  d.vertex = vertices.data();
  d.n_u_knots = d.n_v_knots = 2;
  d.u_knot = d.v_knot = knots;
  d.u_knot_mult = d.v_knot_mult = mults;
  ZILKBSplineNetDef3D net;
  EXPECT_FALSE(Ps_NetFromKernelRecord(d, net));
  d.vertex_dim = 5;
  EXPECT_FALSE(Ps_NetFromKernelRecord(d, net));
  d.vertex_dim = 3;
  d.vertex = nullptr;
  EXPECT_FALSE(Ps_NetFromKernelRecord(d, net));
  EXPECT_TRUE(net.isEmpty());

  // Dimension 3 marked rational: no fourth value is read, every weight is 1.
  vertices = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1};
  d.vertex = vertices.data();
  d.is_rational = 1;
  ASSERT_TRUE(Ps_NetFromKernelRecord(d, net));
  EXPECT_FALSE(net.isRational());
  EXPECT_NEAR(net.eval(ZILKPoint2D(0.5, 0.5)).z(), 0.25, 1e-15);
}

TEST_F(SurfaceTag, ABSplineSurfaceIsNeverConverted) {
  const int surface = MakeBSpline(true, false);
  Gk_Span span(Gk_Domain(0.5, 1.0), Gk_Domain(0.5, 1.0));
  const ZILKBSplineNetDef3D net = SurfaceTagOf(surface)->ToBSpline(span);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 0);
  EXPECT_TRUE(net.isRational());
  EXPECT_DOUBLE_EQ(net.uDomain().high(), 2.0) << "the exact net over its own range";
}

TEST_F(SurfaceTag, ConversionSearchShrinksATooLargeSpanAndFlipsTheRationalChoice) {
  const int offset = MakeOffsetOf(MakeSphere(), 0.5);
  ASSERT_NE(offset, 0);
  // Beyond the surface's own range in v: shrunk to it before the next try.
  Gk_Span large(Gk_Domain(0.2, 2.0), Gk_Domain(-2.0, 1.0));
  const ZILKBSplineNetDef3D shrunk = SurfaceTagOf(offset)->ToBSpline(large);
  ASSERT_FALSE(shrunk.isEmpty());
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 2);
  EXPECT_NEAR(shrunk.vDomain().low(), -kPi / 2, 1e-9);
  EXPECT_NEAR(shrunk.vDomain().high(), 1.0, 1e-9);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "a span too large is read without a report";
  zilkmil::test::ClearInjections();

  // No convergence at every tolerance of the first pass: the second pass flips the rational
  // choice (a cylinder then comes back rational and exact).
  const int cylinder = MakeCylinder();
  zilkmil::test::InjectResult("ZILKMILSurfaceConvertToBSpline", zilkmil::kResultNoConvergence, 4);
  Gk_Span span(Gk_Domain(0.0, 1.0), Gk_Domain(0.0, 1.0));
  const ZILKBSplineNetDef3D flipped = SurfaceTagOf(cylinder)->ToBSpline(span);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 5);
  ASSERT_FALSE(flipped.isEmpty());
  EXPECT_TRUE(flipped.isRational());
}

TEST_F(SurfaceTag, NoToleranceToTryMeansNoConversionAndNoReport) {
  ASSERT_TRUE(Ps_OptionDoc::ApproxSurfTolMax->SetValue(1e-7).IsSuccess());
  Gk_Span span(Gk_Domain(0.0, 1.0), Gk_Domain(0.0, 1.0));
  const ZILKBSplineNetDef3D net = SurfaceTagOf(MakeCylinder())->ToBSpline(span);
  EXPECT_TRUE(net.isEmpty());
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceConvertToBSpline"), 0);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
  // Every try failing is reported once and gives the empty net.
  ASSERT_TRUE(Ps_OptionDoc::ApproxSurfTolMax->SetValue(1e-3).IsSuccess());
  zilkmil::test::InjectResult("ZILKMILSurfaceConvertToBSpline", zilkmil::kResultFailure, 100);
  EXPECT_TRUE(SurfaceTagOf(MakeCylinder())->ToBSpline(span).isEmpty());
  EXPECT_GE(Gk_ErrMgr::assertionCount(), 1);
}

TEST_F(SurfaceTag, DumpWritesASheetTheKernelReadsBack) {
  const std::string name = "surface_tag_dump_test.x_t";
  std::remove(name.c_str());
  ASSERT_TRUE(SurfaceTagOf(MakePlane())->Dump(Gk_String(name)));
  const std::u16string path(name.begin(), name.end());
  ZILKMILFileReadOpt options;
  int count = 0;
  int* parts = nullptr;
  ASSERT_EQ(ZILKMILRead(path.c_str(), &options, &count, &parts), zilkmil::kResultOk);
  EXPECT_EQ(count, 1);
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(parts[0], &type), zilkmil::kResultOk);
  EXPECT_EQ(type, zilkmil::kBodyTypeSheet);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  std::remove(name.c_str());
}

// A save the kernel refuses is a failed dump, and the sheet made for it does not stay.
TEST_F(SurfaceTag, DumpThatCannotBeSavedAnswersFalseAndLeavesNoSheet) {
  const int plane = MakePlane();
  int before = 0;
  int* bodies = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &before, &bodies), zilkmil::kResultOk);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, bodies);
  zilkmil::test::InjectResult("ZILKMILSave", zilkmil::kResultFailure);
  EXPECT_FALSE(SurfaceTagOf(plane)->Dump(Gk_String("surface_tag_unsaved.x_t")));
  int after = 0;
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &after, &bodies), zilkmil::kResultOk);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, bodies);
  EXPECT_EQ(after, before);
}

}  // namespace

// When the kernel gives no box the answer is a failure, never a point box at the origin; over a
// bounded span of a plane the box holds the plane's piece about its location.
TEST_F(SurfaceTag, BoxTheKernelCannotMakeIsAFailure) {
  ZILKMILPlaneDef def;
  def.basis.location = {3.0, 4.0, 5.0};
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&def, &plane), zilkmil::kResultOk);
  const Gk_Span square(Gk_Domain(-1.0, 1.0, 0.0), Gk_Domain(-1.0, 1.0, 0.0));
  ZILKBox3D box;
  zilkmil::test::InjectResult("ZILKMILSurfaceGetBoxWithinParamSpan", zilkmil::kResultFailure);
  EXPECT_TRUE(SurfaceTagOf(plane)->GetBoundingBox(square, box).IsFailure());
  ASSERT_TRUE(SurfaceTagOf(plane)->GetBoundingBox(square, box).IsSuccess());
  EXPECT_NEAR(box.low()[0], 2.0, 1e-9);
  EXPECT_NEAR(box.high()[1], 5.0, 1e-9);
  EXPECT_NEAR(box.low()[2], 5.0, 1e-9);
  EXPECT_NEAR(box.high()[2], 5.0, 1e-9);
}
