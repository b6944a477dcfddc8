// Message, warning and error events: formatting and firing.
#include "zilkbase/zilk_message_event.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_stream_formatter.h"

namespace {
// Builds message, warning and error events and sends them through the event bus. The printf-style
// Fire calls format their arguments first and then call the overload that takes finished text.
// Events are temporaries that end with the Fire call, so a listener must copy what it wants to
// keep.
ZILKString FormatText(const char* format, va_list args) {
  if (format == nullptr) return ZILKString();
  va_list copy;
  // The measuring pass consumes its list, so it gets a copy.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return ZILKString();
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  return ZILKString(text.data(), static_cast<size_t>(n));
}
}  // namespace

void ZILKTextEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  out << text_;
}

void ZILKMessageEvent::Fire(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const ZILKString text = FormatText(format, args);
  va_end(args);
  // A ZILKString argument selects the text overload, so percent signs in the result are not
  // expanded again.
  Fire(text);
}

void ZILKMessageEvent::Fire(const ZILKString& text) {
  ZILKEventBus::Fire(ZILKMessageEvent(text));
}

void ZILKWarningEvent::Fire(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const ZILKString text = FormatText(format, args);
  va_end(args);
  Fire(text);
}

void ZILKWarningEvent::Fire(const ZILKString& text) {
  ZILKEventBus::Fire(ZILKWarningEvent(text));
}

void ZILKErrorEvent::GetFormattedDescription(ZILKOutputStream* stream) const {
  ZILKStreamFormatter out(stream);
  out << "error " << static_cast<long long>(error_.GetCode().Code()) << " at " << error_.GetFile()
      << ":" << error_.GetLine();
  // The colon and message are left out when there is no message.
  if (!error_.GetMessage().IsEmpty()) out << ": " << error_.GetMessage();
}

ZILPResult ZILKErrorEvent::Fire(const ZILKError& error) {
  ZILKEventBus::Fire(ZILKErrorEvent(error));
  // Returning the code lets a caller report and return the error in one statement.
  return error.GetCode();
}
