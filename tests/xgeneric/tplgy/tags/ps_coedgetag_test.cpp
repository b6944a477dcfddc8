// Coedge tag: partners, loop order, vertices, domain and box on a box of topology and a sample
// model.
#include "tplgy/tags/ps_coedgetag.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/topology_fixture.h"

namespace {

// Checks coedge tags against the kernel and against each other on a box, a one-face sheet and an
// imported model. Each test lists a body's coedges as integer kernel tags, turns them into
// Ps_CoedgeTag pointers and compares their answers with those of neighbouring tags or of direct
// kernel calls. Neighbours are compared by pointer, so the tests hold only while one kernel entity
// maps to one tag object.
class CoedgeTagTest : public TopologySession {};

TEST_F(CoedgeTagTest, BoxCoedgesPairUpAndChainAroundTheirLoops) {
  const int body = MakeBox();
  const std::vector<int> coedges = List(ZILKMILBodyGetCoedges, body);
  // Six faces with four sides each give 24 coedges, two for each of the twelve edges.
  ASSERT_EQ(coedges.size(), 24u);
  for (int c : coedges) {
    const Ps_CoedgeTag* coedge = Ps_TagPointer<Ps_CoedgeTag>(c);
    EXPECT_EQ(coedge->GetTag(), c);
    const Ps_CoedgeTag* partner = coedge->GetPartner();
    ASSERT_NE(partner, nullptr);
    EXPECT_NE(partner, coedge);
    EXPECT_EQ(partner->GetEdge(), coedge->GetEdge());
    EXPECT_NE(partner->IsForward(), coedge->IsForward()) << "a solid uses its edge both ways";
    EXPECT_EQ(partner->GetPartner(), coedge);
    // With just two coedges on an edge, the out and in directions both lead to the same partner.
    EXPECT_EQ(coedge->GetOutPartner(), partner);
    EXPECT_EQ(coedge->GetInPartner(), partner);

    // Loop order: each coedge ends where the next begins, and previous undoes next.
    EXPECT_EQ(coedge->GetEndVertex(), coedge->GetNext()->GetStartVertex());
    EXPECT_EQ(coedge->GetNext()->GetPrevious(), coedge);
    EXPECT_EQ(coedge->GetNext()->GetLoop(), coedge->GetLoop());
    EXPECT_EQ(coedge->GetFace(), coedge->GetLoop()->GetFace());
    EXPECT_NE(coedge->GetStartVertex(), nullptr);
    // Holds because no box edge is closed; a full circle would start and end at one vertex.
    EXPECT_NE(coedge->GetStartVertex(), coedge->GetEndVertex());
  }
}

TEST_F(CoedgeTagTest, LaminarCoedgeHasNoPartner) {
  // One sheet face: every coedge is its edge's only use, and the kernel answers it as its own
  // partner.
  zilkmil::testing::TopologyDescription d = zilkmil::testing::FacesDescription({{0, 1, 2, 3}});
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk);
  for (int c : List(ZILKMILBodyGetCoedges, body)) {
    int out = 0;
    ASSERT_EQ(ZILKMILCoedgeGetOutPartner(c, &out), zilkmil::kResultOk);
    // Pins the kernel's own answer first, so the null results below show the tag turning "itself"
    // into "no partner".
    ASSERT_EQ(out, c);
    const Ps_CoedgeTag* coedge = Ps_TagPointer<Ps_CoedgeTag>(c);
    EXPECT_EQ(coedge->GetOutPartner(), nullptr);
    EXPECT_EQ(coedge->GetInPartner(), nullptr);
    EXPECT_EQ(coedge->GetPartner(), nullptr);
  }
}

TEST_F(CoedgeTagTest, ReversedCoedgeNegatesTheEdgeDomainAndStartsAtItsEnd) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  ASSERT_NE(body, 0);
  int checked = 0;
  for (int c : List(ZILKMILBodyGetCoedges, body)) {
    const Ps_CoedgeTag* coedge = Ps_TagPointer<Ps_CoedgeTag>(c);
    const Ps_EdgeTag* edge = coedge->GetEdge();
    ASSERT_NE(edge, nullptr);
    int curve = 0;
    Gk_Domain interval;
    bool forward = true;
    // The values read here are not compared; the call stops the test if the edge's geometry cannot
    // be read.
    if (!Ps_EdgeTag::ReadGeometry(edge->GetTag(), curve, interval, forward)) {
      FAIL() << "edge geometry refused";
    }
    const Gk_Domain edgeDomain = edge->GetDomain();
    const Gk_Domain domain = coedge->GetDomain();
    if (coedge->IsForward()) {
      EXPECT_DOUBLE_EQ(domain.low(), edgeDomain.low());
      EXPECT_DOUBLE_EQ(domain.high(), edgeDomain.high());
      EXPECT_EQ(coedge->GetStartVertex(), edge->GetStartVertex());
    } else {
      // Negating a range also swaps its ends, which keeps low below high: an edge domain of [2, 5]
      // becomes [-5, -2].
      EXPECT_DOUBLE_EQ(domain.low(), -edgeDomain.high());
      EXPECT_DOUBLE_EQ(domain.high(), -edgeDomain.low());
      EXPECT_EQ(coedge->GetStartVertex(), edge->GetEndVertex());
    }
    ++checked;
  }
  // Without this, a model that listed no coedges would pass with nothing compared.
  EXPECT_GT(checked, 0);
}

TEST_F(CoedgeTagTest, BoxTheKernelCannotGiveIsAFailureNotZeros) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  const Ps_CoedgeTag* coedge = Ps_TagPointer<Ps_CoedgeTag>(List(ZILKMILBodyGetCoedges, body)[0]);
  // Starts with recognisable non-zero corners, so a failing call that overwrote the box would show
  // up below.
  ZILKBox3D box(ZILKPoint3D(-1, -1, -1), ZILKPoint3D(1, 1, 1));
  const ZILPResult result = coedge->GetBoundingBox(box);
  ZILKMILBox kernel;
  // Asking the kernel directly decides which outcome the tag must report, so the test fits either
  // kernel behaviour.
  if (ZILKMILBounds(coedge->GetTag(), &kernel) != zilkmil::kResultOk) {
    // The kernel bounds no coedge: the tag says so instead of handing out an empty box.
    EXPECT_TRUE(result.IsFailure());
    EXPECT_EQ(box.low().x(), -1.0);
    EXPECT_EQ(box.high().x(), 1.0);
  } else {
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(box.low().x(), kernel.x_low);
  }
  Gk_ErrMgr::resetCounters();
}

}  // namespace
