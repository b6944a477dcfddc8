// The rollback bracket: one milestone per bracket when rollback is enabled, the partition taken
// back to it when the work fails, and exactly that milestone popped.
#include "ProtectedInterfaces/ps_rollbackbracket.h"

#include <stdexcept>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "zilkbase/zilk_error.h"
#include "zilktest/topology_description.h"

namespace {

using RollbackBracket = ConnectorSession;

bool IsLive(int tag) {
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(tag, &live) == zilkmil::kResultOk && live == 1;
}

// Kernel work that changes the partition: a milestone made inside the bracket's work is part of
// the partition's state and goes when the partition is taken back.
int ChangePartition(int partition) {
  int milestone = 0;
  EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition, &milestone), zilkmil::kResultOk);
  return milestone;
}

TEST_F(RollbackBracket, SuccessfulWorkPopsItsMilestoneAndKeepsItRecorded) {
  const int depth = Ps_System::Instance.GetMileStoneStackDepth();
  int inner = 0;
  int made = 0;
  {
    Ps_RollbackBracket bracket;
    made = bracket.GetMileStone();
    ASSERT_NE(made, 0);
    EXPECT_EQ(Ps_System::Instance.GetLastMileStone(), made);
    bracket.Run([&] { inner = ChangePartition(partition_); });
    bracket.Close();
    EXPECT_FALSE(bracket.Failed());
    EXPECT_FALSE(bracket.RolledBack());
  }
  EXPECT_TRUE(IsLive(inner)) << "successful work stays";
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), depth);
  const ZILKDynamicArray<int> recorded = Ps_System::Instance.GetPMArray(partition_);
  ASSERT_EQ(recorded.Count(), 1);
  EXPECT_EQ(recorded[0], made);
  EXPECT_TRUE(Ps_System::Instance.GetPMArray(partition_ + 1000).IsEmpty());
}

TEST_F(RollbackBracket, FailedWorkTakesThePartitionBackExactly) {
  // Each way the work can fail: the bracket notes it, goes back and goes on.
  const struct {
    const char* name;
    void (*fail)();
  } failures[] = {
      {"geometry kernel error", [] { Gk_ErrMgr::raise("TEST_FAILURE"); }},
      {"unexpected exception", [] { throw std::runtime_error("unexpected"); }},
      {"kernel status", [] { Ps_Rollback::GetErrorStatus() = true; }},
  };
  for (const auto& f : failures) {
    const int depth = Ps_System::Instance.GetMileStoneStackDepth();
    int inner = 0;
    Ps_RollbackBracket bracket;
    const std::string atMileStone = zilkmil::test::DumpPartition(partition_);
    bracket.Run([&] {
      inner = ChangePartition(partition_);
      f.fail();
    });
    bracket.Close();
    EXPECT_TRUE(bracket.Failed()) << f.name;
    EXPECT_TRUE(bracket.RolledBack()) << f.name;
    EXPECT_FALSE(IsLive(inner)) << f.name << ": the work's change must be undone";
    EXPECT_TRUE(IsLive(bracket.GetMileStone())) << f.name;
    EXPECT_EQ(zilkmil::test::DumpPartition(partition_), atMileStone) << f.name;
    EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), depth) << f.name;
  }
}

TEST_F(RollbackBracket, FailedWorkLeavesNoBodyItMadeAndKeepsTheOthers) {
  zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
  int kept = 0;
  ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &kept, nullptr, nullptr), zilkmil::kResultOk);
  Ps_RollbackBracket bracket;
  const std::string atMileStone = zilkmil::test::DumpPartition(partition_);
  int made = 0;
  bracket.Run([&] {
    zilkmil::testing::TopologyDescription other = zilkmil::testing::BoxDescription();
    ASSERT_EQ(other.Make(ZILKMILCreateSolidTplgy, &made, nullptr, nullptr), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &kept), zilkmil::kResultOk);
    Gk_ErrMgr::raise("TEST_FAILURE");
  });
  bracket.Close();
  EXPECT_TRUE(bracket.RolledBack());
  EXPECT_FALSE(IsLive(made));
  EXPECT_TRUE(IsLive(kept)) << "the body deleted by the failed work comes back";
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), atMileStone);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &kept), zilkmil::kResultOk);
}

