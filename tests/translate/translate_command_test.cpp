// The translation command as a user meets it: each bad input gives one line on the error output,
// its exit code and no output file; a good one gives the summary of what the file holds. An
// existing OUT is replaced only by a whole translation: every failure leaves it byte for byte,
// with nothing partial beside it.
#include "translate_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "translate_command_runs.h"
#include "user_options.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_script.h"

namespace {

namespace fs = std::filesystem;

using translate_command::TcCommand;
using translate_command::TcCount;
using translate_command::TcExpectRefused;
using translate_command::TcInProcess;
using translate_command::TcLines;
using translate_command::TcNames;
using translate_command::TcRefusal;
using translate_command::TcRun;

const std::string kSample = std::string(ZILKTEST_OCCT_DATA_DIR) + "/Motor-c.brep";
const std::string kUsersBytes = "the user's own model, not to be lost\n";

TEST(TranslateCommand, RefusesBadInputWithOneLineItsExitCodeAndNoOutput) {
  zilkmil::testing::TempFolder folder;
  zilkmil::testing::WriteBytes(folder.File("notes.txt"), "not a part file\n");
  fs::create_directory(folder.File("e.brep"));
  // A readable file named as a part file: the checks of OUT come before IN is read.
  const std::string partName = folder.File("notes.x_t");
  zilkmil::testing::WriteBytes(partName, "not a part file\n");
  const TcRefusal cases[] = {
      {"missing input", folder.File("missing.x_t") + " " + folder.File("a.step"), kExitInput,
       "cannot read"},
      {"text file", folder.File("notes.txt") + " " + folder.File("b.step"), kExitInput,
       "is not a part file"},
      {"unknown extension", partName + " " + folder.File("c.iges"), kExitUsage,
       "unknown output extension"},
      {"unwritable output", partName + " " + folder.File("no/such/folder/d.step"), kExitOutput,
       "cannot write"},
      {"output a folder", partName + " " + folder.File("e.brep"), kExitOutput, "cannot write"},
      {"part file of another extension", "--from-brep " + kSample + " " + folder.File("f.step"),
       kExitUsage, "unknown part file extension"},
      // The engine's reader prints its complaint straight to the standard output: it must land
      // on the error output.
      {"part file of a text file",
       "--from-brep " + folder.File("notes.txt") + " " + folder.File("g.x_t"), kExitInput,
       "is not a .brep model"},
  };
  for (const TcRefusal& c : cases) TcExpectRefused(c, folder.File(""));
}

TEST(TranslateCommand, HelpGoesToTheOutputAndAWrongCommandLineToTheErrorOutput) {
  const TcRun help = TcCommand("--help");
  EXPECT_EQ(help.exit, kExitDone);
  EXPECT_TRUE(help.err.empty()) << help.err;
  for (const char* part : {"usage: xgeneric-translate [-o Name=Value]... IN OUT", "--from-brep",
                           "exit codes: 0", "1 the job failed", "2 wrong command line",
                           "3 IN cannot be read", "4 OUT cannot be written"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  }
  for (const char* arguments : {"", "one", "a b c", "--from-brep a.brep", "--unknown a b"}) {
    SCOPED_TRACE(arguments);
    const TcRun wrong = TcCommand(arguments);
    EXPECT_EQ(wrong.exit, kExitUsage);
    EXPECT_TRUE(wrong.out.empty()) << wrong.out;
    EXPECT_EQ(wrong.err, help.out);
  }
}

TEST(TranslateCommand, SampleTranslatesWithASummaryOfWhatTheFileHolds) {
  zilkmil::testing::TempFolder folder;
  const std::string native = folder.File("motor.x_t"), step = folder.File("motor.step");
  ASSERT_EQ(TcCommand("--from-brep " + kSample + " " + native).exit, kExitDone);
  const TcRun run = TcCommand(native + " " + step);
  EXPECT_EQ(run.exit, kExitDone) << run.err;
  EXPECT_EQ(TcLines(run.out), 1) << run.out;
  // One body of 17 solids: the solids are what the file holds.
  EXPECT_NE(run.out.find("17 solids, 223 faces, 514 edges, 0 warnings"), std::string::npos)
      << run.out;
  EXPECT_EQ(TcNames(folder.File("")), (std::set<std::string>{"motor.x_t", "motor.step"}));
  // Progress on the error output: a start and an end line for the translation and for each of
  // its steps, and nothing finer.
  for (const char* line :
       {"start Translation (GENERIC -> STEP)", "start BRep", "end BRep: done", "start PostProcess",
        "end PostProcess: done", "start Save", "end Save: done", "end Translation: done"}) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
  }
  EXPECT_EQ(TcLines(run.err), 8) << run.err;
}

// Every refusal with an existing OUT leaves it byte for byte; the input too when it is named as
// the output.
TEST(TranslateCommand, FailuresLeaveAnExistingOutputByteForByte) {
  zilkmil::testing::TempFolder folder;
  const std::string native = folder.File("motor.x_t"), model = folder.File("model.brep");
  ASSERT_EQ(TcCommand("--from-brep " + kSample + " " + native).exit, kExitDone);
  const std::string nativeBytes = zilkmil::testing::ReadBytes(native);
  zilkmil::testing::WriteBytes(model, kUsersBytes);
  zilkmil::testing::WriteBytes(folder.File("broken.brep"), "DBRep_DrawableShape\nbroken\n");
  zilkmil::testing::WriteBytes(folder.File("notes.txt"), "not a part file\n");
  fs::create_symlink(native, folder.File("same.step"));
  const TcRefusal cases[] = {
      {"a part file made over the model it is made of", "--from-brep " + model + " " + model,
       kExitUsage, "unknown part file extension"},
      {"a part file made over itself", "--from-brep " + native + " " + native, kExitUsage,
       "are one file"},
      {"a translation into its own input", native + " " + folder.File("same.step"), kExitUsage,
       "are one file"},
      {"a model that cannot be read", "--from-brep " + folder.File("broken.brep") + " " + native,
       kExitInput, "is not a .brep model"},
      {"a translation of a file that is no part file", folder.File("notes.txt") + " " + model,
       kExitInput, "is not a part file"},
  };
  for (const TcRefusal& c : cases) {
    TcExpectRefused(c, folder.File(""));
    EXPECT_EQ(zilkmil::testing::ReadBytes(model), kUsersBytes) << c.what;
    EXPECT_EQ(zilkmil::testing::ReadBytes(native), nativeBytes) << c.what;
  }
}

// A whole translation replaces OUT, which keeps its permissions; a file of the user's named like
// a temporary file beside it is not touched.
TEST(TranslateCommand, SuccessReplacesOutputAndNothingElse) {
  zilkmil::testing::TempFolder folder;
  const std::string native = folder.File("motor.x_t"), out = folder.File("motor.brep");
  zilkmil::testing::WriteBytes(native, kUsersBytes);
  for (const std::string& neighbour : {out + ".part", out + ".partial", native + ".partial"}) {
    zilkmil::testing::WriteBytes(neighbour, kUsersBytes);
  }
  zilkmil::testing::WriteBytes(out, kUsersBytes);
  ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(native.c_str(), 0640), 0);
  const std::set<std::string> before = TcNames(folder.File(""));
  const TcRun made = TcCommand("--from-brep " + kSample + " " + native);
  ASSERT_EQ(made.exit, kExitDone) << made.err;
  const TcRun run = TcCommand(native + " " + out);
  ASSERT_EQ(run.exit, kExitDone) << run.err;
  EXPECT_NE(zilkmil::testing::ReadBytes(out), kUsersBytes);
  EXPECT_EQ(TcNames(folder.File("")), before);
  for (const std::string& neighbour : {out + ".part", out + ".partial", native + ".partial"}) {
    EXPECT_EQ(zilkmil::testing::ReadBytes(neighbour), kUsersBytes) << neighbour;
  }
  for (const std::string& replaced : {native, out}) {
    struct stat status {};
    ASSERT_EQ(::stat(replaced.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << replaced;
  }
}

// A part file of two bodies: one cylinder and one box.
std::string TcTwoBodies(const zilkmil::testing::TempFolder& folder) {
  EXPECT_EQ(ConnectorStartup(), 0);
  int bodies[2] = {0, 0};
  const char* files[2] = {"/cylinder_r3_h20.brep", "/box10.brep"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(zilkmil::ImportBrepFile((std::string(ZILKTEST_KERNEL_DATA_DIR) + files[i]).c_str(),
                                      &bodies[i]),
              zilkmil::kResultOk);
  }
  const std::string path = folder.File("two.x_t");
  const std::u16string wide = fs::path(path).u16string();
  ZILKMILFileSaveOpt options;
  EXPECT_EQ(ZILKMILSave(2, bodies, wide.c_str(), &options), zilkmil::kResultOk);
  EXPECT_EQ(ConnectorShutdown(), 0);
  return path;
}

// One body of two that the peer cannot make (the kernel cannot give the first vertex it asks for
// once the bodies' transfer has begun): the translation fails, names the body and the step, and
// writes nothing; OUT stays byte for byte. The same file translates whole without the fault.
TEST(TranslateCommand, ABodyThatCannotBeWrittenFailsTheWholeFileAndIsNamed) {
  zilkmil::testing::TempFolder folder;
  const std::string native = TcTwoBodies(folder);
  for (const char* name : {"two.step", "two.brep"}) {
    SCOPED_TRACE(name);
    const std::string out = folder.File(name);
    zilkmil::testing::WriteBytes(out, kUsersBytes);
    const std::set<std::string> before = TcNames(folder.File(""));
    zilktest::KernelScript script;
    const ZILKEventSubscription fault(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
      if (start != nullptr && start->GetTaskIdentifier() == ZILKString("BRep")) {
        script.Answer("ZILKMILVertexGetPoint", zilkmil::kResultFailure);
      }
    });
    const TcRun run = TcInProcess({native, out});
    EXPECT_EQ(run.exit, kExitFailed);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("error: Cannot write body 1 of 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("end BRep: failed: not every body could be made in the target "
                           "(0x1000001)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("failed in the transfer of the bodies: not every body could be made"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(out + " is left as it was"), std::string::npos) << run.err;
    EXPECT_EQ(zilkmil::testing::ReadBytes(out), kUsersBytes);
    EXPECT_EQ(TcNames(folder.File("")), before);
  }
  const TcRun whole = TcInProcess({native, folder.File("two.step")});
  EXPECT_EQ(whole.exit, kExitDone) << whole.err;
  EXPECT_NE(whole.out.find(": 2 solids, 9 faces, 15 edges, 0 warnings"), std::string::npos)
      << whole.out;
}

// An interrupted run (Ctrl-C, a TERM, a hang-up) leaves nothing beside OUT: the temporary file it
// was writing goes with it, and the command dies of the signal.
TEST(TranslateCommand, AnInterruptedRunLeavesNoFileBehind) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    zilkmil::testing::TempFolder folder;
    const std::string in = std::string(ZILKTEST_OCCT_DATA_DIR) + "/Bottom.brep";
    const std::string out = folder.File("bottom.x_t");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child's outputs are of no interest here.
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execl(XGENERIC_TRANSLATE, XGENERIC_TRANSLATE, in.c_str(), out.c_str(), nullptr);
      ::_exit(127);
    }
    // The import of Bottom takes seconds: the signal comes while the temporary file is there.
    bool writing = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      writing = !TcNames(folder.File("")).empty();
    }
    EXPECT_TRUE(writing) << "no temporary file appeared";
    ASSERT_EQ(::kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(TcNames(folder.File("")), std::set<std::string>());
  }
}

