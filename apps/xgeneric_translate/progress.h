// The command's progress: the task events a translation fires, one line on the error output for
// the start and the end of each top-level task (the translation and its steps), with the seconds
// since the command began. Tasks nested deeper (a part's own translation inside an assembly, the
// connector's inner steps) are counted but not shown.
#pragma once

#include <chrono>
#include <cstdio>

#include "zilkbase/zilk_event_bus.h"

class TranslateProgress {
 public:
  TranslateProgress(std::FILE* out, std::chrono::steady_clock::time_point began);
  TranslateProgress(const TranslateProgress&) = delete;
  TranslateProgress& operator=(const TranslateProgress&) = delete;

 private:
  void Take(const ZILKEvent& event);

  std::FILE* out_;
  std::chrono::steady_clock::time_point began_;
  int depth_ = 0;  // tasks started and not ended yet
  ZILKEventSubscription subscription_;
};
