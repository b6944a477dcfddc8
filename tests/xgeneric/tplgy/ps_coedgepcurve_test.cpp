// Coedge pcurves on real models: every coedge yields a curve in its face's parameter space whose
// image on the face surface lies on the coedge's edge.
#include <algorithm>
#include <string>

#include "gk/gk_optiondoc.h"
#include "ps_coedgetag.h"
#include "ps_edgetag.h"
#include "ps_facetag.h"
#include "ps_tag.h"
#include "topology_fixture.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// Takes sample models one at a time and checks that every coedge gives a valid 2D curve whose
// points, mapped through the face's surface, land close to the coedge's edge. The fixture switches
// on the option for pcurves on analytic surfaces once the session is up, and resets it before the
// session goes down. For each coedge the test first asks the kernel for the geometry directly,
// then samples the connector's curve and measures distances with the edge tag.
class CoedgePCurveTest : public TopologySession, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    analytic_ = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_PCurvesForAnalyticSurf);
    ASSERT_NE(analytic_, nullptr);
    ASSERT_TRUE(analytic_->SetValue(true).IsSuccess());
  }
  void TearDown() override {
    // TearDown runs even when an assertion ends SetUp early, so the option may still be null here.
    if (analytic_ != nullptr) analytic_->ResetToDefault();
    TopologySession::TearDown();
  }
  Gk_Option* analytic_ = nullptr;
};

TEST_P(CoedgePCurveTest, EveryCoedgeHasAPCurveOnItsEdge) {
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + GetParam();
  const int body = Import(path);
  ASSERT_NE(body, 0);
  int checked = 0;
  for (int c : List(ZILKMILBodyGetCoedges, body)) {
    const Ps_CoedgeTag* coedge = Ps_TagPointer<Ps_CoedgeTag>(c);
    {
      int curve = 0, curveClass = 0;
      ZILKMILVector start, end;
      ZILKMILDomain interval;
      ZILKMILLogical sense = 1;
      // The outputs are thrown away, since only the call's result matters. The skip leaves the
      // whole test, not just this coedge.
      if (KernelLacks(
              ZILKMILCoedgeGetGeom(c, 1, &curve, &curveClass, &start, &end, &interval, &sense)))
        GTEST_SKIP() << "the kernel does not give coedge geometry yet";
    }
    const ZILKCurve2DHandle pcurve = coedge->GetPCurve();
    ASSERT_FALSE(!pcurve.IsValid()) << "coedge " << c << " of " << GetParam();
    const Ps_FaceTag* face = coedge->GetFace();
    const int surface = face->GetSurfaceTag();
    const Ps_EdgeTag* edge = coedge->GetEdge();
    double tolerance = 0.0;
    ASSERT_EQ(ZILKMILEdgeGetTolerance(edge->GetTag(), &tolerance), zilkmil::kResultOk);
    // The floor keeps an edge with zero tolerance from demanding an exact hit: tolerance 0 allows
    // 1e-4, tolerance 0.002 allows 0.02.
    const double allowed = std::max(tolerance, 1e-5) * 10.0;
    const Gk_Domain domain = coedge->GetDomain();
    // Nine samples at fractions 0, 0.125 and so on up to 1, so both ends of the domain are tested.
    for (int i = 0; i <= 8; ++i) {
      const ZILKPoint2D uv = pcurve->eval(domain.locate(i / 8.0));
      ZILKMILVector point;
      ASSERT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{uv.x(), uv.y()}, 0, 0, 0, &point),
                zilkmil::kResultOk);
      EXPECT_LT(edge->GetDistanceToCurve(ZILKPoint3D(point.x, point.y, point.z)), allowed)
          << "coedge " << c << " at " << i << "/8 of " << GetParam();
    }
    ++checked;
  }
  // A body that lists no coedges would otherwise pass without a single check.
  EXPECT_GT(checked, 0);
  Gk_ErrMgr::resetCounters();
}

INSTANTIATE_TEST_SUITE_P(SampleModels, CoedgePCurveTest,
                         ::testing::Values("Bottom.brep", "Motor-c.brep", "shell1.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           // Test names may not hold dots or hyphens, so "Motor-c.brep" becomes
                           // "Motorc". Two models must not shorten to the same name.
                           for (const char* p = info.param; *p != '.' && *p != 0; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
