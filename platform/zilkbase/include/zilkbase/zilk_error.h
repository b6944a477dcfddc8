// The toolkit's error (a code with its source position) and the error and warning printers, with
// a replaceable sink so callers and tests can capture what is printed.
#pragma once

#include <functional>
#include <string>

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKError {
 public:
  ZILKError() = default;
  // A failure code and the place that reported it.
  ZILKError(ZILPResult code, const char* file, int line, const ZILKString& message = ZILKString())
      : code_(code), file_(file), line_(line), message_(message) {}

  ZILPResult GetCode() const { return code_; }
  const ZILKString& GetFile() const { return file_; }
  int GetLine() const { return line_; }
  const ZILKString& GetMessage() const { return message_; }

  // printf-style; the formatted text goes to the current sink (stderr by default).
  static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

 private:
  ZILPResult code_;
  ZILKString file_;
  int line_ = 0;
  ZILKString message_;
};

class ZILKBASE_API ZILKWarning {
 public:
  static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

namespace zilk_printer {
enum class Kind { kError, kWarning };
using Sink = std::function<void(Kind, const std::string&)>;
// Installs a sink and returns the previous one; an empty sink restores the default (stderr).
ZILKBASE_API Sink SetSink(Sink sink);
}  // namespace zilk_printer