// Every refusal is one line on the error output, the command's own: what the engines and the
// toolkit's printers said on the way (an engine's reader line, the toolkit's "Could not read")
// goes with a translation's progress, and a refusal shows none. No line shows a place in the
// sources.
TEST(TranslateCommand, EveryRefusalIsOneLineWithoutSourcePlaces) {
  zilkmil::testing::TempFolder folder;
  zilkmil::testing::WriteBytes(folder.File("notes.brep"), "hello\n");
  zilkmil::testing::WriteBytes(folder.File("notes.step"), "ISO-10303-21;\nbroken\n");
  zilkmil::testing::WriteBytes(folder.File("notes.igs"), "junk\n");
  zilkmil::testing::WriteBytes(folder.File("notes.x_t"), "junk\n");
  const TcRefusal cases[] = {
      {"a .brep that is none", folder.File("notes.brep") + " " + folder.File("a.x_t"), kExitInput,
       "is not a .brep model"},
      {"the kernel's reader on a .brep that is none",
       "--from-brep " + folder.File("notes.brep") + " " + folder.File("b.x_t"), kExitInput,
       "is not a .brep model"},
      {"a STEP file that is none", folder.File("notes.step") + " " + folder.File("c.x_t"),
       kExitInput, "is not a STEP file"},
      {"an IGES file without entities", folder.File("notes.igs") + " " + folder.File("d.x_t"),
       kExitInput, "is not an IGES file"},
      {"a part file that is none", folder.File("notes.x_t") + " " + folder.File("e.step"),
       kExitInput, "is not a part file"},
  };
  for (const TcRefusal& c : cases) {
    TcExpectRefused(c, folder.File(""));
    const TcRun run = TcCommand(c.arguments);
    EXPECT_EQ(TcLines(run.err), 1) << c.what << ":\n" << run.err;
    EXPECT_EQ(run.err.find(".cpp("), std::string::npos) << c.what << ":\n" << run.err;
  }
}

