// The scope guards of the session's check switches and the rollback signal handler.
#include <csignal>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_generaltplgyguard.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "connector_fixture.h"

namespace {

using CheckGuards = ConnectorSession;

// Drives the switch guards and the rollback signal handler against a live session, reading
// switches back through the session's own calls. Guards are tried with both earlier values and
// both wanted values, which tells setting from restoring: with 1 before and false wanted, the
// switch reads 0 inside the scope and 1 after it.
TEST_F(CheckGuards, EachGuardSetsItsSwitchForItsScopeOnly) {
  for (ZILKMILLogical before : {0, 1}) {
    for (bool inside : {false, true}) {
      ZILKMILSessionSetContinuityCheckFlag(before);
      ZILKMILSessionSetSelf_X_CheckFlag(before);
      {
        const Ps_ContinuityCheckGuard continuity(inside);
        EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), inside ? 1 : 0);
        // The second guard does not exist yet, so this shows that the first leaves the other
        // switch alone.
        EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), before);
        const Ps_SelfIntersectionCheckGuard selfIntersection(inside);
        EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), inside ? 1 : 0);
      }
      EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), before);
      EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), before);
    }
  }
}

TEST_F(CheckGuards, GeneralTopologyGuardPutsTheSwitchBackAlsoWhenAThrowPassesThrough) {
  for (ZILKMILLogical before : {0, 1}) {
    for (bool inside : {false, true}) {
      ZILKMILSessionSetGeneralTplgyFlag(before);
      try {
        const Ps_GeneralTplgyGuard general(inside);
        EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled(), inside ? 1 : 0);
        // Unwinding destroys the guard before the handler is entered, so the check after the try
        // sees the restored value.
        throw static_cast<unsigned char>(1);
      } catch (unsigned char) {
      }
      EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled(), before);
    }
  }
  // The last round leaves the switch at 1.
  ZILKMILSessionSetGeneralTplgyFlag(0);
}

TEST_F(CheckGuards, SignalHandlerMarksTheWorkFailedAndStaysInstalled) {
  Ps_Rollback::GetErrorStatus() = false;
  zilkmil::test::ClearInjections();
  Ps_Rollback::OnSignal(SIGUSR1);
  EXPECT_TRUE(Ps_Rollback::GetErrorStatus());
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILAbortLastOperation"), 1);
  // std::signal returns the handler it replaces, so this one call checks that OnSignal is
  // installed and puts the default back.
  EXPECT_EQ(std::signal(SIGUSR1, SIG_DFL), &Ps_Rollback::OnSignal);
  Ps_Rollback::GetErrorStatus() = false;
}

TEST(SessionStop, NoRecordedMilestoneMeansNoDeleteCall) {
  ASSERT_EQ(ConnectorStartup(), 0);
  // Cleared after startup so that the count covers the shutdown alone.
  zilkmil::test::ClearInjections();
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILMilestoneDelete"), 0);
}

}  // namespace
