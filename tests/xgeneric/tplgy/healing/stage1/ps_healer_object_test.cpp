// The stage-1 healer as an object: the body type it reads at construction, its limits, and lists
// of its own in every copy (result list and re-attached faces), handed out and destroyed without
// a kernel call.
#include <memory>
#include <vector>

#include "connector_fixture.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_script.h"

namespace {

using zilkmil::testing::HealFixture;

std::vector<int> HoTags(const ZILKDynamicArray<int>& list) {
  return std::vector<int>(list.begin(), list.end());
}

using HealerObject = ConnectorSession;

TEST_F(HealerObject, ReadsTheBodyTypeAndStartsWithTheLimits) {
  const struct {
    const char* name;
    HealFixture fixture;
    int type;
  } cases[] = {
      {"solid", HealFixture::kVertexOffEdges, zilkmil::kBodyTypeSolid},
      {"sheet", HealFixture::kBowTieSheet, zilkmil::kBodyTypeSheet},
      {"wire", HealFixture::kKinkedBSplineWire, zilkmil::kBodyTypeWire},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, true);
    ASSERT_NE(body, 0);
    const Ps_Healer healer(body);
    EXPECT_EQ(healer.Body, body);
    EXPECT_EQ(healer.BodyType, c.type);
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_EQ(healer.MaxVertexTolerance, 0.1);
    EXPECT_EQ(healer.MaxEdgeTolerance, 0.1);
    EXPECT_EQ(healer.MinTolerance, 1e-6);
    EXPECT_FALSE(healer.NoFacesLeft);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_EQ(healer.ReattachedFaces.Count(), 0);
    EXPECT_EQ(healer.ReattachedFaces.BucketCount(), ZILKHashList<int>::kDefaultBuckets);
  }
}

TEST_F(HealerObject, ATypeTheKernelCannotGiveIsReportedAndStaysSolid) {
  const zilktest::AssertionRecorder assertions;
  const Ps_Healer healer(0);
  EXPECT_EQ(healer.BodyType, zilkmil::kBodyTypeSolid);
  EXPECT_GT(assertions.Count(), 0);
}

TEST_F(HealerObject, CopiesAndHandedOutListsAreListsOfTheirOwn) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  auto healer = std::make_unique<Ps_Healer>(body);
  healer->ResultBodies.Add(11);
  healer->ResultBodies.Add(12);
  healer->ReattachedFaces.Add(21);

  const ZILKDynamicArray<int> handedOut = healer->GetResultBodies();
  Ps_Healer copied(*healer);
  Ps_Healer assigned(0);
  assigned = *healer;
  const Ps_Healer& same = assigned;
  assigned = same;  // self-assignment keeps everything
  for (Ps_Healer* copy : {&copied, &assigned}) {
    EXPECT_EQ(copy->Body, body);
    EXPECT_EQ(copy->BodyType, zilkmil::kBodyTypeSolid);
    EXPECT_EQ(HoTags(copy->ResultBodies), (std::vector<int>{11, 12}));
    EXPECT_TRUE(copy->ReattachedFaces.Contains(21));
  }

  // Changes to the first healer are seen by none of the others.
  healer->ResultBodies.Add(13);
  healer->ResultBodies[0] = 99;
  healer->ReattachedFaces.Add(22);
  EXPECT_EQ(HoTags(handedOut), (std::vector<int>{11, 12}));
  for (Ps_Healer* copy : {&copied, &assigned}) {
    EXPECT_EQ(HoTags(copy->ResultBodies), (std::vector<int>{11, 12}));
    EXPECT_FALSE(copy->ReattachedFaces.Contains(22));
  }

  // Nor does destroying one disturb another; and destroying makes no kernel call, even when the
  // body has gone.
  int doomed = body;
  ASSERT_EQ(ZILKMILDeleteEntity(1, &doomed), zilkmil::kResultOk);
  const zilktest::KernelScript calls;
  healer.reset();
  EXPECT_EQ(calls.Calls("ZILKMILBodyGetType"), 0);
  EXPECT_EQ(calls.Calls("ZILKMILMemoryRelease"), 0);
  EXPECT_EQ(calls.Calls("ZILKMILArrayDelete"), 0);
  EXPECT_EQ(HoTags(copied.ResultBodies), (std::vector<int>{11, 12}));
  EXPECT_EQ(HoTags(copied.GetResultBodies()), (std::vector<int>{11, 12}));
}

}  // namespace
