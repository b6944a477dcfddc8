// Session start and stop, host sessions, switches and version.
#include <cstring>

#include "zilktest/session_fixture.h"

using namespace zilkmil;

// Uses TEST, not TEST_F, because the fixture's SetUp would start a session. The outputs are preset
// to -1.0 and 300, so a failing call that wrote to them would show.
TEST(ZilkmilNoSession, CallsAnswerNoSessionAndLeaveOutputs) {
  double precision = -1.0;
  EXPECT_EQ(ZILKMILSessionAskPrecision(&precision), kResultNoSession);
  EXPECT_EQ(precision, -1.0);
  int cls = 300;
  EXPECT_EQ(ZILKMILEntityGetClass(1, &cls), kResultNoSession);
  EXPECT_EQ(cls, 300);
  EXPECT_EQ(ZILKMILTerminateSession(1), kResultNoSession);
}

// The first argument separates owner from joiner: 1 starts or stops the session, 0 joins or leaves
// it. This is a plain TEST because under the fixture a session would already be running and the
// host's own start would get kResultBadState.
TEST(ZilkmilNoSession, HostSessionIsJoinedAndLeftRunning) {
  // The host starts its session; the connector finds it and joins without starting.
  ASSERT_EQ(ZILKMILInitializeSession(1, "host.jnl"), kResultOk);
  double precision = -1.0;
  ASSERT_EQ(ZILKMILSessionAskPrecision(&precision), kResultOk);
  EXPECT_GT(precision, 0.0);
  EXPECT_EQ(ZILKMILInitializeSession(0, nullptr), kResultOk);
  EXPECT_EQ(ZILKMILInitializeSession(1, nullptr), kResultBadState) << "a second start is refused";
  EXPECT_EQ(ZILKMILTerminateSession(0), kResultOk);  // the joiner leaves
  EXPECT_EQ(ZILKMILSessionAskPrecision(&precision), kResultOk) << "the host's session runs on";
  EXPECT_EQ(ZILKMILTerminateSession(1), kResultOk);
  // Only the stop with 1 ends the session, so the query that succeeded after the joiner left now
  // finds none.
  EXPECT_EQ(ZILKMILSessionAskPrecision(&precision), kResultNoSession);
}

// Each switch is flipped from whatever it held and then put back, so both directions are tried:
// one that starts at 1 is set to 0, read, set to 1 and read again.
TEST_F(ZilkmilSession, CheckSwitchesAreKept) {
  struct Switch {
    ZILKMILLogical (*is)();
    void (*set)(ZILKMILLogical);
  };
  const Switch switches[] = {
      {ZILKMILSessionIsContinuityCheckEnabled, ZILKMILSessionSetContinuityCheckFlag},
      {ZILKMILSessionIsSelf_X_CheckEnabled, ZILKMILSessionSetSelf_X_CheckFlag},
      {ZILKMILSessionIsGeneralTplgyEnabled, ZILKMILSessionSetGeneralTplgyFlag},
  };
  for (const Switch& sw : switches) {
    const ZILKMILLogical initial = sw.is();
    sw.set(!initial);
    EXPECT_EQ(sw.is(), !initial);
    sw.set(initial);
    EXPECT_EQ(sw.is(), initial);
  }
  // These read the starting values only because the loop restored every switch.
  EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 1) << "checks are on by default";
  EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled(), 0);
}

TEST_F(ZilkmilSession, NativeVersionCanBeSetForTests) {
  ZILKMILNativeSystemVersion v;
  ASSERT_EQ(ZILKMILSessionGetNativeVersion(&v), kResultOk);
  EXPECT_GE(v.value[0], 15);
  ZILKMILNativeSystemVersion old_version;
  old_version.value[0] = 14;
  ASSERT_EQ(ZILKMILSessionSetNativeVersion(&old_version), kResultOk);
  ASSERT_EQ(ZILKMILSessionGetNativeVersion(&v), kResultOk);
  EXPECT_EQ(v.value[0], 14);
  ZILKMILNativeSystemVersion bad;
  // A version left as constructed, with no value filled in, is refused as a bad argument.
  EXPECT_EQ(ZILKMILSessionSetNativeVersion(&bad), kResultBadArgument);
}

TEST_F(ZilkmilSession, UnicodeFrustumAndCadName) {
  ZILKMILLogical unicode = 0;
  ASSERT_EQ(ZILKMILSessionAskUnicode(&unicode), kResultOk);
  EXPECT_EQ(unicode, 1);
  ZILKMILSessionRegisterFrustumOpt frustum;
  ASSERT_EQ(ZILKMILSessionAskFrustrum(&frustum), kResultOk);
  // Views the struct as an array of pointers to pin its layout as well as its contents: with
  // 8-byte pointers, slot 25 lies at 25 * 8 = 200 and slot 26 at 208.
  void* const* slots = reinterpret_cast<void* const*>(&frustum);
  EXPECT_NE(slots[25], nullptr);  // byte offset 200
  EXPECT_NE(slots[26], nullptr);  // byte offset 208
  char* name = nullptr;
  ASSERT_EQ(ZILKMILGetCADSystemName(&name), kResultOk);
  ASSERT_NE(name, nullptr);
  EXPECT_GT(std::strlen(name), 0u);
  // The caller owns the name and must release it, or the fixture's TearDown finds more live
  // allocations than at the start.
  EXPECT_EQ(ZILKMILMemoryRelease(name), kResultOk);
}

// Captures are counted, so each needs its own return: the depth goes 0, 1, 2, 1, 0, and a return
// at depth 0 gives kResultBadState.
TEST_F(ZilkmilSession, ErrorHandlerCaptureNestsAndReturns) {
  EXPECT_EQ(ZILKMILReturnErrorHandler(), kResultBadState) << "nothing captured yet";
  EXPECT_EQ(ZILKMILCaptureErrorHandler(), kResultOk);
  EXPECT_EQ(ZILKMILCaptureErrorHandler(), kResultOk);
  EXPECT_EQ(ZILKMILReturnErrorHandler(), kResultOk);
  EXPECT_EQ(ZILKMILReturnErrorHandler(), kResultOk);
  EXPECT_EQ(ZILKMILReturnErrorHandler(), kResultBadState);
}

TEST_F(ZilkmilSession, RollbackStatusAndErrorFlag) {
  ZILKMILLogical enabled = 0;
  ASSERT_EQ(ZILKMILSessionGetRollbackStatus(&enabled), kResultOk);
  EXPECT_EQ(enabled, 1);
  bool& flag = ZILKMILGlobals::getRollbackErrorStatus();
  flag = true;
  EXPECT_TRUE(ZILKMILGlobals::getRollbackErrorStatus()) << "one flag, reached by reference";
  // The flag is reached through the class and not through a session object, so it is cleared
  // before the clean-up call and the tests that follow.
  flag = false;
  EXPECT_EQ(ZILKMILCleanUpSession(), kResultOk);
}
