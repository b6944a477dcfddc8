// The locked run of the rollback bracket: the kernel-operation flag is set while the work runs
// and found as it was after it, whichever way the work ends.
#include <stdexcept>

#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "connector_fixture.h"

namespace {

using LockedBracket = ConnectorSession;

bool HkLive(int tag) {
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(tag, &live) == zilkmil::kResultOk && live == 1;
}

TEST_F(LockedBracket, FlagIsSetForTheWorkAndClearedOnEveryWayOut) {
  const struct {
    const char* name;
    // Each ending is a lambda without captures, which converts to this plain function pointer.
    // fails is the expected value of both Failed and RolledBack.
    void (*end)();
    bool fails;
  } endings[] = {
      {"work done", [] {}, false},
      {"geometry kernel error", [] { Gk_ErrMgr::raise("TEST_FAILURE"); }, true},
      {"unexpected exception", [] { throw std::runtime_error("unexpected"); }, true},
      {"kernel status", [] { Ps_Rollback::GetErrorStatus() = true; }, true},
  };
  for (const auto& e : endings) {
    ASSERT_FALSE(Ps_Rollback::IsLocked()) << e.name;
    const std::string atStart = zilkmil::test::DumpPartition(partition_);
    bool lockedInside = false;
    int made = 0;
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      lockedInside = Ps_Rollback::IsLocked();
      // This milestone is the change to be undone: it is made before the ending runs, so it must
      // survive the first ending and be gone after the three that fail.
      EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition_, &made), zilkmil::kResultOk);
      e.end();
    });
    // Checked before Close, so the flag must already be cleared when RunLocked returns.
    EXPECT_FALSE(Ps_Rollback::IsLocked()) << e.name;
    bracket.Close();
    EXPECT_TRUE(lockedInside) << e.name;
    EXPECT_EQ(bracket.Failed(), e.fails) << e.name;
    EXPECT_EQ(bracket.RolledBack(), e.fails) << e.name;
    EXPECT_EQ(HkLive(made), !e.fails) << e.name;
    if (e.fails) {
      EXPECT_EQ(zilkmil::test::DumpPartition(partition_), atStart) << e.name;
    }
    Ps_Rollback::GetErrorStatus() = false;
  }
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

TEST_F(LockedBracket, AbortIsPassedOnWithTheFlagCleared) {
  Ps_RollbackBracket bracket;
  bool passedOn = false;
  try {
    bracket.RunLocked([] {
      Gk_ErrMgr::requestAbort();
      Gk_ErrMgr::checkAbort();
    });
  } catch (const Gk_ErrMgr::AbortValue&) {
    passedOn = true;
  }
  EXPECT_TRUE(passedOn);
  EXPECT_FALSE(Ps_Rollback::IsLocked());
  // Close was not called, so the milestone must have been popped while the abort passed through
  // RunLocked.
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

// A locked run inside locked work leaves the outer work locked, and the outer run clears it.
TEST_F(LockedBracket, NestedRunKeepsTheOuterWorkLocked) {
  bool lockedAfterInner = false;
  Ps_RollbackBracket outer;
  outer.RunLocked([&] {
    Ps_RollbackBracket inner;
    inner.RunLocked([] { Gk_ErrMgr::raise("INNER"); });
    inner.Close();
    // Read after the inner run but still inside the outer one: the inner run must put back the
    // true it found, not set the flag to false.
    lockedAfterInner = Ps_Rollback::IsLocked();
    // The error status is shared by nested brackets; left set by the inner failure, it would make
    // outer.Failed() true below.
    Ps_Rollback::GetErrorStatus() = false;
  });
  outer.Close();
  EXPECT_TRUE(lockedAfterInner);
  EXPECT_FALSE(Ps_Rollback::IsLocked());
  EXPECT_FALSE(outer.Failed());
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

}  // namespace
