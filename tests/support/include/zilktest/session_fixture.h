// A fixture that runs each test in a fresh kernel session and proves, at the end, that every
// array the test was handed has been released.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/leak_counters.h"

class ZilkmilSession : public ::testing::Test {
 protected:
  void SetUp() override {
    allocations_.Reset();
    zilkmil::test::ClearInjections();
    ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition_), zilkmil::kResultOk);
  }
  void TearDown() override {
    EXPECT_EQ(ZILKMILTerminateSession(1), zilkmil::kResultOk);
    EXPECT_EQ(allocations_.Outstanding(), 0) << "arrays handed out were not released";
  }

  zilktest::KernelAllocationBaseline allocations_;
  int partition_ = 0;
};

// Calls a list query and gives its list back as a vector, releasing the library's array.
inline std::vector<int> TagList(ZILKMILResult (*query)(int, int*, int**), int tag) {
  int n = -1;
  int* array = nullptr;
  EXPECT_EQ(query(tag, &n, &array), zilkmil::kResultOk);
  std::vector<int> out;
  if (array) out.assign(array, array + n);
  EXPECT_EQ(n, static_cast<int>(out.size()));
  if (array) {
    EXPECT_EQ(ZILKMILMemoryRelease(array), zilkmil::kResultOk);
  }
  return out;
}

// A single-tag query's answer (0 on failure).
inline int OneTag(ZILKMILResult (*query)(int, int*), int tag) {
  int out = 0;
  EXPECT_EQ(query(tag, &out), zilkmil::kResultOk);
  return out;
}
