// The API entry: fault injection, "not implemented" answers, and the rule that every ZILKMIL
// function starts with the entry macro.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "zilktest/session_fixture.h"

using namespace zilkmil;

TEST_F(ZilkmilSession, InjectedResultIsAnsweredForTheGivenNumberOfCalls) {
  const int calls_before = test::CallCount("ZILKMILSessionGetCurrentPartition");
  test::InjectResult("ZILKMILSessionGetCurrentPartition", kResultFailure, 2);
  int partition = -7;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), kResultFailure);
  EXPECT_EQ(partition, -7) << "an injected failure leaves the outputs alone";
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), kResultFailure);
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), kResultOk);
  EXPECT_EQ(partition, partition_);
  EXPECT_EQ(test::CallCount("ZILKMILSessionGetCurrentPartition"), calls_before + 3);
}

TEST_F(ZilkmilSession, InjectionForNoCallScriptsNothingAndDropsTheEarlierOne) {
  for (const int calls : {0, -3}) {
    SCOPED_TRACE(calls);
    test::InjectResult("ZILKMILSessionGetCurrentPartition", kResultFailure, 2);
    test::InjectResult("ZILKMILSessionGetCurrentPartition", kResultFailure, calls);
    int partition = -7;
    EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), kResultOk);
    EXPECT_EQ(partition, partition_);
  }
}

TEST_F(ZilkmilSession, InjectedFaultListIsAnsweredByACheck) {
  ZILKMILCheckError fault;
  fault.entity = 12;
  fault.entity_2 = 14;
  fault.code = kFaultVertexNotOnCurve;
  fault.position = {1.0, 2.0, 3.0};
  test::InjectFaults("ZILKMILCheckBody", {fault, fault});
  ZILKMILBodyCheckOpt options;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  ASSERT_EQ(ZILKMILCheckBody(5, &options, &n, &faults), kResultOk);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(faults[1].entity_2, 14);
  EXPECT_EQ(faults[1].code, kFaultVertexNotOnCurve);
  EXPECT_EQ(faults[1].position, (ZILKMILVector{1.0, 2.0, 3.0}));
  EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  // Used up: the real check answers again (tag 5 names no body).
  EXPECT_EQ(ZILKMILCheckBody(5, &options, &n, &faults), kResultNotAnEntity);
}

// A series answers one list a call, in turn (an empty list too), and then the real check again.
TEST_F(ZilkmilSession, InjectedFaultSeriesIsAnsweredOneListACall) {
  ZILKMILCheckError offCurve;
  offCurve.code = kFaultVertexNotOnCurve;
  ZILKMILCheckError selfIntersects;
  selfIntersects.code = kFaultFaceSelfIntersects;
  test::InjectFaultSeries("ZILKMILCheckBody",
                          {{offCurve}, {}, {selfIntersects, selfIntersects, offCurve}});
  const std::vector<std::vector<int>> expected = {
      {kFaultVertexNotOnCurve},
      {},
      {kFaultFaceSelfIntersects, kFaultFaceSelfIntersects, kFaultVertexNotOnCurve}};
  ZILKMILBodyCheckOpt options;
  for (const std::vector<int>& codes : expected) {
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILCheckBody(5, &options, &n, &faults), kResultOk);
    std::vector<int> got;
    for (int i = 0; i < n; ++i) got.push_back(faults[i].code);
    EXPECT_EQ(got, codes);
    if (faults != nullptr) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
  }
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(5, &options, &n, &faults), kResultNotAnEntity);
  EXPECT_EQ(test::CallCount("ZILKMILCheckBody"), 4);
}

// A caller's "not built" path (900) is reached through the hook, for a function that has an
// answer of its own; used up, the real answer comes back.
TEST_F(ZilkmilSession, InjectedNotImplementedIsAnsweredInsteadOfTheRealResult) {
  EXPECT_NE(kResultNotImplemented, kResultOk);
  test::InjectResult("ZILKMILRegionImprintCurveOn", kResultNotImplemented, 1);
  EXPECT_EQ(ZILKMILRegionImprintCurveOn(0, 0, ZILKMILDomain{}), kResultNotImplemented);
  EXPECT_EQ(ZILKMILRegionImprintCurveOn(0, 0, ZILKMILDomain{}), kResultNotAnEntity);
}

namespace {
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ZILKMIL function names at the starts of lines "<result type> ZILKMILName(", with the
// position just after the name.
std::vector<std::pair<std::string, size_t>> FunctionsAtLineStarts(const std::string& source) {
  std::vector<std::pair<std::string, size_t>> found;
  for (const char* type : {"ZILKMILResult ", "ZILKMILLogical ", "void "}) {
    const std::string prefix = std::string("\n") + type + "ZILKMIL";
    for (size_t at = source.find(prefix); at != std::string::npos;
         at = source.find(prefix, at + 1)) {
      const size_t name = at + 1 + std::strlen(type);
      const size_t paren = source.find('(', name);
      const std::string id = source.substr(name, paren - name);
      if (id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
          std::string::npos)
        found.emplace_back(id, paren);
    }
  }
  return found;
}

// A header's declarations in the form of the definitions: without the export mark and the
// [[nodiscard]] in front, and with the result type on the name's line where clang-format broke
// the line after it.
std::string AsDefinitions(std::string header) {
  for (const std::string mark : {"[[nodiscard]] ", "ZILKMIL_API "}) {
    for (size_t at = header.find(mark); at != std::string::npos; at = header.find(mark, at))
      header.erase(at, mark.size());
  }
  const std::string broken = "ZILKMILResult\nZILKMIL";
  for (size_t at = header.find(broken); at != std::string::npos; at = header.find(broken, at))
    header[at + std::strlen("ZILKMILResult")] = ' ';
  return header;
}
}  // namespace

// Every function defined in the library's API sources starts with the entry macro, so none can
// miss the fault-injection hook; and every declared function is defined there.
TEST(ZilkmilApiSources, EveryFunctionStartsWithTheEntryMacro) {
  namespace fs = std::filesystem;
  // The data folder is <repository>/tests/data.
  const fs::path root = fs::path(ZILK_TEST_DATA_DIR).parent_path().parent_path();
  const fs::path api = root / "platform" / "zilkmil" / "src" / "api";
  ASSERT_TRUE(fs::is_directory(api)) << api;
  std::set<std::string> defined;
  for (const auto& file : fs::directory_iterator(api)) {
    if (file.path().extension() != ".cpp") continue;
    const std::string source = ReadFile(file.path());
    for (const auto& [name, paren] : FunctionsAtLineStarts(source)) {
      const size_t brace = source.find('{', paren);
      const size_t semicolon = source.find(';', paren);
      if (brace == std::string::npos || semicolon < brace) continue;  // a declaration
      defined.insert(name);
      const size_t first = source.find_first_not_of(" \n", brace + 1);
      EXPECT_EQ(source.compare(first, 13, "ZILKMIL_ENTRY"), 0)
          << name << " in " << file.path().filename() << " does not start with ZILKMIL_ENTRY";
    }
  }
  std::set<std::string> declared;
  for (const auto& file :
       fs::directory_iterator(root / "platform" / "zilkmil" / "include" / "zilkmil"))
    for (const auto& [name, paren] : FunctionsAtLineStarts(AsDefinitions(ReadFile(file.path()))))
      declared.insert(name);
  EXPECT_GT(declared.size(), 250u);
  EXPECT_EQ(defined, declared);
}
