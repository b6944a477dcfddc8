// Partitions and milestones: going back restores the partition exactly, at the cost of what
// changed.
#include <algorithm>

#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxDescription;
using zilkmil::testing::GridDescription;
using zilkmil::testing::TopologyDescription;

namespace {

using zilkmil::testing::Alive;

// Builds a body from the description, as a solid unless another create call is passed. The
// description is taken by value, so building fills in the tags of this copy, and a caller that
// needs them must ask through `tags`.
int Make(TopologyDescription d, std::vector<int>* tags = nullptr,
         ZILKMILResult (*create)(int, const int*, int, const int*, const int*,
                                 const ZILKMILTplgySenseEnm*, int*, int*, ZILKMILBodyFaultsEnm*,
                                 int*) = ZILKMILCreateSolidTplgy) {
  int body = 0;
  EXPECT_EQ(d.Make(create, &body, nullptr, nullptr), kResultOk);
  if (tags) *tags = d.tags;
  return body;
}
// The helpers that return a value use EXPECT, because ASSERT can only be used in a function
// returning void.
int Milestone(int partition) {
  int m = 0;
  EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition, &m), kResultOk);
  return m;
}
// Goes to a milestone and frees the three lists it reports, for tests that need only the result
// code. The result is returned unchecked because some callers expect a refusal.
ZILKMILResult Goto(int milestone) {
  int n1 = 0, n2 = 0, n3 = 0;
  int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
  const ZILKMILResult r = ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3);
  for (int* a : {a1, a2, a3}) {
    // A list may be null, and releasing null is itself refused with an error, so only lists that
    // were filled in are released.
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  }
  return r;
}
}  // namespace

TEST_F(ZilkmilSession, GotoAfterCreationsAndDeletionsGivesBackTheSameStore) {
  std::vector<int> a_tags, c_tags;
  const int a = Make(BoxDescription(), &a_tags);
  const int b = Make(BoxDescription());
  const int m = Milestone(partition_);
  const std::string before = test::DumpPartition(partition_);

  // One change of each kind follows the milestone: a creation, a deletion, a copy, a tolerance
  // edit and a reversal. The goto has to undo them all for the dumps to match.
  const int c = Make(BoxDescription(), &c_tags);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &a), kResultOk);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(b, &copy), kResultOk);
  const std::vector<int> b_edges = TagList(ZILKMILBodyGetEdges, b);
  int n = 0;
  int* changed = nullptr;
  ASSERT_EQ(ZILKMILEdgeSetTolerance(b_edges[0], 1e-4, &n, &changed), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(changed), kResultOk);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(b), kResultOk);
  // Without this check, the comparison after the goto could pass even if none of the edits had
  // changed the dump.
  ASSERT_NE(test::DumpPartition(partition_), before);

  int n_new = 0, n_del = 0, n_mod = 0;
  int *brought = nullptr, *removed = nullptr, *modified = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(m, &n_new, &brought, &n_del, &removed, &n_mod, &modified),
            kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  // Box A came back whole: body, 2 regions, 2 shells, 6 faces, 6 loops, 24 coedges, 12 edges,
  // 8 vertices.
  EXPECT_EQ(n_new, 61);
  // A count of exactly one shows both that the tag is listed and that it is not listed twice.
  for (int tag : a_tags) EXPECT_EQ(std::count(brought, brought + n_new, tag), 1);
  EXPECT_TRUE(std::count(removed, removed + n_del, c) == 1);
  EXPECT_TRUE(std::count(removed, removed + n_del, copy) == 1);
  // Box B lived through both states but was edited in between, so its entities belong neither to
  // the new list nor to the deleted one.
  EXPECT_GT(n_mod, 0);
  for (int* list : {brought, removed, modified}) EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);

  for (int tag : c_tags) EXPECT_FALSE(Alive(tag)) << "rolled-back tags are dead";
  for (int tag : a_tags) EXPECT_TRUE(Alive(tag)) << "deleted tags came back";
  int cls = kClassNone;
  EXPECT_EQ(ZILKMILEntityGetClass(copy, &cls), kResultNotAnEntity);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, a).size(), 6u);
}

