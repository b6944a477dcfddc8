// The toolkit's error and warning printers, with a replaceable sink so callers and tests can
// capture what is printed.
#pragma once

#include <functional>
#include <string>

class ZILKError {
 public:
  // printf-style; the formatted text goes to the current sink (stderr by default).
  static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

class ZILKWarning {
 public:
  static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

namespace zilk_printer {
enum class Kind { kError, kWarning };
using Sink = std::function<void(Kind, const std::string&)>;
// Installs a sink and returns the previous one; an empty sink restores the default (stderr).
Sink SetSink(Sink sink);
}  // namespace zilk_printer
