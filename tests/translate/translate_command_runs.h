// Running the built translation command as a user does: its exit code and both outputs, and the
// checks its tests share on a refused command line; the command's code run in the test's process.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "translate_command.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"

namespace translate_command {

struct TcRun {
  int exit;
  std::string out;
  std::string err;
};

// Runs the built program; its outputs go to files outside the folder the test looks at.
inline TcRun TcCommand(const std::string& arguments) {
  const zilkmil::testing::TempFolder streams;
  const std::string out = streams.File("stdout.txt"), err = streams.File("stderr.txt");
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

inline int TcLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

inline int TcCount(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The names in a folder, hidden ones included.
inline std::set<std::string> TcNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A command line the command refuses: its exit code and the words of its one line.
struct TcRefusal {
  const char* what;
  std::string arguments;
  int exit;
  const char* says;
};

// Runs a refused command line: one line of the command's own on the error output (the kernel may
// add its reason for a file it cannot read), nothing on the output, the folder as it was.
inline void TcExpectRefused(const TcRefusal& refusal, const std::string& folder) {
  SCOPED_TRACE(refusal.what);
  const std::set<std::string> before = TcNames(folder);
  const TcRun run = TcCommand(refusal.arguments);
  EXPECT_EQ(run.exit, refusal.exit) << run.err;
  EXPECT_NE(run.err.find(refusal.says), std::string::npos) << run.err;
  EXPECT_EQ(TcCount(run.err, "xgeneric-translate:"), 1) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_EQ(TcNames(folder), before) << "nothing written, nothing left beside";
}

// Runs the command's code in this process, for the failures only a kernel script can make and for
// what a job leaves in the connector's session.
inline TcRun TcInProcess(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"xgeneric-translate"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The engine's STEP and IGES controllers, registered by the first run in this process, stay for
  // its life.
  const zilktest::EngineAllocations engine;
  const int exit = RunTranslateCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  const auto text = [](std::FILE* file) {
    std::string read;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) read += static_cast<char>(c);
    std::fclose(file);
    return read;
  };
  return {exit, text(out), text(err)};
}

}  // namespace translate_command
