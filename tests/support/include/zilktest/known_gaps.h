// Cases of a table the code is known to get wrong, listed with their reason. A listed case runs as
// every other one, its failures caught rather than reported; it must still fail (a gap that closes
// fails the test, so that it leaves the list) and fail as listed (one failure message holds the
// listed sign). A case not listed reports its failures as usual: a new gap fails the test.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>

namespace zilktest {

struct KnownGap {
  const char* name;    // the case, as the table names it
  const char* sign;    // a text one of its failure messages holds
  const char* reason;  // what goes wrong, said once where the gap is listed
};

// The entry of `gaps` for the case `name`, null when it has none.
template <size_t N>
const KnownGap* FindKnownGap(const KnownGap (&gaps)[N], const std::string& name) {
  for (const KnownGap& gap : gaps)
    if (name == gap.name) return &gap;
  return nullptr;
}

// Runs `run`, the checks of one case. Without a gap its failures are reported as they come;
// with one they are caught and judged as the header says.
template <class Run>
void RunWithKnownGap(const KnownGap* gap, Run run) {
  if (gap == nullptr) {
    run();
    return;
  }
  ::testing::TestPartResultArray caught;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &caught);
    run();
  }
  bool signed_ = false;
  std::string first;
  for (int i = 0; i < caught.size(); ++i) {
    const char* message = caught.GetTestPartResult(i).message();
    if (message == nullptr) continue;
    if (first.empty()) first = message;
    if (std::strstr(message, gap->sign) != nullptr) signed_ = true;
  }
  EXPECT_GT(caught.size(), 0) << gap->name << " comes through now: take it off the known gaps ("
                              << gap->reason << ")";
  EXPECT_TRUE(caught.size() == 0 || signed_)
      << gap->name << " fails otherwise than listed (" << gap->reason << "): " << first;
  std::cout << "known gap " << gap->name << ": " << gap->reason << " (" << caught.size()
            << " failures caught)\n";
}

}  // namespace zilktest
