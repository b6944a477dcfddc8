// libFuzzer entry over the native file reader (built with ZILK_FUZZ and clang only).
#include <cstdio>
#include <cstdlib>

#include "zilktest/read_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = zilkmil::fuzz::ReadOneInput(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "native file reader: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
