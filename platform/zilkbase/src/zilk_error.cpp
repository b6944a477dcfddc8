// The error and warning printers.
#include "zilkbase/zilk_error.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
// Turns printf-style errors and warnings into text and passes each to one process-wide sink, or to
// stderr with a prefix while no sink is set. Both printers share the formatting and the delivery
// step, so they differ only in the kind they pass. The sink is a function-local static, built at
// first use.
zilk_printer::Sink& CurrentSink() {
  static zilk_printer::Sink sink;
  return sink;
}

std::string Format(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  return std::string(buf.data(), static_cast<size_t>(n));
}

void Emit(zilk_printer::Kind kind, const std::string& text) {
  if (CurrentSink()) {
    CurrentSink()(kind, text);
    return;
  }
  std::fprintf(stderr, "%s%s\n",
               kind == zilk_printer::Kind::kError ? "error: " : "warning: ", text.c_str());
}
}  // namespace

void ZILKError::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  Emit(zilk_printer::Kind::kError, text);
}

void ZILKWarning::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  Emit(zilk_printer::Kind::kWarning, text);
}

zilk_printer::Sink zilk_printer::SetSink(Sink sink) {
  // Returns the previous sink so a caller can restore it; an empty one brings stderr back.
  return std::exchange(CurrentSink(), std::move(sink));
}
