// Task events: descriptions and the firing helpers.
#include "zilkbase/zilk_task_event.h"

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_stream_formatter.h"

// Describes the start and end of tasks as one line of text and fires the events for translations.
// The descriptions go through a stream formatter made for the call, and the end event adds its
// result code. The Fire helpers build an event on the stack and pass it to the bus, so it lives
// only as long as that call.
void ZILKStartTaskEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  out << "start " << eventName_ << " (" << GetTaskIdentifier() << ", level " << level_ << ")";
}

void ZILKEndTaskEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  // The cast selects the formatter's long long overload.
  out << "end " << eventName_ << " (" << GetTaskIdentifier() << ", level " << level_ << ", result "
      << static_cast<long long>(result_.Code()) << ")";
}

// Gives the base fixed texts and 0, so callers supply only the translation's own data. The stream
// comes as a pointer and must outlive the use listeners make of it.
ZILKStartTranslationTaskEvent::ZILKStartTranslationTaskEvent(const ZILKString& sourceType,
                                                             const ZILKString& targetType,
                                                             bool flag, ZILKOutputStream* stream,
                                                             const ZILKString& sourcePath,
                                                             const ZILKString& targetPath)
    : ZILKStartTaskEvent("TranslationStart", "Translation", 0),
      sourceType_(sourceType),
      targetType_(targetType),
      flag_(flag),
      stream_(stream),
      sourcePath_(sourcePath),
      targetPath_(targetPath) {}

void ZILKStartTranslationTaskEvent::Fire(const char* sourceType, const char* targetType, bool flag,
                                         ZILKOutputStream* stream, const ZILKString& sourcePath,
                                         const ZILKString& targetPath) {
  // The type names turn into ZILKString here, so a null pointer becomes an empty text.
  const ZILKStartTranslationTaskEvent event(sourceType, targetType, flag, stream, sourcePath,
                                            targetPath);
  ZILKEventBus::Fire(event);
}

void ZILKEndTranslationTaskEvent::Fire(ZILPResult result, bool flag) {
  const ZILKEndTranslationTaskEvent event(result, flag);
  ZILKEventBus::Fire(event);
}
