// Test entry point: runs every test and flushes the output, so the closing summary
// survives a sanitizer report at exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::cout << std::flush;
  std::fflush(nullptr);
  return rc;
}
