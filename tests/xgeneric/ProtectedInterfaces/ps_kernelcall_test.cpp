// The kernel-call guard: the active-call record around each call, the abort check after every
// call, and a failing call reported at the caller's file and line.
#include "ProtectedInterfaces/ps_kernelcall.h"

#include "ProtectedInterfaces/ps_activeapicall.h"
#include "connector_fixture.h"

namespace {

// The guarded call and the line it was written on, taken from one macro expansion so that the
// two cannot drift apart.
#define GUARDED_PARTITION_QUERY(line, out) \
  ((line) = __LINE__, PS_KERNEL_CALL(ZILKMILSessionGetCurrentPartition, (out)))

using KernelCallGuard = ConnectorSession;

TEST_F(KernelCallGuard, RecordIsIdleOutsideGuardedCalls) {
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetName().str(), "Unknown");
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetFile().str(), "Unknown");
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetLine(), -1);
}

TEST_F(KernelCallGuard, FailingResultsAreReportedAtTheCallingLine) {
  // Each kernel result: whether an assertion is reported.
  const struct {
    ZILKMILResult injected;
    bool reported;
  } cases[] = {{zilkmil::kResultOk, false},
               {zilkmil::kResultAttribDefExists, true},
               {zilkmil::kResultNotAnEntity, true},
               {zilkmil::kResultNotImplemented, true}};
  for (const auto& c : cases) {
    Gk_ErrMgr::resetCounters();
    if (c.injected != zilkmil::kResultOk) {
      zilkmil::test::InjectResult("ZILKMILSessionGetCurrentPartition", c.injected);
    }
    int partition = -7;
    int line = 0;
    const ZILKMILResult result = GUARDED_PARTITION_QUERY(line, &partition);
    EXPECT_EQ(result, c.injected);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), c.reported ? 1 : 0) << c.injected;
    if (c.reported) {
      EXPECT_EQ(Gk_ErrMgr::lastAssertFile(), std::string(__FILE__));
      EXPECT_EQ(Gk_ErrMgr::lastAssertLine(), line);
      EXPECT_EQ(partition, -7) << "a failing call leaves the output as preset";
    } else {
      EXPECT_EQ(partition, partition_);
    }
    // The record is idle again once the guard returned.
    EXPECT_EQ(Ps_ActiveApiCall::Instance.GetLine(), -1);
    EXPECT_EQ(Ps_ActiveApiCall::Instance.GetName().str(), "Unknown");
  }
}

TEST_F(KernelCallGuard, AbortAfterTheCallKeepsTheRecordNamingIt) {
  Gk_ErrMgr::requestAbort();
  int partition = 0;
  int line = 0;
  EXPECT_THROW({ (void)GUARDED_PARTITION_QUERY(line, &partition); }, Gk_ErrMgr::AbortValue);
  EXPECT_EQ(partition, partition_) << "the call itself ran before the abort check";
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetName().str(), "ZILKMILSessionGetCurrentPartition");
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetFile().str(), std::string(__FILE__));
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetLine(), line);
  // The next guarded call sets the record again and clears it.
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetCurrentPartition, &partition);
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetLine(), -1);
}

TEST_F(KernelCallGuard, QuietCallRunsWithoutReportAbortOrLostRecord) {
  // A failing quiet call is not reported; the call itself ran all the same.
  zilkmil::test::InjectResult("ZILKMILSessionGetCurrentPartition", zilkmil::kResultNotAnEntity);
  int partition = -7;
  PS_KERNEL_CALL_QUIET(ZILKMILSessionGetCurrentPartition, &partition);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
  EXPECT_EQ(partition, -7) << "the injected failure left the output as preset";
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetLine(), -1) << "an idle record stays idle";

  // Under an abort request the quiet call takes no abort, and the record of the guarded call that
  // aborted keeps naming it (what the host reads once the abort has passed through clean-up).
  Gk_ErrMgr::requestAbort();
  int line = 0;
  EXPECT_THROW({ (void)GUARDED_PARTITION_QUERY(line, &partition); }, Gk_ErrMgr::AbortValue);
  Gk_ErrMgr::requestAbort();
  EXPECT_NO_THROW(PS_KERNEL_CALL_QUIET(ZILKMILSessionGetCurrentPartition, &partition));
  EXPECT_EQ(partition, partition_);
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetName().str(), "ZILKMILSessionGetCurrentPartition");
  EXPECT_EQ(Ps_ActiveApiCall::Instance.GetLine(), line);
  EXPECT_TRUE(Gk_ErrMgr::isAbortRequested()) << "the request is left for the next guarded call";
  EXPECT_THROW(Gk_ErrMgr::checkAbort(), Gk_ErrMgr::AbortValue);
}

}  // namespace
