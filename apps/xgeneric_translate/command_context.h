// What the command's jobs run with: the two output streams and the connector's session.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The job's streams: results on `out`, everything else on `err`.
struct CommandStreams {
  std::FILE* out;
  std::FILE* err;

  // One line on the error output; answers the exit code given.
  int Fail(int exit, const std::string& message) const {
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

// What a failed job says of OUT: left as it was when it existed, else that nothing was written.
std::string LeftAsItWas(const std::filesystem::path& out, bool existed);

// The command's two jobs; each answers the command's exit code.
int MakePartFile(const std::filesystem::path& in, const std::filesystem::path& out,
                 const CommandStreams& io);
int TranslatePartFile(const std::filesystem::path& in, const std::filesystem::path& out,
                      const CommandStreams& io);
