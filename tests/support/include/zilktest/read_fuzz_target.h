// The fuzz target over the native file reader: one input goes through the version query and the
// reader in every format (first read and retry), in a session of its own. Answers what broke a
// guarantee (empty when none did): a failed read must leave the session as it was and the
// caller's outputs as preset, a successful one must answer live parts only, and nothing handed
// out may stay unreleased.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/leak_counters.h"

namespace zilkmil::fuzz {

inline std::u16string ScratchPath() {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zilkmil_read_fuzz_" + std::to_string(::getpid())))
          .string();
  return std::u16string(path.begin(), path.end());
}

inline std::string ReadOneInput(const uint8_t* data, size_t size) {
  static const std::u16string path16 = ScratchPath();
  const std::string path(path16.begin(), path16.end());
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "cannot write the scratch file";
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const zilktest::KernelAllocationBaseline allocations;
  if (ZILKMILInitializeSession(1, nullptr) != kResultOk) return "no session";
  int partition = 0;
  static_cast<void>(ZILKMILSessionGetCurrentPartition(&partition));
  std::string broken;
  for (int format = kFormatText; format <= kFormatApplication && broken.empty(); ++format) {
    ZILKMILNativeSystemVersion version;
    static_cast<void>(ZILKMILPartReceiveVersion(path16.c_str(), format, &version));
    for (int retry = 0; retry <= 1 && broken.empty(); ++retry) {
      const std::string before = test::DumpPartition(partition) + test::DumpPartition(0);
      ZILKMILFileReadOpt opt;
      opt.format = format;
      opt.retry = retry;
      opt.strict = static_cast<ZILKMILLogical>(retry);
      int n = -1;
      int* parts = nullptr;
      const ZILKMILResult r = ZILKMILRead(path16.c_str(), &opt, &n, &parts);
      if (r != kResultOk) {
        if (n != -1 || parts)
          broken = "a failed read changed its outputs";
        else if (test::DumpPartition(partition) + test::DumpPartition(0) != before)
          broken = "a failed read left something in the session";
        continue;
      }
      for (int i = 0; i < n; ++i) {
        int c = 0;
        if (ZILKMILEntityGetClass(parts[i], &c) != kResultOk ||
            (c != kClassBody && c != kClassAssembly))
          broken = "a read answered something that is not a part";
      }
      if (parts && ZILKMILMemoryRelease(parts) != kResultOk) broken = "unreleasable part list";
    }
  }
  static_cast<void>(ZILKMILTerminateSession(1));
  if (broken.empty() && allocations.Outstanding() != 0)
    broken = "memory handed out was not released";
  std::remove(path.c_str());
  return broken;
}

}  // namespace zilkmil::fuzz
