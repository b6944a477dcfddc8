// Where the models that tests read live: the kernel's own small models
// (tests/platform/zilkmil/data) and Open CASCADE's sample models, named by the build rather than
// by the test source's path, which the compiler may shorten.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zilktest {

inline std::string KernelModel(const std::string& name) {
  return std::string(ZILKTEST_KERNEL_DATA_DIR) + "/" + name;
}

inline std::string OcctModel(const std::string& name) {
  return std::string(ZILKTEST_OCCT_DATA_DIR) + "/" + name;
}

// Every .brep sample model's path, sorted.
inline std::vector<std::string> OcctBrepModels() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(OcctModel("")))
    if (entry.path().extension() == ".brep") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace zilktest
