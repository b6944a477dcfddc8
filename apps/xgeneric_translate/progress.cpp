// The command's progress lines.
#include "progress.h"

#include <string>

#include "zilkbase/zilk_task_event.h"

namespace {

constexpr int kShownDepth = 2;  // the translation itself and its steps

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
  char code[32];
  std::snprintf(code, sizeof code, "0x%llx", static_cast<unsigned long long>(result.Code()));
  return "end " + line + ": failed (" + code + ")";
}

}  // namespace

TranslateProgress::TranslateProgress(std::FILE* out, std::chrono::steady_clock::time_point began)
    : out_(out),
      began_(began),
      subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) { Take(event); }) {}

void TranslateProgress::Take(const ZILKEvent& event) {
  const auto* task = dynamic_cast<const ZILKTaskEvent*>(&event);
  if (task == nullptr) return;
  const bool start = task->GetKind() == ZILKTaskEvent::Kind::kStart;
  if (!start && depth_ > 0) --depth_;
  if (depth_ < kShownDepth) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    std::fprintf(out_, "[%7.2f s] %*s%s\n", seconds, 2 * depth_, "", TaskLine(*task).c_str());
  }
  if (start) ++depth_;
}
