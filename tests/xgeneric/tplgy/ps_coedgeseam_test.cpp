// Coedge pcurves around a seam: on a body made without pcurves, the kernel projects each coedge's
// curve, and the two coedges of a seam take the two sides of their face, so that the pcurves of
// every loop chain in the surface's parameters.
#include "connector_fixture.h"
#include "gk/gk_optiondoc.h"
#include "ps_coedgetag.h"
#include "ps_tag.h"
#include "testshapes.h"
#include "zilkbase/zilk_option_name.h"

namespace {

using namespace testbody;

constexpr double kPi = 3.14159265358979323846;

class CoedgeSeam : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    analytic_ = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_PCurvesForAnalyticSurf);
    ASSERT_NE(analytic_, nullptr);
    ASSERT_TRUE(analytic_->SetValue(true).IsSuccess());
  }
  void TearDown() override {
    if (analytic_ != nullptr) analytic_->ResetToDefault();
    ConnectorSession::TearDown();
  }
  // The pcurve of a coedge at the start (f = 0) or end (f = 1) of the coedge's domain.
  static ZILKPoint2D At(int coedge, double f) {
    const Ps_CoedgeTag* tag = Ps_TagPointer<Ps_CoedgeTag>(coedge);
    const ZILKCurve2DHandle pcurve = tag->GetPCurve();
    EXPECT_TRUE(pcurve.IsValid()) << "coedge " << coedge;
    if (!pcurve.IsValid()) return ZILKPoint2D(std::nan(""), std::nan(""));
    return pcurve->eval(tag->GetDomain().locate(f));
  }
  Gk_Option* analytic_ = nullptr;
};

// A solid cylinder of radius 3 and height 4 whose side face has one seam edge: the seam's two
// coedges lie a period apart, and each loop's pcurves meet end to start.
TEST_F(CoedgeSeam, SeamCoedgesTakeBothSidesAndLoopsChain) {
  const CylinderShape cylinder;
  TestBodyCreator creator(cylinder.model);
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

}  // namespace
