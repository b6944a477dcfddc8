// What the command's jobs run with: the two output streams and the connector's session.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_output.h"
#include "user_options.h"

// The job's streams: results on `out`, everything else on `err`; the engines' own output, when
// held aside, goes with the progress.
struct CommandStreams {
  std::FILE* out;
  std::FILE* err;
  HeldEngineOutput* held = nullptr;

  // One line on the error output; answers the exit code given. What the engines printed before it
  // is dropped when no progress was shown (the line says it all), else shown first.
  int Fail(int exit, const std::string& message) const {
    if (held != nullptr) held->Settle(err);
    std::fprintf(err, "xgeneric-translate: %s\n", message.c_str());
    return exit;
  }
};

// Starts the connector for the length of a job.
class ConnectorSession {
 public:
  ConnectorSession();
  ~ConnectorSession();
  ConnectorSession(const ConnectorSession&) = delete;
  ConnectorSession& operator=(const ConnectorSession&) = delete;
  bool Started() const { return started_; }

 private:
  bool started_;
};

// The checks of a job's files before any work, in this order: OUT's extension (`known` whether
// the job takes it; `extension` and `takes` word the refusal), IN readable, IN and OUT not one
// file, OUT's folder writable. kExitDone when all pass, else the exit code after one line.
int CheckJobFiles(const std::filesystem::path& in, const std::filesystem::path& out, bool known,
                  const char* extension, const char* takes, const CommandStreams& io);

// What a failed job says of OUT: left as it was when it existed, else that nothing was written.
std::string LeftAsItWas(const std::filesystem::path& out, bool existed);

// The command's jobs; each answers the command's exit code. The user options go to the
// translation's converter.
int MakePartFile(const std::filesystem::path& in, const std::filesystem::path& out,
                 const CommandStreams& io);
int TranslatePartFile(const std::filesystem::path& in, const std::filesystem::path& out,
                      const std::vector<UserOption>& user, const CommandStreams& io);
int ImportPartFile(const std::filesystem::path& in, const std::filesystem::path& out,
                   const std::vector<UserOption>& user, const CommandStreams& io);
