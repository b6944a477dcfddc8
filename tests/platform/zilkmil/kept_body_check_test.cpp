// A body checked again before any write gets the answer of its last check without a second one;
// every write in between (a tolerance raised, a milestone gone back to) and every other set of
// options is seen: the answer is the one a fresh check gives. A body brought back to a state it
// was checked in gets the answer of that state, whatever was checked in between.
#include <algorithm>
#include <tuple>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

struct KbcFault {
  int code;
  int entity;
  int entity_2;
  bool operator==(const KbcFault& o) const {
    return code == o.code && entity == o.entity && entity_2 == o.entity_2;
  }
  bool operator<(const KbcFault& o) const {
    return std::tie(code, entity, entity_2) < std::tie(o.code, o.entity, o.entity_2);
  }
};

std::vector<KbcFault> KbcSorted(std::vector<KbcFault> faults) {
  std::sort(faults.begin(), faults.end());
  return faults;
}

std::vector<KbcFault> KbcCheck(int body, const ZILKMILBodyCheckOpt& options = {}) {
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  std::vector<KbcFault> out;
  for (int i = 0; i < n; ++i) out.push_back({faults[i].code, faults[i].entity, faults[i].entity_2});
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return out;
}

class KeptBodyCheck : public ZilkmilSession {
 protected:
  // The body checked afresh: another body's check in between, and what checks kept of each body
  // and state forgotten (they are kept per body and state, so the check between would not do).
  std::vector<KbcFault> FreshCheck(int body, const ZILKMILBodyCheckOpt& options = {}) {
    static_cast<void>(KbcCheck(other_));
    test::ForgetKeptChecks();
    return KbcCheck(body, options);
  }
  void SetUp() override {
    ZilkmilSession::SetUp();
    other_ =
        zilkmil::testing::BuildHealFixture(zilkmil::testing::HealFixture::kVertexOffEdges, true);
    ASSERT_NE(other_, 0);
  }
  int other_ = 0;
};

