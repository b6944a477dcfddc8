// Fixtures of the connector tests: one that runs each test inside a started connector and
// proves at the end that the session was stopped and every kernel array released.
#pragma once

#include <gtest/gtest.h>

#include "ProtectedInterfaces/ps_system.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil_testing/test_hooks.h"

// True when the kernel answers "not built yet" for a call a test needs.
inline bool KernelLacks(ZILKMILResult result) {
  return result == zilkmil::kResultNotImplemented;
}

class ConnectorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = zilkmil::LiveAllocationCount();
    zilkmil::test::ClearInjections();
    Gk_ErrMgr::resetCounters();
    ASSERT_EQ(Ps_System::Instance.GetStartCount(), 0) << "an earlier test left the connector on";
    ASSERT_EQ(ConnectorStartup(), 0);
    // Options live in the toolkit's registry across sessions: every test starts from the
    // defaults, whatever an earlier test set.
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition_), zilkmil::kResultOk);
  }
  void TearDown() override {
    zilkmil::test::ClearInjections();
    while (Ps_System::Instance.GetStartCount() > 0) (void)ConnectorShutdown();
    double precision = -1.0;
    EXPECT_EQ(ZILKMILSessionAskPrecision(&precision), zilkmil::kResultNoSession)
        << "the last stop must end the kernel session";
    EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_) << "kernel arrays were not released";
  }

  size_t baseline_ = 0;
  int partition_ = 0;
};
