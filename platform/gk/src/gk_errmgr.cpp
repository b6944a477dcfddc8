// The error manager: assertions go to the toolkit's error printer and are counted.
#include "gk/gk_errmgr.h"

#include "zilkbase/zilk_error.h"

namespace {
// Keeps one shared record of assertions, raised errors and a pending abort for the whole process.
// An assertion is counted, printed and then returns, so its caller has to go on with a fallback
// value, while raise counts, prints and throws. An abort takes two steps: a request sets a flag,
// and the next checkAbort turns it into an exception.
struct ErrState {
  long asserts = 0;
  long raises = 0;
  bool abortRequested = false;
  std::string lastFile;
  int lastLine = -1;
};

ErrState& State() {
  static ErrState state;
  return state;
}

const char* OrUnknown(const char* text) {
  return text ? text : "Unknown";
}
}  // namespace

void Gk_ErrMgr::doAssert(const char* file, int line) {
  doAssert(nullptr, file, line);
}

void Gk_ErrMgr::doAssert(const char* condition, const char* file, int line) {
  ErrState& s = State();
  ++s.asserts;
  s.lastFile = OrUnknown(file);
  s.lastLine = line;
  if (condition) {
    ZILKError::Printf("%s(%d): assertion failed: %s", s.lastFile.c_str(), line, condition);
  } else {
    ZILKError::Printf("%s(%d): assertion failed", s.lastFile.c_str(), line);
  }
}

void Gk_ErrMgr::checkAbort() {
  ErrState& s = State();
  if (!s.abortRequested) return;
  // The flag is cleared before the throw, so one request causes one abort.
  s.abortRequested = false;
  throw AbortValue{0};
}

void Gk_ErrMgr::requestAbort() {
  State().abortRequested = true;
}

bool Gk_ErrMgr::isAbortRequested() {
  return State().abortRequested;
}

void Gk_ErrMgr::raise(const char* code) {
  ++State().raises;
  const char* text = OrUnknown(code);
  ZILKError::Printf("geometry kernel error: %s", text);
  throw Gk_Exception(text);
}

long Gk_ErrMgr::assertionCount() {
  return State().asserts;
}
long Gk_ErrMgr::raiseCount() {
  return State().raises;
}
const std::string& Gk_ErrMgr::lastAssertFile() {
  return State().lastFile;
}
int Gk_ErrMgr::lastAssertLine() {
  return State().lastLine;
}

void Gk_ErrMgr::resetCounters() {
  // A pending abort request survives the reset.
  ErrState& s = State();
  s.asserts = 0;
  s.raises = 0;
  s.lastFile.clear();
  s.lastLine = -1;
}
