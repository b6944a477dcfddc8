// Loop tag and entity marks: loops of a box of topology, a face with a lone-vertex loop, and the
// tag maps kept on entities under a key.
#include "tplgy/tags/ps_looptag.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_attmarktagmap.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/topology_fixture.h"

namespace {

using zilkmil::testing::TopologyDescription;

class LoopTagTest : public TopologySession {};

TEST_F(LoopTagTest, BoxLoopsWalkTheirCoedgesInKernelOrder) {
  const int body = MakeBox();
  for (int loop : List(ZILKMILBodyGetLoops, body)) {
    const Ps_LoopTag* tag = Ps_TagPointer<Ps_LoopTag>(loop);
    EXPECT_EQ(tag->GetTag(), loop);
    const std::vector<int> kernel = List(ZILKMILLoopGetCoedges, loop);
    ZILKDynamicArray<Ps_CoedgeTag*> coedges = tag->GetCoedges();
    ASSERT_EQ(coedges.Count(), 4);
    ASSERT_EQ(tag->GetNumberOfCoedges(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Ps_TagValue(coedges[i]), kernel[i]);
      EXPECT_EQ(tag->GetCoedgeAt(i), coedges[i]);
    }
    EXPECT_EQ(tag->GetCoedgeAt(4), nullptr);
    EXPECT_EQ(tag->GetCoedgeAt(-1), nullptr);
    int face = 0;
    ASSERT_EQ(ZILKMILLoopGetFace(loop, &face), zilkmil::kResultOk);
    EXPECT_EQ(Ps_TagValue(tag->GetFace()), face);
    EXPECT_FALSE(tag->IsIsolated());
    EXPECT_EQ(tag->GetVertex(), nullptr);
    EXPECT_TRUE(tag->IsOuter());  // each face's one loop is its outer loop
  }
}

TEST_F(LoopTagTest, OuterLoopKinds) {
  const struct {
    int type;
    bool outer;
  } cases[] = {{zilkmil::kLoopTypeUnclear, false},       {zilkmil::kLoopTypeInner, false},
               {zilkmil::kLoopTypeOuter, true},          {zilkmil::kLoopTypeWinding, true},
               {zilkmil::kLoopTypeVertex, false},        {zilkmil::kLoopTypeLikelyOuter, true},
               {zilkmil::kLoopTypeOuterSingular, true},  {zilkmil::kLoopTypeError, false},
               {zilkmil::kLoopTypeInnerSingular, false}, {zilkmil::kLoopTypeWire, false}};
  for (const auto& c : cases) EXPECT_EQ(Ps_LoopTag::IsOuterType(c.type), c.outer) << c.type;
}

TEST_F(LoopTagTest, LoneVertexLoopAnswersItsVertexAndNoCoedge) {
  // A square sheet face with a second loop that is a lone vertex inside it.
  TopologyDescription d = zilkmil::testing::FacesDescription({{0, 1, 2, 3}});
  const int face = 1;  // entry order: shell, face, loop, ...
  ASSERT_EQ(d.classes[face], zilkmil::kClassFace);
  const int loop = d.Add(zilkmil::kClassLoop);
  const int vertex = d.Add(zilkmil::kClassVertex);
  d.Relate(loop, vertex, zilkmil::kSenseNone);
  d.Relate(face, loop, zilkmil::kSenseNone);
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk)
      << fault << " at " << faultIndex;

  const Ps_LoopTag* lone = Ps_TagPointer<Ps_LoopTag>(d.tags[loop]);
  EXPECT_TRUE(lone->IsIsolated());
  EXPECT_EQ(lone->GetCoedges().Count(), 0);
  EXPECT_EQ(lone->GetNumberOfCoedges(), 0);
  EXPECT_EQ(lone->GetCoedgeAt(0), nullptr);
  EXPECT_EQ(Ps_TagValue(lone->GetVertex()), d.tags[vertex]);
  EXPECT_FALSE(lone->IsOuter());
  EXPECT_EQ(Ps_TagValue(lone->GetFace()), d.tags[face]);
}

TEST_F(LoopTagTest, BoxTheKernelCannotGiveIsAFailureNotZeros) {
  const int body = MakeBox();
  const Ps_LoopTag* loop = Ps_TagPointer<Ps_LoopTag>(List(ZILKMILBodyGetLoops, body).front());
  ZILKBox3D box(ZILKPoint3D(1, 2, 3), ZILKPoint3D(4, 5, 6));
  // A body of topology alone has no geometry to bound.
  EXPECT_TRUE(loop->GetBoundingBox(box).IsFailure());
  EXPECT_EQ(box.low().x(), 1.0);
  EXPECT_EQ(box.high().z(), 6.0);
  EXPECT_GT(Gk_ErrMgr::assertionCount(), 0) << "the refused kernel call is reported";
  Gk_ErrMgr::resetCounters();
}