// A partial import says what it lost in words: the toolkit's report of a refused body creation
// and the trim route's failure carry no place in the sources.
TEST(TranslateCommand, APartialImportShowsNoSourcePlaces) {
  zilkmil::testing::TempFolder folder;
  const TcRun run = TcCommand(std::string(ZILKTEST_OCCT_DATA_DIR) + "/Axis_of_bearing.brep " +
                              folder.File("axis.x_t"));
  EXPECT_EQ(run.exit, kExitPartial) << run.err;
  EXPECT_EQ(run.err.find(".cpp("), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("a step failed"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("is partial"), std::string::npos) << run.err;
}

// An -o the translation cannot take is refused before any work, with one line that names it: a
// name no option of the connector goes by in that direction, or a value of another kind than the
// option's (a boolean written wrong, a text for a number).
TEST(TranslateCommand, AnUnknownOptionOrAValueOfTheWrongKindIsRefused) {
  zilkmil::testing::TempFolder folder;
  const std::string step = std::string(ZILKTEST_OCCT_DATA_DIR) + "/../step/screw.step";
  const std::string part = folder.File("p.x_t");
  ASSERT_EQ(TcCommand(step + " " + part).exit, kExitDone);
  const std::string in = step + " " + folder.File("q.x_t");
  const std::string out = part + " " + folder.File("q.step");
  const TcRefusal cases[] = {
      {"an unknown name", "-o NoSuchOption=true " + in, kExitUsage,
       "the option 'NoSuchOption' is none the import takes"},
      {"a boolean written wrong", "-o TranslateAttributes=flase " + in, kExitUsage,
       "the option 'TranslateAttributes' takes true or false, not 'flase'"},
      {"a word for a switch", "-o TranslateSolidAsSheets=yes " + in, kExitUsage,
       "the option 'TranslateSolidAsSheets' takes true or false, not 'yes'"},
      {"a text for a number", "-o MaxSewingTol=wide " + in, kExitUsage,
       "the option 'MaxSewingTol' takes a number, not 'wide'"},
      {"an import's option on an export", "-o Healing=false " + out, kExitUsage,
       "the option 'Healing' is none the export takes"},
      {"a real for a whole number", "-o Flavor=3.5 " + out, kExitUsage,
       "the option 'Flavor' takes a whole number, not '3.5'"},
  };
  for (const TcRefusal& c : cases) {
    TcExpectRefused(c, folder.File(""));
    EXPECT_EQ(TcLines(TcCommand(c.arguments).err), 1) << c.what;
  }
}

// A whole number given to an option that reads a real is handed over as one: the option reads
// it, where the integer was dropped in silence.
TEST(TranslateCommand, AWholeNumberForARealOptionIsHandedOverAsAReal) {
  ASSERT_EQ(ConnectorStartup(), 0);
  std::vector<UserOption> options;
  for (const char* text : {"ImportScaleFactor=25", "MaxSewingTol=1", "TranslateAttributes=true"}) {
    UserOption option;
    std::string why;
    ASSERT_TRUE(ParseUserOption(text, option, why)) << why;
    options.push_back(option);
  }
  std::string why;
  EXPECT_TRUE(CheckUserOptions(options, true, why)) << why;
  EXPECT_EQ(ConnectorShutdown(), 0);
  double real = 0.0;
  EXPECT_TRUE(options[0].value.GetValue(real).IsSuccess());
  EXPECT_EQ(real, 25.0);
  EXPECT_TRUE(options[1].value.GetValue(real).IsSuccess());
  EXPECT_EQ(real, 1.0);
  bool on = false;
  EXPECT_TRUE(options[2].value.GetValue(on).IsSuccess() && on);
}

}  // namespace