TEST_F(KeptBodyCheck, WritesBetweenChecksAreSeen) {
  const int body =
      zilkmil::testing::BuildHealFixture(zilkmil::testing::HealFixture::kVertexOffEdges);
  ASSERT_NE(body, 0);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);

  const std::vector<KbcFault> first = KbcCheck(body);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(KbcCheck(body), first) << "checked again, nothing written";

  // Other options are another check.
  ZILKMILBodyCheckOpt one;
  one.max_faults = 1;
  EXPECT_EQ(KbcCheck(body, one).size(), 1u);
  EXPECT_EQ(KbcCheck(body, one), FreshCheck(body, one));

  // The vertex's tolerance raised past its gap: the fault is gone at once.
  int vertex = 0;
  for (const KbcFault& f : first) {
    for (int tag : {f.entity, f.entity_2}) {
      int cls = 0;
      if (tag != 0 && ZILKMILEntityGetClass(tag, &cls) == kResultOk && cls == kClassVertex)
        vertex = tag;
    }
  }
  ASSERT_NE(vertex, 0) << "the fixture's fault names its vertex";
  ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, 1e-3), kResultOk);
  const std::vector<KbcFault> raised = KbcCheck(body);
  EXPECT_NE(raised, first);
  EXPECT_EQ(raised, FreshCheck(body));

  // Back to the milestone: the fault again, as the first check found it.
  int n_new = 0, n_del = 0, n_mod = 0;
  int *created = nullptr, *deleted = nullptr, *modified = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n_new, &created, &n_del, &deleted, &n_mod, &modified),
            kResultOk);
  for (int* list : {created, deleted, modified})
    if (list) {
      EXPECT_EQ(ZILKMILArrayDelete(list), kResultOk);
    }
  // (The order of the faults follows the order the records came back in: the state's answer is
  // the one its first check gave, a check from nothing may list the same faults in another order.)
  EXPECT_EQ(KbcSorted(KbcCheck(body)), KbcSorted(first));
  EXPECT_EQ(KbcSorted(KbcCheck(body)), KbcSorted(FreshCheck(body)));

  // Raised again, checked, and taken back once more with other bodies checked in between: the
  // first state's answer, as a fresh check finds it.
  int again = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &again), kResultOk);
  ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, 1e-3), kResultOk);
  EXPECT_EQ(KbcSorted(KbcCheck(body)), KbcSorted(raised));
  static_cast<void>(KbcCheck(other_));
  ASSERT_EQ(ZILKMILMilestoneGoto(again, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  static_cast<void>(KbcCheck(other_));
  EXPECT_EQ(KbcSorted(KbcCheck(body)), KbcSorted(first));
  EXPECT_EQ(KbcSorted(KbcCheck(body)), KbcSorted(FreshCheck(body)));
}

// An import checks each of thousands of bodies as it is made and again when it heals and judges
// them: a body's answer is kept through the checks of all the others, and the answers of the
// bodies deleted meanwhile are let go without losing it (its answer is the one a fresh check
// gives).
TEST_F(KeptBodyCheck, AnswerOutlivesThousandsOfOtherBodies) {
  const int body =
      zilkmil::testing::BuildHealFixture(zilkmil::testing::HealFixture::kVertexOffEdges);
  ASSERT_NE(body, 0);
  const std::vector<KbcFault> first = KbcCheck(body);
  ASSERT_FALSE(first.empty());
  constexpr int kOthers = 2500;
  for (int i = 0; i < kOthers; ++i) {
    ZILKMILLineDef def;
    def.location = {0.0, static_cast<double>(i), 0.0};
    def.direction = {1.0, 0.0, 0.0};
    int line = 0, wire = 0;
    ASSERT_EQ(ZILKMILCreateLine(&def, &line), kResultOk);
    ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(line, ZILKMILDomain{0.0, 1.0}, &wire), kResultOk);
    ASSERT_TRUE(KbcCheck(wire).empty()) << "a straight wire of one edge is sound";
    // Every other one stays: the kept answers hold live and dead bodies alike.
    if (i % 2 == 0) {
      ASSERT_EQ(ZILKMILDeleteEntity(1, &wire), kResultOk);
    }
  }
  EXPECT_EQ(KbcCheck(body), first);
  EXPECT_EQ(KbcSorted(KbcCheck(body)), KbcSorted(FreshCheck(body)));
}


// A clean answer stands for the checks it ran: asked again with fewer parts switched on, the body
// is clean at once; asked with a part the clean check did not run (the tangent break the geometry
// part finds in a kinked wire), the body is checked and the fault found.
TEST_F(KeptBodyCheck, ACleanAnswerAnswersFewerPartsOnly) {
  ZILKMILBodyCheckOpt no_geometry;
  no_geometry.check_geometry = 0;
  ZILKMILBodyCheckOpt fewest = no_geometry;
  fewest.check_face_face = 0;
  fewest.check_edges = 0;
  fewest.check_regions = 0;
  fewest.check_orientation = 0;
  fewest.max_faults = 1;

  const int kinked =
      zilkmil::testing::BuildHealFixture(zilkmil::testing::HealFixture::kKinkedBSplineWire);
  ASSERT_NE(kinked, 0);
  EXPECT_TRUE(KbcCheck(kinked, no_geometry).empty()) << "a tangent break is the geometry part's";
  EXPECT_TRUE(KbcCheck(kinked, fewest).empty());
  const std::vector<KbcFault> all = KbcCheck(kinked);
  EXPECT_FALSE(all.empty()) << "the clean answers without the geometry part do not answer it";
  EXPECT_EQ(all, FreshCheck(kinked));

  const int sound =
      zilkmil::testing::BuildHealFixture(zilkmil::testing::HealFixture::kKinkedBSplineWire, true);
  ASSERT_NE(sound, 0);
  ASSERT_TRUE(KbcCheck(sound).empty());
  for (const ZILKMILBodyCheckOpt& fewer : {no_geometry, fewest}) {
    EXPECT_TRUE(KbcCheck(sound, fewer).empty());
    EXPECT_TRUE(FreshCheck(sound, fewer).empty());
  }
}

}  // namespace
