// Helpers of the native-file tests: a private temporary folder, UTF-16 paths, whole-file bytes
// and a box body made from a topology description.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "topology_description.h"
#include "zilkmil/zilkmil.h"

namespace zilkmil::testing {

inline std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// A folder of its own for one test, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zilkmil_files_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int MakeBox() {
  TopologyDescription d = BoxDescription();
  int body = 0;
  EXPECT_EQ(d.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr), kResultOk);
  return body;
}

// A count-and-array query whose array is released at once.
inline int CountOf(ZILKMILResult (*query)(int, int*, int**), int entity) {
  int n = -1;
  int* list = nullptr;
  EXPECT_EQ(query(entity, &n, &list), kResultOk);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return n;
}
inline std::vector<int> ListOf(ZILKMILResult (*query)(int, int*, int**), int entity) {
  int n = 0;
  int* list = nullptr;
  EXPECT_EQ(query(entity, &n, &list), kResultOk);
  std::vector<int> out(list, list + n);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return out;
}

}  // namespace zilkmil::testing
