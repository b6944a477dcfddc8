// Slit faces taken out of a sheet: a quad with a two-edge face hanging on one of its sides. The
// kept edge takes over the quad's side whichever of the two is named; other faces are refused.
#include <algorithm>
#include <string>
#include <vector>

#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;

namespace {

// Entries of the description: the quad, the slit, the quad's side the slit hangs on (edge 1-2)
// and the slit's second edge (also from vertex 1 to vertex 2).
struct SlitSheet {
  zilkmil::testing::TopologyDescription d;
  // These are positions in the description, not kernel tags; Tag() turns them into tags once Make
  // has run.
  int quad = 0, slit = 0, side = 0, second = 0;
};

SlitSheet MakeDescription() {
  SlitSheet s;
  auto& d = s.d;
  const int shell = d.Add(kClassShell);
  int v[4];
  for (int& vertex : v) vertex = d.Add(kClassVertex);
  // The order of the two Relate calls sets the edge's direction, a to b, which the loop senses
  // below refer to.
  auto edge = [&](int a, int b) {
    const int e = d.Add(kClassEdge);
    d.Relate(e, v[a], kSenseNone);
    d.Relate(e, v[b], kSenseNone);
    return e;
  };
  const int e01 = edge(0, 1), e12 = edge(1, 2), e23 = edge(2, 3), e30 = edge(3, 0);
  // A separate edge with the same two vertices as e12, so the slit can close with just two edges.
  const int e12b = edge(1, 2);
  s.quad = d.Add(kClassFace);
  const int l1 = d.Add(kClassLoop);
  // All forward, the loop runs 0-1-2-3-0.
  for (int e : {e01, e12, e23, e30}) d.Relate(l1, e, kSenseForward);
  d.Relate(s.quad, l1, kSenseNone);
  s.slit = d.Add(kClassFace);
  const int l2 = d.Add(kClassLoop);
  // The quad already uses e12 forward, so the slit takes it reversed: 2 to 1 along e12, then back
  // 1 to 2 along e12b. That leaves e12b bounding the slit alone.
  d.Relate(l2, e12, kSenseReversed);
  d.Relate(l2, e12b, kSenseForward);
  d.Relate(s.slit, l2, kSenseNone);
  d.Relate(shell, s.quad, kSenseNone);
  d.Relate(shell, s.slit, kSenseNone);
  s.side = e12;
  s.second = e12b;
  return s;
}

// The parameter says which edge is kept: true for the quad's side, false for the slit's second
// edge. SetUp must not read it, because the TEST_F below shares this fixture and has no parameter.
class SlitFace : public ZilkmilSession, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ZilkmilSession::SetUp();
    sheet_ = MakeDescription();
    ASSERT_EQ(sheet_.d.Make(ZILKMILCreateSheetTplgy, &body_, nullptr, nullptr), kResultOk);
  }
  int Tag(int entry) const { return sheet_.d.tags[entry]; }
  // A deleted entity's tag no longer answers a class query, so a failure here means it is gone.
  bool Live(int tag) {
    int cls = 0;
    return ZILKMILEntityGetClass(tag, &cls) == kResultOk;
  }
  SlitSheet sheet_;
  int body_ = 0;
};

TEST_P(SlitFace, SlitGoesAndTheKeptEdgeBoundsTheQuad) {
  const int kept = Tag(GetParam() ? sheet_.side : sheet_.second);
  const int gone = Tag(GetParam() ? sheet_.second : sheet_.side);
  ASSERT_EQ(TagList(ZILKMILBodyGetFaces, body_).size(), 2u);
  ASSERT_EQ(ZILKMILFaceUnslit(Tag(sheet_.slit), kept), kResultOk);
  EXPECT_FALSE(Live(Tag(sheet_.slit)));
  EXPECT_FALSE(Live(gone));
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body_), std::vector<int>{Tag(sheet_.quad)});
  const std::vector<int> edges = TagList(ZILKMILFaceGetEdges, Tag(sheet_.quad));
  EXPECT_EQ(edges.size(), 4u);
  // When the slit's second edge is kept, this shows that it replaced the side in the quad's loop.
  EXPECT_NE(std::find(edges.begin(), edges.end(), kept), edges.end());
  // Five edges less the one removed; all four vertices stay, since both edges ran between the same
  // two.
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body_).size(), 4u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body_).size(), 4u);
  EXPECT_EQ(TagList(ZILKMILEdgeGetFaces, kept), std::vector<int>{Tag(sheet_.quad)});
}

INSTANTIATE_TEST_SUITE_P(EitherEdge, SlitFace, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "KeepQuadSide" : "KeepSlitEdge");
                         });

TEST_F(SlitFace, OtherFacesAndEdgesAreRefusedWithoutChanges) {
  EXPECT_EQ(ZILKMILFaceUnslit(Tag(sheet_.quad), Tag(sheet_.side)), kResultBadArgument);
  const std::vector<int> quad_edges = TagList(ZILKMILFaceGetEdges, Tag(sheet_.quad));
  // The side is the only edge the quad shares with the slit, so any other quad edge will do.
  const int not_of_slit = quad_edges.front() == Tag(sheet_.side) ? quad_edges[1] : quad_edges[0];
  EXPECT_EQ(ZILKMILFaceUnslit(Tag(sheet_.slit), not_of_slit), kResultBadArgument);
  EXPECT_EQ(ZILKMILFaceUnslit(0, Tag(sheet_.side)), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILFaceUnslit(Tag(sheet_.slit), Tag(sheet_.slit)), kResultWrongEntityType);
  // Still both faces, and the quad's four edges plus the slit's second one.
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body_).size(), 2u);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body_).size(), 5u);
}

}  // namespace