class EntityMarkTest : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = MakeBox();
    loop_ = List(ZILKMILBodyGetLoops, body_).front();
  }
  // The maps belong to their markers, whose delete callback destroys them; the kernel does not
  // run it for this session (the marker definition registers no delete callback), so the test
  // runs it for every marker it made.
  void TearDown() override {
    for (const char* key : {"walk", "a", "b", "order"}) {
      int marker = 0;
      if (Ps_Attmark::FindMarker(loop_, key, marker))
        Ps_Attmark::DeleteOwnedObjectsCallback(0, 1, &marker, 0);
    }
    TopologySession::TearDown();
  }
  int body_ = 0, loop_ = 0;
};

TEST_F(EntityMarkTest, ReadingCreatesNothingAndTheFirstWriteCreatesOneMap) {
  EXPECT_EQ(Ps_AttmarkTagMap::GetStoredValue(loop_, "walk"), 0);
  EXPECT_EQ(Ps_AttmarkTagMap::GetTagValue(loop_, "walk", 12), 0);
  EXPECT_EQ(Ps_AttmarkTagMap::Find(loop_, "walk"), nullptr);

  Ps_AttmarkTagMap::SetStoredValue(loop_, "walk", 17);
  Ps_AttmarkTagMap* map = Ps_AttmarkTagMap::Find(loop_, "walk");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(Ps_Attmark::IsOwned(loop_, "walk"));
  Ps_AttmarkTagMap::SetStoredValue(loop_, "walk", 18);
  EXPECT_EQ(Ps_AttmarkTagMap::Find(loop_, "walk"), map) << "a second write reuses the map";
  EXPECT_EQ(Ps_AttmarkTagMap::GetStoredValue(loop_, "walk"), 18);
}

TEST_F(EntityMarkTest, KeysAreIndependentAndTagValuesRoundTrip) {
  Ps_AttmarkTagMap::SetStoredValue(loop_, "a", 1);
  Ps_AttmarkTagMap::SetTagValue(loop_, "b", 500, 7);
  Ps_AttmarkTagMap::SetTagValue(loop_, "b", 501, 8);
  EXPECT_NE(Ps_AttmarkTagMap::Find(loop_, "a"), Ps_AttmarkTagMap::Find(loop_, "b"));
  EXPECT_EQ(Ps_AttmarkTagMap::GetStoredValue(loop_, "b"), 0);
  EXPECT_EQ(Ps_AttmarkTagMap::GetTagValue(loop_, "a", 500), 0);
  EXPECT_EQ(Ps_AttmarkTagMap::GetTagValue(loop_, "b", 500), 7);
  EXPECT_EQ(Ps_AttmarkTagMap::GetTagValue(loop_, "b", 501), 8);
  EXPECT_EQ(Ps_AttmarkTagMap::GetTagValue(loop_, "b", 502), 0);
}

TEST_F(EntityMarkTest, CoedgesKeepValuesInTheirLoopsMap) {
  const std::vector<int> coedges = List(ZILKMILLoopGetCoedges, loop_);
  const Ps_CoedgeTag* first = Ps_TagPointer<Ps_CoedgeTag>(coedges[0]);
  const Ps_CoedgeTag* second = Ps_TagPointer<Ps_CoedgeTag>(coedges[1]);
  EXPECT_EQ(first->GetLoopTagValue("order"), 0);
  first->SetLoopTagValue("order", 10);
  second->SetLoopTagValue("order", 20);
  EXPECT_EQ(first->GetLoopTagValue("order"), 10);
  EXPECT_EQ(second->GetLoopTagValue("order"), 20);
  EXPECT_EQ(Ps_AttmarkTagMap::GetTagValue(loop_, "order", coedges[1]), 20);
}

TEST_F(EntityMarkTest, MapIsOwnedByItsMarker) {
  // The marker owns the map: its delete callback destroys it (the sanitizer build reports a leak
  // otherwise), through the virtual destructor of the marker object.
  Ps_AttmarkTagMap::SetTagValue(loop_, "gone", 1, 2);
  ASSERT_NE(Ps_AttmarkTagMap::Find(loop_, "gone"), nullptr);
  EXPECT_TRUE(Ps_Attmark::IsOwned(loop_, "gone"));
  int marker = 0;
  ASSERT_TRUE(Ps_Attmark::FindMarker(loop_, "gone", marker));
  Ps_Attmark::DeleteOwnedObjectsCallback(0, 1, &marker, 0);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &marker), zilkmil::kResultOk);
  EXPECT_EQ(Ps_AttmarkTagMap::Find(loop_, "gone"), nullptr);
}

}  // namespace
