// Gk_ErrMgr: the geometry kernel's error manager (counted assertions, abort requests, raised
// errors) and Gk_Exception, the error it raises.
#pragma once

#include <string>

#include "gk/gk_export.h"

// What Gk_ErrMgr::raise throws. Callers that run kernel work catch it by const reference and turn
// it into a failure of their own operation.
class GK_API Gk_Exception {
 public:
  explicit Gk_Exception(std::string code) : code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

class GK_API Gk_ErrMgr {
 public:
  // The one-byte value checkAbort throws when the user asked to stop the current operation.
  using AbortValue = unsigned char;

  // Reports a failed check at a source file and line through the toolkit's error printer and
  // counts it. Never throws and never ends the process: the caller goes on.
  static void doAssert(const char* file, int line);
  // The same with the text of the failed condition.
  static void doAssert(const char* condition, const char* file, int line);

  // Ends the current operation by throwing an AbortValue when an abort was requested since the
  // last check (the request is consumed); otherwise does nothing.
  static void checkAbort();
  static void requestAbort();
  static bool isAbortRequested();

  // Prints the error code and throws a Gk_Exception carrying it (for example "NOT_IMPLEMENTED").
  static void raise(const char* code);

  // Counters and the last report, so that callers and tests can see what happened.
  static long assertionCount();
  static long raiseCount();
  static const std::string& lastAssertFile();
  static int lastAssertLine();  // -1 when nothing was reported
  static void resetCounters();
};

// Reports a failed condition at the calling line; the caller goes on.
#define GK_ASSERT(cond)                                          \
  do {                                                           \
    if (!(cond)) Gk_ErrMgr::doAssert(#cond, __FILE__, __LINE__); \
  } while (0)