TEST_F(ZilkmilSession, NestedMilestonesAndDeletingOneInTheMiddle) {
  Make(BoxDescription());
  const int m1 = Milestone(partition_);
  const std::string at_m1 = test::DumpPartition(partition_);
  const int b = Make(BoxDescription());
  const int m2 = Milestone(partition_);
  const std::string at_m2 = test::DumpPartition(partition_);
  // Nothing happens between m2 and m3, so the dump taken at m2 also describes m3.
  const int m3 = Milestone(partition_);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(b), kResultOk);
  Make(BoxDescription());

  ASSERT_EQ(Goto(m3), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), at_m2) << "nothing changed between m2 and m3";
  // The goto to m3 undid the first reversal. Reversing again leaves a change after m3 that is
  // still pending when m2 is deleted.
  ASSERT_EQ(ZILKMILReverseBodyOrientation(b), kResultOk);

  // Deleting m2 keeps the changes; m1 is still reached exactly.
  int n = 0;
  int* deleted = nullptr;
  ASSERT_EQ(ZILKMILMilestoneDelete(1, &m2, &n, &deleted), kResultOk);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ZILKMILMemoryRelease(deleted), kResultOk);
  EXPECT_EQ(Goto(m2), kResultMilestoneInvalid);
  // Box b was made between m1 and m2, so reaching m1 exactly means its creation is still undone
  // although m2 is gone.
  ASSERT_EQ(Goto(m1), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), at_m1);
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(Goto(m3), kResultMilestoneInvalid) << "later milestones go with the goto";
  const std::vector<int> left = TagList(ZILKMILPartitionAskMilestones, partition_);
  // The two left are the partition's initial milestone and m1, listed oldest first.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left.back(), m1);
}

// The history is initial, box, m1, box b, m2, b reversed, m3, box, m4. Deleting m2 leaves the
// making of b and its reversal as one stretch between m1 and m3.
TEST_F(ZilkmilSession, DeletingAListOfMilestonesKeepsTheOthersAndTheirStates) {
  int initial = 0;
  ASSERT_EQ(ZILKMILPartitionAskInitialMilestone(partition_, &initial), kResultOk);
  Make(BoxDescription());
  const int m1 = Milestone(partition_);
  const std::string at_m1 = test::DumpPartition(partition_);
  const int b = Make(BoxDescription());
  const int m2 = Milestone(partition_);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(b), kResultOk);
  const int m3 = Milestone(partition_);
  const std::string at_m3 = test::DumpPartition(partition_);
  Make(BoxDescription());
  const int m4 = Milestone(partition_);
  int other = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&other), kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(other), kResultOk);
  Make(BoxDescription());
  const int o1 = Milestone(other);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), kResultOk);
  const std::vector<int> other_before = TagList(ZILKMILPartitionAskMilestones, other);
  // The second partition starts with an initial milestone of its own, so o1 makes two.
  ASSERT_EQ(other_before.size(), 2u);

  // The latest, the initial one (stays), one in the middle named twice, another partition's.
  const std::vector<int> asked = {m4, initial, m2, o1, m2};
  int n = 0;
  int* deleted = nullptr;
  ASSERT_EQ(ZILKMILMilestoneDelete(static_cast<int>(asked.size()), asked.data(), &n, &deleted),
            kResultOk);
  // Five tags go in and three come out, in the order they were asked for: the initial milestone is
  // passed over and the repeated m2 is reported once.
  EXPECT_EQ(std::vector<int>(deleted, deleted + n), (std::vector<int>{m4, m2, o1}));
  EXPECT_EQ(ZILKMILMemoryRelease(deleted), kResultOk);
  EXPECT_EQ(TagList(ZILKMILPartitionAskMilestones, partition_),
            (std::vector<int>{initial, m1, m3}));
  EXPECT_EQ(TagList(ZILKMILPartitionAskMilestones, other), std::vector<int>{other_before.front()});
  // The milestones left still reach their states exactly, across the joined journal segments.
  ASSERT_EQ(Goto(m3), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), at_m3);
  ASSERT_EQ(Goto(m1), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), at_m1);
  EXPECT_FALSE(Alive(b));
  // A list naming only milestones that stay deletes nothing and says so.
  EXPECT_EQ(ZILKMILMilestoneDelete(1, &initial, &n, &deleted), kResultMilestoneInvalid);
}

TEST_F(ZilkmilSession, InitialMilestoneEmptiesThePartition) {
  int initial = 0;
  ASSERT_EQ(ZILKMILPartitionAskInitialMilestone(partition_, &initial), kResultOk);
  int latest = 0;
  ZILKMILLogical is_initial = 0;
  // Before any milestone is made, the partition's latest milestone is already the initial one.
  ASSERT_EQ(ZILKMILPartitionGetMilestone(partition_, &latest, &is_initial), kResultOk);
  EXPECT_EQ(latest, initial);
  EXPECT_EQ(is_initial, 1);
  const int a = Make(BoxDescription());
  // This milestone puts a boundary between the two boxes, so the goto has to cross it to reach the
  // start.
  Milestone(partition_);
  const int b = Make(BoxDescription());
  ASSERT_EQ(Goto(initial), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), "");
  EXPECT_FALSE(Alive(a));
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, partition_).size(), 0u);
  int n = 0;
  int* deleted = nullptr;
  EXPECT_EQ(ZILKMILMilestoneDelete(1, &initial, &n, &deleted), kResultMilestoneInvalid)
      << "the initial milestone stays";
  EXPECT_EQ(deleted, nullptr);
}