TEST_F(RollbackBracket, UnexpectedExceptionCleansUpTheKernelSession) {
  zilkmil::test::ClearInjections();
  Ps_RollbackBracket bracket;
  bracket.Run([] { throw 42; });
  bracket.Close();
  EXPECT_TRUE(bracket.Failed());
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCleanUpSession"), 1);
}

TEST_F(RollbackBracket, AbortGoesBackPopsAndIsPassedOn) {
  const int depth = Ps_System::Instance.GetMileStoneStackDepth();
  int inner = 0;
  Ps_RollbackBracket bracket;
  try {
    bracket.Run([&] {
      inner = ChangePartition(partition_);
      Gk_ErrMgr::requestAbort();
      Gk_ErrMgr::checkAbort();
    });
    FAIL() << "the abort must be passed on";
  } catch (const Gk_ErrMgr::AbortValue& value) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_FALSE(IsLive(inner)) << "an aborted operation leaves no half-done change";
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), depth)
      << "an abort must not leave the bracket's milestone on the stack";
}

TEST_F(RollbackBracket, RollbackDisabledMakesNoMilestoneAndPopsNone) {
  const int depth = Ps_System::Instance.GetMileStoneStackDepth();
  zilkmil::test::InjectResult("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 100);
  Ps_RollbackBracket bracket;
  bracket.Run([] { Ps_Rollback::GetErrorStatus() = true; });
  bracket.Close();
  EXPECT_EQ(bracket.GetMileStone(), 0);
  EXPECT_FALSE(bracket.RolledBack());
  EXPECT_TRUE(bracket.Failed()) << "the status stays for the caller";
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), depth);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILPartitionMakeMilestone"), 0);
}

