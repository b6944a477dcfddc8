// The translation command's progress lines: a step's end says by its result whether it was done,
// went through in part, found nothing to import or failed; and the step the command's last word
// names is the first that failed, ahead of one that only went through in part.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "progress.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilp_result.h"

namespace {

// Plays out a translation as nested start and end task events on the event bus and checks what the
// progress object makes of them. PgRun wraps the given steps, in order, in an outer "Translation"
// task; the progress object is built first, on a temporary file, so it exists before the first
// event fires. The tests then read either the text in that file or the step and result kept as the
// failure.
struct PgStep {
  const char* task;
  ZILPResult result;
};

// A translation of the given steps, its task events fired through the command's progress.
class PgRun {
 public:
  // The outer result defaults to success, so a test that passes only steps sees a failure that can
  // come from those steps alone.
  explicit PgRun(const std::vector<PgStep>& steps, ZILPResult result = zilk_result::kSuccess)
      : file_(std::tmpfile()), progress_(file_, std::chrono::steady_clock::now()) {
    Fire({"Translation", result}, [&] {
      for (const PgStep& step : steps) Fire(step, [] {});
    });
  }
  ~PgRun() { std::fclose(file_); }
  PgRun(const PgRun&) = delete;
  PgRun& operator=(const PgRun&) = delete;

  const TranslateProgress& Progress() const { return progress_; }

  std::string Shown() const {
    std::string text;
    // The stream was last written to, and C requires a repositioning such as this before it may be
    // read.
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
    return text;
  }

 private:
  template <typename Inside>
  static void Fire(const PgStep& step, Inside inside) {
    ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString("Start"), ZILKString(step.task), 50));
    inside();
    ZILKEventBus::Fire(
        ZILKEndTaskEvent(step.result, ZILKString("End"), ZILKString(step.task), 50, false));
  }

  std::FILE* file_;
  TranslateProgress progress_;
};

TEST(TranslateProgress, AStepsEndSaysWhetherItWasDonePartialEmptyOrFailed) {
  // BRep and Translation end with the same code, 0x1, yet their lines differ: the wording depends
  // on the task as well as on the result.
  const PgRun run({{"BRep", zilk_result::kPartialSuccess},
                   {"Assembly", zilk_result::kNothingToImport},
                   {"PostProcess", zilk_result::kSuccess},
                   {"Save", zilk_result::kFileError}},
                  zilk_result::kPartialSuccess);
  const std::string shown = run.Shown();
  for (const char* line :
       {"end BRep: partial: not every body came through whole (0x1)\n",
        "end Assembly: nothing to import (0x2)\n", "end PostProcess: done\n",
        "end Save: failed: the file could not be written (0x100000d)\n",
        "end Translation: partial: not all of its source came through (0x1)\n"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
  // A partial line has to carry its reason between the word and the code.
  EXPECT_EQ(shown.find("partial (0x"), std::string::npos) << shown;
}

TEST(TranslateProgress, TheStepNamedIsTheFirstThatFailedAheadOfOneThatWentThroughInPart) {
  struct Case {
    const char* what;
    std::vector<PgStep> steps;
    const char* named;
    ZILPResult result;
  };
  // In the first case Assembly is named although the partial BRep came earlier, and Save's later
  // failure does not replace it. With no failure the name is empty and the result is success.
  const Case cases[] = {
      {"a failure after a partial step",
       {{"BRep", zilk_result::kPartialSuccess},
        {"Assembly", zilk_result::kFailure},
        {"Save", zilk_result::kFileError}},
       "Assembly",
       zilk_result::kFailure},
      {"a partial step after nothing to import",
       {{"Assembly", zilk_result::kNothingToImport},
        {"BRep", zilk_result::kPartialSuccess},
        {"Save", zilk_result::kSuccess}},
       "Assembly",
       zilk_result::kNothingToImport},
      {"every step done",
       {{"BRep", zilk_result::kSuccess}, {"Save", zilk_result::kSuccess}},
       "",
       zilk_result::kSuccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PgRun run(c.steps);
    EXPECT_EQ(run.Progress().FailedStep(), c.named);
    EXPECT_EQ(run.Progress().FailedResult().Code(), c.result.Code());
  }
}

}  // namespace