TEST_F(ZilkmilSession, PartitionsKeepTheirOwnBodiesAndHistory) {
  const int a = Make(BoxDescription());
  const int m = Milestone(partition_);
  int other = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&other), kResultOk);
  // New bodies go into the current partition, so this switch is what places b in the second one.
  ASSERT_EQ(ZILKMILPartitionSetCurrent(other), kResultOk);
  const int b = Make(BoxDescription());
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, other), std::vector<int>{b});
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, partition_), std::vector<int>{a});
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(other, &cls), kResultOk);
  EXPECT_EQ(cls, kClassPartition);

  // Going back in the first partition leaves the second alone.
  const std::string other_dump = test::DumpPartition(other);
  // The first partition has not changed since m, so the point of this goto is that the other one's
  // dump stays the same.
  ASSERT_EQ(Goto(m), kResultOk);
  EXPECT_EQ(test::DumpPartition(other), other_dump);

  // A body moved to the other partition keeps its tags; going back brings it home.
  const std::string home = test::DumpPartition(partition_);
  ASSERT_EQ(ZILKMILBodyChangePartition(a, other), kResultOk);
  // Box a arrived after b but is listed first, because the order follows when bodies were made and
  // not when they joined the partition.
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, other), (std::vector<int>{a, b}));
  EXPECT_EQ(test::DumpPartition(partition_), "");
  // A milestone survives a goto to itself, so m can be used a second time.
  ASSERT_EQ(Goto(m), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), home);
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, partition_), std::vector<int>{a});
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, other), std::vector<int>{b});
  // Deleted and made anew: each partition lists its own live bodies in the order they were made.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &b), kResultOk);
  // The second partition is still current here, so c takes the place of the deleted b in its list.
  const int c = Make(BoxDescription());
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, other), std::vector<int>{c});
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, partition_), std::vector<int>{a});
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), kResultOk);
  // Box a is alive, but a body's tag is not accepted as a partition and is answered as not an
  // entity.
  EXPECT_EQ(ZILKMILPartitionSetCurrent(a), kResultNotAnEntity);
}

TEST_F(ZilkmilSession, JournalHoldsWhatChangedNotTheModel) {
  // The same small change after a milestone journals the same entries on a 4-face and on a
  // 400-face sheet.
  auto entries_for_one_change = [this](int n) {
    const int body = Make(GridDescription(n, n), nullptr, ZILKMILCreateSheetTplgy);
    const int m = Milestone(partition_);
    // The size is read after the sheet is built and the milestone made, so the difference counts
    // only the tolerance edit.
    const size_t before = test::JournalSize(partition_);
    const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, body);
    EXPECT_EQ(ZILKMILVertexSetTolerance(vertices[vertices.size() / 2], 1e-5), kResultOk);
    const size_t after = test::JournalSize(partition_);
    EXPECT_EQ(Goto(m), kResultOk);
    // The goto must also drop the entries it undid, or the journal would grow with each change and
    // return.
    EXPECT_EQ(test::JournalSize(partition_), before);
    return after - before;
  };
  const size_t small = entries_for_one_change(2);
  // The first sheet is still in the partition during this run, since it was made before its own
  // milestone. Taking differences keeps it out of the count.
  const size_t large = entries_for_one_change(20);
  // The vertex, and its body's record for the clock that tells kept face spans from stale ones.
  EXPECT_EQ(small, 2u);
  // A hundred times as many faces must still cost two entries, so the journal's growth follows the
  // edit and not the size of the body.
  EXPECT_EQ(large, small);
}

TEST_F(ZilkmilSession, MarksAreLightweightMilestones) {
  const int body = Make(BoxDescription());
  const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, body);
  int mark = 0;
  ASSERT_EQ(ZILKMILCreateMark(&mark), kResultOk);
  ASSERT_EQ(ZILKMILVertexSetTolerance(vertices[0], 1e-3), kResultOk);
  ASSERT_EQ(ZILKMILGotoMark(mark), kResultOk);
  // The starting value of -1 cannot pass for the expected 0.0 if the query leaves the output
  // unwritten.
  double tolerance = -1;
  ASSERT_EQ(ZILKMILVertexGetTolerance(vertices[0], &tolerance), kResultOk);
  // An exact comparison is right here, because the goto must bring back the stored value from
  // before the edit and not compute a new one.
  EXPECT_EQ(tolerance, 0.0);
}
