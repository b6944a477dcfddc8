// Coedge pcurves: on real models every coedge yields a curve in its face's parameter space whose
// image on the face surface lies on the coedge's edge; around a seam, each coedge takes its side.
#include <algorithm>
#include <cmath>
#include <string>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/testshapes.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attent.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilktest/numbers.h"

namespace {

using zilktest::kPi;

// What the kernel does not give yet for the projection of a coedge's curve onto its face
// surface; null when it gives all of it.
const char* KernelLacksProjection(int coedge) {
  int curve = 0, curveClass = 0;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  if (KernelLacks(
          ZILKMILCoedgeGetGeom(coedge, 1, &curve, &curveClass, &start, &end, &interval, &sense)))
    return "the kernel does not give coedge geometry yet";
  int face = 0, surface = 0;
  EXPECT_EQ(ZILKMILCoedgeGetFace(coedge, &face), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
  Ps_KernelArray<int> pcurves;
  if (KernelLacks(ZILKMILCreatePCurveFromCurveAndSurface(curve, interval, surface, 0, sense, 1e-4,
                                                         pcurves.count(), pcurves.out())))
    return "the kernel does not project every curve onto a surface yet (900)";
  if (pcurves.Count() == 0) return nullptr;
  ZILKMILPCurveDef def;
  ZILKMILDomain domain;
  const bool noDomain = ZILKMILPCurveGetData(pcurves[0], &def) != zilkmil::kResultOk ||
                        ZILKMILGetCurveDomain(def.curve_2d, &domain) != zilkmil::kResultOk;
  const int made = pcurves[0];
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &made);
  return noDomain ? "the kernel gives no domain or B-spline of a projected pcurve yet (41)"
                  : nullptr;
}

// A session where coedges on analytic surfaces get pcurves too.
class AnalyticPCurveSession : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    analytic_ = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_PCurvesForAnalyticSurf);
    ASSERT_NE(analytic_, nullptr);
    ASSERT_TRUE(analytic_->SetValue(true).IsSuccess());
  }
  void TearDown() override {
    if (analytic_ != nullptr) analytic_->ResetToDefault();
    TopologySession::TearDown();
  }
  Gk_Option* analytic_ = nullptr;
};

class CoedgePCurveTest : public AnalyticPCurveSession,
                         public ::testing::WithParamInterface<const char*> {};

// Every sample of the pcurve lies in its surface's range (the evaluation accepts it) and on the
// edge: on its curve, or at its vertex for an edge without a curve (a pole).
TEST_P(CoedgePCurveTest, EveryCoedgeHasAPCurveOnItsEdge) {
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + GetParam();
  const int body = Import(path);
  ASSERT_NE(body, 0);
  const auto coedges = List(ZILKMILBodyGetCoedges, body);
  // edge.brep is a lone edge: a wire with no coedges, where nothing is asked.
  EXPECT_EQ(coedges.empty(), std::string(GetParam()) == "edge.brep");
  int checked = 0;
  for (int c : coedges) {
    const Ps_CoedgeTag* coedge = Ps_TagPointer<Ps_CoedgeTag>(c);
    if (const char* lack = KernelLacksProjection(c)) FAIL() << lack;
    const ZILKCurve2DHandle pcurve = coedge->GetPCurve();
    ASSERT_FALSE(!pcurve.IsValid()) << "coedge " << c << " of " << GetParam();
    const Ps_FaceTag* face = coedge->GetFace();
    const int surface = face->GetSurfaceTag();
    const Ps_EdgeTag* edge = coedge->GetEdge();
    double tolerance = 0.0;
    ASSERT_EQ(ZILKMILEdgeGetTolerance(edge->GetTag(), &tolerance), zilkmil::kResultOk);
    const double allowed = std::max(tolerance, 1e-5) * 10.0;
    const Gk_Domain domain = coedge->GetDomain();
    for (int i = 0; i <= 8; ++i) {
      const ZILKPoint2D uv = pcurve->eval(domain.locate(i / 8.0));
      ZILKMILVector point;
      ASSERT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{uv.x(), uv.y()}, 0, 0, 0, &point),
                zilkmil::kResultOk);
      const ZILKPoint3D image(point.x, point.y, point.z);
      const double off = edge->GetCurveTag() != 0
                             ? edge->GetDistanceToCurve(image)
                             : (image - edge->GetStartVertex()->GetPoint()).Length();
      EXPECT_LT(off, allowed) << "coedge " << c << " at " << i << "/8 of " << GetParam();
    }
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(coedges.size()));
  Gk_ErrMgr::resetCounters();
}

