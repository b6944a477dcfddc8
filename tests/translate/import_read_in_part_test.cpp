// What an import says of a source it could not take whole. A file cut short says so in one line:
// an IGES file cut in its data section imports what its reader could read and is partial (exit 5),
// one cut before anything of it can be transferred is refused, and so is a STEP file cut short
// (its reader reads no part of it). A solid without a shell, which no route can make a body of, is
// refused as expected: named in one warning, no error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "translate_command.h"
#include "translate_command_runs.h"
#include "zilktest/file_test_support.h"
#include "zilktest/sample_models.h"

namespace {

using translate_command::TcCommand;
using translate_command::TcCount;
using translate_command::TcRun;

// The first `bytes` of the file (all of it when it is shorter), or its first `lines` lines.
std::string RpHead(const std::string& path, size_t bytes, int lines = -1) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  if (lines >= 0) {
    size_t at = 0;
    for (int i = 0; i < lines && at != std::string::npos; ++i) at = text.find('\n', at + 1);
    return at == std::string::npos ? text : text.substr(0, at + 1);
  }
  return text.substr(0, std::min(bytes, text.size()));
}

void RpWrite(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ImportReadInPart, AFileCutShortSaysSoInOneLineAndIsPartialOrRefused) {
  zilkmil::testing::TempFolder folder;
  const std::string data = zilkmil::testing::SampleRoot();
  const std::string hammer = data + "/iges/hammer.iges", screw = data + "/step/screw.step";
  const size_t hammerBytes = std::filesystem::file_size(hammer);
  // Half the file ends inside the parameter data of an entity; the directory and the first
  // parameter lines alone leave one entity of 651 readable, which makes no shape.
  RpWrite(folder.File("half.igs"), RpHead(hammer, hammerBytes / 2 + 17));
  RpWrite(folder.File("directory.igs"), RpHead(hammer, 0, 1309));
  RpWrite(folder.File("half.step"), RpHead(screw, std::filesystem::file_size(screw) / 2));
  const struct {
    const char* what;
    std::string in;
    int exit;
    const char* says;
  } cases[] = {
      {"IGES, cut in its parameter data", folder.File("half.igs"), kExitPartial,
       "half.igs was read in part (it is truncated: it ends without its Terminate section, and "
       "363 of its 651 entities could not be read)"},
      {"IGES, cut after its first parameter lines", folder.File("directory.igs"), kExitInput,
       "directory.igs is not an IGES file the peer connector can read: it is truncated: it ends "
       "without its Terminate section, and 650 of its 651 entities could not be read; nothing of "
       "it could be transferred"},
      {"STEP, cut in its data section", folder.File("half.step"), kExitInput,
       "half.step is not a STEP file the peer connector can read: it is truncated: it ends "
       "before its closing END-ISO-10303-21 line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = folder.File("part.x_b");
    std::filesystem::remove(out);
    const TcRun run = TcCommand(c.in + " " + out);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(TcCount(run.err, "truncated"), 1) << run.err;
    EXPECT_EQ(TcCount(run.err, ": error: "), 0) << run.err;
    EXPECT_EQ(std::filesystem::exists(out), c.exit == kExitPartial);
    // What came through is in the summary.
    if (c.exit == kExitPartial) {
      EXPECT_NE(run.out.find("Sheet Bodies"), std::string::npos) << run.out;
    }
  }
}

// A file the STEP reader refuses that does not start as a STEP file is no STEP file cut short.
TEST(ImportReadInPart, AFileThatIsNoStepFileIsNotCalledTruncated) {
  zilkmil::testing::TempFolder folder;
  RpWrite(folder.File("notes.step"), "not a STEP file at all\n");
  const TcRun run = TcCommand(folder.File("notes.step") + " " + folder.File("notes.x_b"));
  EXPECT_EQ(run.exit, kExitInput) << run.err;
  EXPECT_NE(run.err.find("is not a STEP file the peer connector can read\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(TcCount(run.err, "truncated"), 0) << run.err;
}

// Axis_of_bearing.brep holds 18 solids, one of them without a shell: its 17 bodies come in, the
// import is partial, and the one warning names the empty solid. Before, the topology route tried
// the empty solid, the kernel refused to make a body of nothing, and the refusal came out as an
// assertion and a failed step on the error output.
TEST(ImportReadInPart, ASolidWithoutAShellIsNamedInOneWarningWithoutAnError) {
  zilkmil::testing::TempFolder folder;
  const std::string in = zilkmil::testing::SampleRoot() + "/occ/Axis_of_bearing.brep";
  const TcRun run = TcCommand(in + " " + folder.File("axis.x_b"));
  EXPECT_EQ(run.exit, kExitPartial) << run.err;
  EXPECT_NE(run.out.find("17 Solid Bodies"), std::string::npos) << run.out;
  EXPECT_EQ(TcCount(run.err, ": error: "), 0) << run.err;
  EXPECT_EQ(TcCount(run.err, "assertion failed"), 0) << run.err;
  EXPECT_EQ(TcCount(run.err, ": warning: "), 1) << run.err;
  EXPECT_NE(run.err.find("warning: Body 15 of the source was not imported: it holds no face, "
                         "curve or point"),
            std::string::npos)
      << run.err;
}

}  // namespace
