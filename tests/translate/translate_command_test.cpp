// The translation command's refusals: each bad input gives one line on the error output, a
// non-zero exit and no output file; a good one gives the summary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "zilktest/file_test_support.h"

namespace {

struct TcRun {
  int exit;
  std::string out;
  std::string err;
};

TcRun TcCommand(const std::string& arguments, const zilkmil::testing::TempFolder& folder) {
  const std::string out = folder.File("stdout.txt"), err = folder.File("stderr.txt");
#ifdef __SANITIZE_ADDRESS__
  // The engine's data exchange keeps its controllers for the life of the process: the command's
  // exit is no place for the leak check, which the in-process translation tests carry.
  const std::string environment = "ASAN_OPTIONS=detect_leaks=0 ";
#else
  const std::string environment;
#endif
  const std::string line =
      environment + std::string(XGENERIC_TRANSLATE) + " " + arguments + " >" + out + " 2>" + err;
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, zilkmil::testing::ReadBytes(out),
          zilkmil::testing::ReadBytes(err)};
}

int TcLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(TranslateCommand, RefusesBadInputWithOneLineAndNoOutput) {
  zilkmil::testing::TempFolder folder;
  {
    std::ofstream text(folder.File("notes.txt"));
    text << "not a part file\n";
  }
  const std::string sample = std::string(ZILKTEST_OCCT_DATA_DIR) + "/Bottom.brep";
  const struct {
    const char* what;
    std::string in;
    std::string out;
    const char* says;
  } cases[] = {
      {"missing input", folder.File("missing.x_t"), folder.File("a.step"), "cannot read"},
      {"text file", folder.File("notes.txt"), folder.File("b.step"), "is not a part file"},
      {"unknown extension", sample, folder.File("c.iges"), "unknown output extension"},
      {"unwritable output", sample, folder.File("no/such/folder/d.step"), "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TcRun run = TcCommand(c.in + " " + c.out, folder);
    EXPECT_NE(run.exit, 0);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // One line of the command's own (the kernel may add its reason for a file it cannot read).
    int own = 0;
    for (size_t at = run.err.find("xgeneric-translate:"); at != std::string::npos;
         at = run.err.find("xgeneric-translate:", at + 1)) {
      ++own;
    }
    EXPECT_EQ(own, 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(std::filesystem::exists(c.out));
    EXPECT_FALSE(std::filesystem::exists(c.out + ".part"));
  }
}

TEST(TranslateCommand, SampleTranslatesWithASummary) {
  zilkmil::testing::TempFolder folder;
  const std::string sample = std::string(ZILKTEST_OCCT_DATA_DIR) + "/Motor-c.brep";
  const std::string native = folder.File("motor.x_t"), step = folder.File("motor.step");
  ASSERT_EQ(TcCommand("--from-brep " + sample + " " + native, folder).exit, 0);
  const TcRun run = TcCommand(native + " " + step, folder);
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(TcLines(run.out), 1) << run.out;
  EXPECT_NE(run.out.find("1 bodies, 223 faces, 514 edges"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(step));
  EXPECT_FALSE(std::filesystem::exists(step + ".part"));
  // Progress on the error output: a start and an end line for the translation and for each of
  // its steps, and nothing finer.
  for (const char* line :
       {"start Translation (GENERIC -> STEP)", "start BRep", "end BRep: done", "start PostProcess",
        "end PostProcess: done", "start Save", "end Save: done", "end Translation: done"}) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
  }
  EXPECT_EQ(TcLines(run.err), 8) << run.err;
}

}  // namespace
