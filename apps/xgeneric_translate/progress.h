// The command's progress: the task events a translation fires, one line on the error output for
// the start and the end of each top-level task (the translation and its steps), with the seconds
// since the command began; the conversion stages of an import (its bodies, free surfaces, curves
// and points, its repairs) one line each as they start, with the number of their items. Tasks
// nested deeper (a part's own translation inside an assembly, the connector's inner steps) are
// counted but not shown. Warnings and errors fired on the way are shown as they come, one line
// each, and counted; the first step that fails is kept for the command's last word.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilp_result.h"

class TranslateProgress {
 public:
  // `held` (may be null): the engines' output held aside, shown before each line.
  TranslateProgress(std::FILE* out, std::chrono::steady_clock::time_point began,
                    class HeldEngineOutput* held = nullptr);
  TranslateProgress(const TranslateProgress&) = delete;
  TranslateProgress& operator=(const TranslateProgress&) = delete;

  int Warnings() const { return warnings_; }
  int Errors() const { return errors_; }
  // The bodies the import reported as not valid after its repairs (kept as they are).
  int Unhealed() const { return unhealed_; }
  // The first step of the translation that ended with a failure, and its result; when none
  // failed, the first that went through only in part (partial, or nothing to import); an empty
  // name when every step succeeded.
  const std::string& FailedStep() const { return failedStep_; }
  ZILPResult FailedResult() const { return failedResult_; }

 private:
  void Take(const ZILKEvent& event);
  void Task(const class ZILKTaskEvent& task);
  void Stage(const class ZILKStartConversionStageEvent& stage);
  double Seconds() const;

  // Shows what the engines printed since the last line, then the line.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::FILE* out_;
  class HeldEngineOutput* held_;
  std::chrono::steady_clock::time_point began_;
  int depth_ = 0;  // tasks started and not ended yet
  int warnings_ = 0;
  int errors_ = 0;
  int unhealed_ = 0;
  std::string failedStep_;
  ZILPResult failedResult_;
  ZILKEventSubscription subscription_;
};
