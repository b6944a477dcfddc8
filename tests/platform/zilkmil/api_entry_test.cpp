// The API entry: fault injection, "not implemented" answers, and the rule that every ZILKMIL
// function starts with the entry macro.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "session_fixture.h"

using namespace zilkmil;

#ifdef ZILKMIL_FAULT_INJECTION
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
  // Used up: the real check answers again (not built yet).
  EXPECT_EQ(ZILKMILCheckBody(5, &options, &n, &faults), kResultNotImplemented);
}
#endif

TEST_F(ZilkmilSession, FunctionsNotBuiltAnswerNotImplemented) {
  int tag = -1;
  ZILKMILLineDef line;
  EXPECT_EQ(ZILKMILCreateLine(&line, &tag), kResultNotImplemented);
  EXPECT_EQ(ZILKMILCheckBody(0, nullptr, nullptr, nullptr), kResultNotImplemented);
  EXPECT_EQ(tag, -1);
  EXPECT_NE(kResultNotImplemented, kResultOk);
}

// Every function defined in the library's API sources starts with the entry macro, so none can
// miss the fault-injection hook.
TEST(ZilkmilApiSources, EveryFunctionStartsWithTheEntryMacro) {
  namespace fs = std::filesystem;
  // The data folder is <repository>/tests/data.
  const fs::path api = fs::path(ZILK_TEST_DATA_DIR).parent_path().parent_path() / "platform" /
                       "zilkmil" / "src" / "api";
  ASSERT_TRUE(fs::is_directory(api)) << api;
  const std::regex definition(
      R"(\n(ZILKMILResult|ZILKMILLogical|void) (ZILKMIL\w+)\([^;{]*\)\s*\{\s*\n\s*(\w+)\()");
  int functions = 0;
  for (const auto& file : fs::directory_iterator(api)) {
    if (file.path().extension() != ".cpp") continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end; ++it) {
      ++functions;
      const std::string first = (*it)[3];
      EXPECT_TRUE(first.rfind("ZILKMIL_ENTRY", 0) == 0)
          << (*it)[2] << " in " << file.path().filename() << " starts with " << first;
    }
  }
  // Every declared function was found (and defined).
  int declared = 0;
  const std::regex declaration(R"(\n(ZILKMILResult|ZILKMILLogical|void) (ZILKMIL\w+)\()");
  for (const auto& file :
       fs::directory_iterator(api.parent_path().parent_path() / "include" / "zilkmil")) {
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    declared += static_cast<int>(std::distance(
        std::sregex_iterator(source.begin(), source.end(), declaration), std::sregex_iterator()));
  }
  EXPECT_EQ(functions, declared);
}