INSTANTIATE_TEST_SUITE_P(SampleModels, CoedgePCurveTest,
                         ::testing::Values("Bottom.brep", "Motor-c.brep", "shell1.brep",
                                           "edge.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* p = info.param; *p != '.' && *p != 0; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// On a body made without pcurves the kernel projects each coedge's curve; the two coedges of a
// seam take the two sides of their face, so that the pcurves of every loop chain in the
// surface's parameters.
class CoedgeSeam : public AnalyticPCurveSession {
 protected:
  // The pcurve of a coedge at the start (f = 0) or end (f = 1) of the coedge's domain.
  static ZILKPoint2D At(int coedge, double f) {
    const Ps_CoedgeTag* tag = Ps_TagPointer<Ps_CoedgeTag>(coedge);
    const ZILKCurve2DHandle pcurve = tag->GetPCurve();
    EXPECT_TRUE(pcurve.IsValid()) << "coedge " << coedge;
    if (!pcurve.IsValid()) return ZILKPoint2D(std::nan(""), std::nan(""));
    return pcurve->eval(tag->GetDomain().locate(f));
  }
};

// A solid cylinder of radius 3 and height 4 whose side face has one seam edge: the seam's two
// coedges lie a period apart, and each loop's pcurves meet end to start.
TEST_F(CoedgeSeam, SeamCoedgesTakeBothSidesAndLoopsChain) {
  const testbody::CylinderShape cylinder;
  testbody::TestBodyCreator creator(cylinder.model);
  creator.WriteAll();
  ZILKDynamicArray<int> caps;
  ASSERT_TRUE(creator.Close(caps));
  ASSERT_TRUE(creator.Create());
  cylinder.Attach(creator, 3.0, 4.0, creator.Tag(caps[0]), creator.Tag(caps[1]));

  const std::vector<int> seam = List(ZILKMILEdgeGetCoedges, creator.EdgeTag(cylinder.seamUp));
  ASSERT_EQ(seam.size(), 2u);
  EXPECT_NEAR(std::abs(At(seam[0], 0.5).x() - At(seam[1], 0.5).x()), 2 * kPi, 1e-9);

  int loops = 0;
  for (int loop : List(ZILKMILBodyGetLoops, creator.Body())) {
    const std::vector<int> coedges = List(ZILKMILLoopGetCoedges, loop);
    for (size_t i = 0; i < coedges.size(); ++i) {
      const int next = coedges[(i + 1) % coedges.size()];
      EXPECT_LT(At(coedges[i], 1.0).Distance(At(next, 0.0)), 1e-6)
          << "coedge " << coedges[i] << " to " << next << " in loop " << loop;
    }
    ++loops;
  }
  EXPECT_EQ(loops, 3);
  Gk_ErrMgr::resetCounters();
}

class CoedgeRecordTest : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
    ASSERT_NE(body_, 0);
    // A coedge on a plane.
    for (int c : List(ZILKMILBodyGetCoedges, body_)) {
      int face = 0, surface = 0, cls = 0;
      ASSERT_EQ(ZILKMILCoedgeGetFace(c, &face), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), zilkmil::kResultOk);
      if (cls != zilkmil::kClassPlane) continue;
      coedge_ = Ps_TagPointer<Ps_CoedgeTag>(c);
      break;
    }
    ASSERT_NE(coedge_, nullptr);
  }
  void Record(std::vector<int> integers, std::vector<double> doubles) {
    ZILKDynamicArray<int> i;
    for (int v : integers) i.Add(v);
    ZILKDynamicArray<double> d;
    for (double v : doubles) d.Add(v);
    if (!integers.empty()) {
      ASSERT_TRUE(Ps_AttEnt::SetIntegers(coedge_->GetTag(), i));
    }
    if (!doubles.empty()) {
      ASSERT_TRUE(Ps_AttEnt::SetDoubles(coedge_->GetTag(), d));
    }
  }
  int body_ = 0;
  const Ps_CoedgeTag* coedge_ = nullptr;
};

TEST_F(CoedgeRecordTest, PlaneCoedgeHasNoPCurveUnlessAskedForAnalyticSurfaces) {
  EXPECT_FALSE(coedge_->GetPCurve().IsValid());
  EXPECT_EQ(coedge_->ProjectPCurve(), 0);
}

TEST_F(CoedgeRecordTest, RecordWithoutIntervalsCountsAsAbsent) {
  const int piece = zilkmil::test::CreateBareGeometry(zilkmil::kClassPCurve);
  Record({1, piece}, {});
  bool found = true;
  EXPECT_FALSE(coedge_->GetAttribPCurve(found).IsValid());
  EXPECT_FALSE(found);
  EXPECT_FALSE(coedge_->GetAttribIntervals(found).Count() > 0);
  EXPECT_FALSE(found);
  EXPECT_TRUE(coedge_->GetAttribSense(found));
  EXPECT_TRUE(found);
  ZILKDynamicArray<int64_t> taken = coedge_->TakeAttribPCurves();
  ASSERT_EQ(taken.Count(), 1);
  EXPECT_EQ(taken[0], piece);
  EXPECT_EQ(coedge_->GetAttribPCurves(found).Count(), 0);
  EXPECT_FALSE(found) << "the record is gone";
  ASSERT_EQ(ZILKMILDeleteEntity(1, &piece), zilkmil::kResultOk);
}

TEST_F(CoedgeRecordTest, IntervalsWithoutPiecesMergeToNothing) {
  Record({1}, {0.0, 1.0});
  bool found = false;
  EXPECT_FALSE(coedge_->GetAttribPCurve(found).IsValid());
  EXPECT_FALSE(found) << "nothing to merge: the record gives no pcurve";
  Gk_ErrMgr::resetCounters();
}

}  // namespace
