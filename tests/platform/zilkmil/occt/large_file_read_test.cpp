// A read gives back the pages of the file it has parsed while it goes on: files of several
// megabytes, in both forms, must come back exactly as saved, every part of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel_round_trip.h"

namespace zilkmil {
namespace {

using LargeFiles = testing::KernelSession;

TEST_F(LargeFiles, ComeBackWholeInEachForm) {
  const int bottom = ImportSample("occ/Bottom.brep");
  ASSERT_NE(bottom, 0);
  // Three bodies in one file: the parse crosses many of the steps at which pages are given back.
  std::vector<int> bodies{bottom};
  for (int i = 0; i < 2; ++i) {
    int copy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(bottom, &copy), kResultOk);
    bodies.push_back(copy);
  }
  const testing::BodyFacts saved = testing::FactsOf(bottom);
  ASSERT_EQ(saved.check, kResultOk);
  for (int format : {kFormatText, kFormatBinary}) {
    const std::string what = format == kFormatText ? "text" : "binary";
    const std::string path = File("three" + what);
    const std::u16string wide(path.begin(), path.end());
    ZILKMILFileSaveOpt save;
    save.mode = format;
    ASSERT_EQ(ZILKMILSave(static_cast<int>(bodies.size()), bodies.data(), wide.c_str(), &save),
              kResultOk)
        << what;
    EXPECT_GT(std::filesystem::file_size(path), std::uintmax_t{1} << 20) << what;
    ZILKMILFileReadOpt read;
    read.format = format;
    int n = 0;
    int* parts = nullptr;
    ASSERT_EQ(ZILKMILRead(wide.c_str(), &read, &n, &parts), kResultOk) << what;
    const std::vector<int> back(parts, parts + n);
    ASSERT_EQ(ZILKMILMemoryRelease(parts), kResultOk);
    ASSERT_EQ(back.size(), bodies.size()) << what;
    for (int body : back) testing::ExpectSameFacts(saved, testing::FactsOf(body), what);
  }
}

}  // namespace
}  // namespace zilkmil