// Rollback switched on between the start and the end of an inner bracket that made no milestone:
// the inner bracket must neither go back to nor pop the outer bracket's milestone.
TEST_F(RollbackBracket, InnerBracketNeverPopsAMilestoneItDidNotMake) {
  Ps_RollbackBracket outer;
  const int outerMileStone = outer.GetMileStone();
  ASSERT_NE(outerMileStone, 0);
  int before = 0;
  outer.Run([&] { before = ChangePartition(partition_); });
  {
    zilkmil::test::InjectResult("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 1);
    Ps_RollbackBracket inner;
    ASSERT_EQ(inner.GetMileStone(), 0);
    inner.Run([] { Ps_Rollback::GetErrorStatus() = true; });
  }
  EXPECT_EQ(Ps_System::Instance.GetLastMileStone(), outerMileStone);
  EXPECT_TRUE(IsLive(before)) << "the outer work must not be rolled back by the inner bracket";
  Ps_Rollback::GetErrorStatus() = false;
  outer.Close();
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

// Rollback switched off before the end of a bracket that made a milestone: it still pops it.
TEST_F(RollbackBracket, BracketPopsItsMilestoneEvenWhenRollbackTurnsOff) {
  Ps_RollbackBracket bracket;
  ASSERT_NE(bracket.GetMileStone(), 0);
  zilkmil::test::InjectResult("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 10);
  bracket.Close();
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

TEST_F(RollbackBracket, NestedBracketsStayBalanced) {
  int outerChange = 0, innerChange = 0;
  Ps_RollbackBracket outer;
  outer.Run([&] {
    outerChange = ChangePartition(partition_);
    Ps_RollbackBracket inner;
    inner.Run([&] {
      innerChange = ChangePartition(partition_);
      Gk_ErrMgr::raise("INNER");
    });
    inner.Close();
    EXPECT_TRUE(inner.RolledBack());
    Ps_Rollback::GetErrorStatus() = false;  // the outer work handled the inner failure
  });
  outer.Close();
  EXPECT_FALSE(outer.RolledBack());
  EXPECT_TRUE(IsLive(outerChange));
  EXPECT_FALSE(IsLive(innerChange));
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

// The rollback status is the open brackets' own: an inner bracket's failure reaches the work
// around it, but once the last bracket closes the status is clear, so that the next caller does
// not find a failure it did not cause; each bracket still answers for its own work.
TEST_F(RollbackBracket, TheStatusEndsWithTheLastOpenBracket) {
  const struct {
    const char* name;
    void (*fail)();
  } failures[] = {
      {"geometry kernel error", [] { Gk_ErrMgr::raise("TEST_FAILURE"); }},
      {"kernel status", [] { Ps_Rollback::GetErrorStatus() = true; }},
  };
  for (const auto& f : failures) {
    {
      Ps_RollbackBracket alone;
      alone.Run(f.fail);
      alone.Close();
      EXPECT_TRUE(alone.Failed()) << f.name;
      EXPECT_FALSE(Ps_Rollback::GetErrorStatus()) << f.name << ": left for the next caller";
    }
    bool seenByOuterWork = false;
    Ps_RollbackBracket outer;
    Ps_RollbackBracket inner;
    outer.Run([&] {
      inner.Run(f.fail);
      inner.Close();
      seenByOuterWork = Ps_Rollback::GetErrorStatus();
    });
    EXPECT_TRUE(outer.Failed()) << f.name << ": the inner failure fails the outer work";
    outer.Close();
    EXPECT_TRUE(seenByOuterWork) << f.name;
    EXPECT_TRUE(inner.Failed()) << f.name;
    EXPECT_TRUE(outer.RolledBack()) << f.name;
    EXPECT_FALSE(Ps_Rollback::GetErrorStatus()) << f.name << ": left after the outer bracket";
    EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0) << f.name;
  }
}

// An abort taken while a bracket is being made (its kernel calls pass the abort on) leaves no
// bracket counted as open: a later bracket's failure still ends with it.
TEST_F(RollbackBracket, AnAbortWhileMakingABracketLeavesNoneOpen) {
  bool passedOn = false;
  try {
    Gk_ErrMgr::requestAbort();
    Ps_RollbackBracket aborted;
  } catch (const Gk_ErrMgr::AbortValue&) {
    passedOn = true;
  }
  EXPECT_TRUE(passedOn);
  Ps_RollbackBracket later;
  later.Run([] { Ps_Rollback::GetErrorStatus() = true; });
  later.Close();
  EXPECT_TRUE(later.Failed());
  EXPECT_FALSE(Ps_Rollback::GetErrorStatus()) << "a bracket never made is still counted open";
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

TEST_F(RollbackBracket, MilestonesOfAPartitionAreListedInTheOrderMade) {
  int second = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&second), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(second), zilkmil::kResultOk);
  const int a = Ps_Rollback::MakeMileStone();
  const int b = Ps_Rollback::MakeMileStone();
  Ps_System::Instance.PopMileStone();
  Ps_System::Instance.PopMileStone();
  const ZILKDynamicArray<int> list = Ps_System::Instance.GetPMArray(second);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], b);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), zilkmil::kResultOk);
}

TEST(RollbackStack, EmptyStackAnswersNoMilestoneAndStaysEmpty) {
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
  EXPECT_EQ(Ps_System::Instance.GetLastMileStone(), 0);
  Ps_System::Instance.PopMileStone();
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

TEST(RollbackLock, LockAnswersThePreviousValue) {
  Ps_Rollback::Unlock();
  EXPECT_FALSE(Ps_Rollback::Lock());
  EXPECT_TRUE(Ps_Rollback::Lock());
  Ps_Rollback::Unlock();
  EXPECT_FALSE(Ps_Rollback::IsLocked());
}

}  // namespace
