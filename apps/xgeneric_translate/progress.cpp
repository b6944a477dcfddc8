// The command's progress lines, warnings and errors.
#include "progress.h"

#include <cstdarg>
#include <string>

#include "command_words.h"
#include "engine_output.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

constexpr int kShownDepth = 2;  // the translation itself and its steps
constexpr int kStepDepth = 1;   // the translation's own steps
// The words of the import's report on a body its repairs left invalid.
constexpr const char* kUnhealedReport = "is not valid after the repairs";

std::string TaskLine(const ZILKTaskEvent& event) {
  std::string line = event.GetTaskIdentifier().ToUTF8();
  if (event.GetKind() == ZILKTaskEvent::Kind::kStart) {
    const auto* translation = dynamic_cast<const ZILKStartTranslationTaskEvent*>(&event);
    if (translation != nullptr) {
      line += " (" + translation->GetSourceType().ToUTF8() + " -> " +
              translation->GetTargetType().ToUTF8() + ")";
    }
    return "start " + line;
  }
  const ZILPResult result = static_cast<const ZILKEndTaskEvent&>(event).GetResult();
  if (result.IsSuccess()) return "end " + line + ": done";
  // The qualified successes are no failures: the work went through.
  const std::string code = " (" + CodeText(result) + ")";
  if (result.Code() == zilk_result::kNothingToImport)
    return "end " + line + ": nothing to import" + code;
  const char* outcome = result.Code() == zilk_result::kPartialSuccess ? "partial" : "failed";
  return "end " + line + ": " + outcome + ": " + ReasonInWords(line, result) + code;
}

}  // namespace

TranslateProgress::TranslateProgress(std::FILE* out, std::chrono::steady_clock::time_point began,
                                     HeldEngineOutput* held)
    : out_(out),
      held_(held),
      began_(began),
      subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) { Take(event); }) {}

void TranslateProgress::Take(const ZILKEvent& event) {
  if (const auto* task = dynamic_cast<const ZILKTaskEvent*>(&event)) {
    Task(*task);
  } else if (const auto* stage = dynamic_cast<const ZILKStartConversionStageEvent*>(&event)) {
    Stage(*stage);
  } else if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event)) {
    ++warnings_;
    const std::string text = warning->GetText().ToUTF8();
    if (text.find(kUnhealedReport) != std::string::npos) ++unhealed_;
    Line("xgeneric-translate: warning: %s\n", text.c_str());
  } else if (const auto* error = dynamic_cast<const ZILKErrorEvent*>(&event)) {
    ++errors_;
    const std::string text = error->GetError().GetMessage().ToUTF8();
    Line("xgeneric-translate: error: %s (%s)\n", text.empty() ? "a step failed" : text.c_str(),
         CodeText(error->GetError().GetCode()).c_str());
  }
}

void TranslateProgress::Line(const char* format, ...) {
  if (held_ != nullptr) held_->Pass(out_);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(out_, format, arguments);
  va_end(arguments);
}

double TranslateProgress::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
}

void TranslateProgress::Stage(const ZILKStartConversionStageEvent& stage) {
  // A stage is shown as it starts, under the step it belongs to; its end is the next line's news.
  if (stage.IsFinished() || depth_ > kShownDepth) return;
  Line("[%7.2f s] %*sstage %s (%d)\n", Seconds(), 2 * kShownDepth, "",
       stage.GetStageName().ToUTF8().c_str(), stage.GetCount());
}

void TranslateProgress::Task(const ZILKTaskEvent& task) {
  const bool start = task.GetKind() == ZILKTaskEvent::Kind::kStart;
  if (!start && depth_ > 0) --depth_;
  if (depth_ < kShownDepth) {
    Line("[%7.2f s] %*s%s\n", Seconds(), 2 * depth_, "", TaskLine(task).c_str());
  }
  if (!start && depth_ == kStepDepth) {
    // The first step that failed; a step that went through only in part is kept until one fails.
    const ZILPResult result = static_cast<const ZILKEndTaskEvent&>(task).GetResult();
    const bool replaces =
        failedStep_.empty() || (failedResult_.IsQualifiedSuccess() && !result.IsQualifiedSuccess());
    if (result.IsFailure() && replaces) {
      failedStep_ = task.GetTaskIdentifier().ToUTF8();
      failedResult_ = result;
    }
  }
  if (start) ++depth_;
}
