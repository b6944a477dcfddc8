// The engines' own output, held aside while the command runs: what they print on the standard
// output and error goes into a file of its own, shown with the progress of a translation and
// dropped when the command refuses a job before any progress, whose one line says it all.
#pragma once

#include <cstdio>

class HeldEngineOutput {
 public:
  // Points the standard output and error at the holding file; Active() is false (and both stay
  // where they were) when it cannot be made.
  HeldEngineOutput();
  // Puts the standard output and error back on the error output the command was given, so that
  // what comes after the command (a sanitizer's report at exit) is seen.
  ~HeldEngineOutput();
  HeldEngineOutput(const HeldEngineOutput&) = delete;
  HeldEngineOutput& operator=(const HeldEngineOutput&) = delete;

  bool Active() const { return holding_ >= 0; }
  // The command's own error output (the one it was started with).
  std::FILE* ErrorOutput() const { return error_; }
  // Copies onto `to` what the engines printed since the last pass or drop; from then on the
  // command shows progress, and passes what comes with it.
  void Pass(std::FILE* to);
  // Forgets what the engines printed so far, unless progress is being shown: then passes it.
  void Settle(std::FILE* to);

 private:
  void Flush();

  int holding_ = -1;  // the holding file
  int saved_ = -1;    // the error output the command was started with
  std::FILE* error_ = nullptr;
  long long shown_ = 0;  // bytes of the holding file passed or dropped
  bool showing_ = false;
};
