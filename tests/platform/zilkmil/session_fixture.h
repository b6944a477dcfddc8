// A fixture that runs each test in a fresh kernel session and proves, at the end, that every
// array the test was handed has been released.
#pragma once

#include <gtest/gtest.h>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_test_hooks.h"

class ZilkmilSession : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = zilkmil::LiveAllocationCount();
#ifdef ZILKMIL_FAULT_INJECTION
    zilkmil::test::ClearInjections();
#endif
    ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition_), zilkmil::kResultOk);
  }
  void TearDown() override {
    EXPECT_EQ(ZILKMILTerminateSession(1), zilkmil::kResultOk);
    EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_) << "arrays handed out were not released";
  }

  size_t baseline_ = 0;
  int partition_ = 0;
};
