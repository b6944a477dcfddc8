// ZILKMIL session functions: start and stop, precision, switches, version, error handler.
#include <cstring>

#include "core/allocation.h"
#include "core/api_entry.h"
#include "core/heap.h"
#include "core/session.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_session.h"

using namespace zilkmil;
using core::CurrentSession;

namespace {
// The Unicode-key file services of the frustum: open a file named by a UTF-16 key.
FILE* OpenUnicodeKey(const char16_t* key, const char* mode) {
  std::string path;
  for (const char16_t* c = key; c && *c; ++c) {
    if (*c >= 0x80) return nullptr;  // keys outside ASCII are not served by this file system
    path.push_back(static_cast<char>(*c));
  }
  // A null or empty key leaves path empty, so both answer nullptr without reaching fopen;
  // otherwise the caller owns the returned FILE and must close it.
  return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}
FILE* OpenUnicodeKeyForReading(const char16_t* key) {
  return OpenUnicodeKey(key, "rb");
}
FILE* OpenUnicodeKeyForWriting(const char16_t* key) {
  return OpenUnicodeKey(key, "wb");
}
}  // namespace

// The flag matters twice. With a session running, zero joins it and answers kResultOk, while
// nonzero answers kResultBadState; journal_name is ignored either way. With none running, a
// session is started whatever the flag says.
ZILKMILResult ZILKMILInitializeSession(ZILKMILLogical start, const char* journal_name) {
  ZILKMIL_ENTRY();
  if (CurrentSession()) {
    // Joining a host's session, or a second start: the running session serves.
    return start ? kResultBadState : kResultOk;
  }
  // StartSession has to come first: the pointer taken from CurrentSession below is dereferenced
  // without a null test.
  core::StartSession();
  core::KeepHeapBetweenOperations();
  core::Session* s = CurrentSession();
  // Records whether the caller asked for the start; a session that came up through a zero flag
  // carries false here.
  s->started_by_caller = start != 0;
  if (journal_name) s->journal_name = journal_name;
  return kResultOk;
}

// Only a nonzero flag ends the session. A caller that merely joined passes zero, gets kResultOk
// and leaves the session running for its host.
ZILKMILResult ZILKMILTerminateSession(ZILKMILLogical started) {
  ZILKMIL_ENTRY();
  if (!CurrentSession()) return kResultNoSession;
  if (started) core::EndSession();
  return kResultOk;
}

ZILKMILResult ZILKMILSessionAskPrecision(double* precision) {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  if (!precision) return kResultBadArgument;
  *precision = s->precision;
  return kResultOk;
}

// The answer is a constant 1, not a session switch, though a running session is still required.
ZILKMILResult ZILKMILSessionAskUnicode(ZILKMILLogical* enabled) {
  ZILKMIL_ENTRY();
  if (!CurrentSession()) return kResultNoSession;
  if (!enabled) return kResultBadArgument;
  *enabled = 1;
  return kResultOk;
}

// Writes slots 25 and 26 only; the other slots keep what the caller put there, so the structure
// should be initialised before the call if they are read later.
ZILKMILResult ZILKMILSessionAskFrustrum(ZILKMILSessionRegisterFrustumOpt* frustum) {
  ZILKMIL_ENTRY();
  if (!CurrentSession()) return kResultNoSession;
  if (!frustum) return kResultBadArgument;
  // The slots hold untyped pointers: before calling one, cast it back to a function taking const
  // char16_t* and returning FILE*.
  frustum->slot[25] = reinterpret_cast<void*>(&OpenUnicodeKeyForReading);
  frustum->slot[26] = reinterpret_cast<void*>(&OpenUnicodeKeyForWriting);
  return kResultOk;
}

// With no result code to return, a missing session reads as 0, the same as a check switched off.
// The other two switch queries below follow this pattern.
ZILKMILLogical ZILKMILSessionIsContinuityCheckEnabled() {
  ZILKMIL_ENTRY_NO_RESULT();
  core::Session* s = CurrentSession();
  return s && s->continuity_check ? 1 : 0;
}

// Without a session the request is dropped silently, so set the switch after
// ZILKMILInitializeSession. Any nonzero value is stored as true.
void ZILKMILSessionSetContinuityCheckFlag(ZILKMILLogical on) {
  ZILKMIL_ENTRY_NO_RESULT();
  if (core::Session* s = CurrentSession()) s->continuity_check = on != 0;
}

ZILKMILLogical ZILKMILSessionIsSelf_X_CheckEnabled() {
  ZILKMIL_ENTRY_NO_RESULT();
  core::Session* s = CurrentSession();
  return s && s->self_intersection_check ? 1 : 0;
}

void ZILKMILSessionSetSelf_X_CheckFlag(ZILKMILLogical on) {
  ZILKMIL_ENTRY_NO_RESULT();
  if (core::Session* s = CurrentSession()) s->self_intersection_check = on != 0;
}

ZILKMILLogical ZILKMILSessionIsGeneralTplgyEnabled() {
  ZILKMIL_ENTRY_NO_RESULT();
  core::Session* s = CurrentSession();
  return s && s->general_topology ? 1 : 0;
}

void ZILKMILSessionSetGeneralTplgyFlag(ZILKMILLogical on) {
  ZILKMIL_ENTRY_NO_RESULT();
  if (core::Session* s = CurrentSession()) s->general_topology = on != 0;
}

ZILKMILResult ZILKMILSessionGetNativeVersion(ZILKMILNativeSystemVersion* version) {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  if (!version) return kResultBadArgument;
  *version = s->native_version;
  return kResultOk;
}

ZILKMILResult ZILKMILSessionSetNativeVersion(const ZILKMILNativeSystemVersion* version) {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  // Only the first component is tested: a version starting 0 or below is refused, and the
  // remaining components are stored unchecked.
  if (!version || version->value[0] <= 0) return kResultBadArgument;
  s->native_version = *version;
  return kResultOk;
}

ZILKMILResult ZILKMILSessionGetRollbackStatus(ZILKMILLogical* enabled) {
  ZILKMIL_ENTRY();
  if (!CurrentSession()) return kResultNoSession;
  if (!enabled) return kResultBadArgument;
  *enabled = 1;
  return kResultOk;
}

// Captures are counted, so they nest: each one needs its own ZILKMILReturnErrorHandler.
ZILKMILResult ZILKMILCaptureErrorHandler() {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  ++s->error_handler_captures;
  return kResultOk;
}

ZILKMILResult ZILKMILReturnErrorHandler() {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  // Keeps the count from dropping below zero: after two captures, two returns succeed and a third
  // answers kResultBadState.
  if (s->error_handler_captures == 0) return kResultBadState;
  --s->error_handler_captures;
  return kResultOk;
}

// mode must not be null, but its value is not read.
ZILKMILResult ZILKMILAbortLastOperation(int* status, const int* mode) {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  if (!status || !mode) return kResultBadArgument;
  // Calls run to completion between check points; a request made outside one has nothing to stop.
  s->abort_requested = true;
  *status = 0;
  return kResultOk;
}

ZILKMILResult ZILKMILCleanUpSession() {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  // Withdraws a request left set by ZILKMILAbortLastOperation.
  s->abort_requested = false;
  return kResultOk;
}

ZILKMILResult ZILKMILGetCADSystemName(char** name) {
  ZILKMIL_ENTRY();
  core::Session* s = CurrentSession();
  if (!s) return kResultNoSession;
  if (!name) return kResultBadArgument;
  const std::string& text = s->cad_system_name;
  // The caller receives its own copy, one byte longer than the text for the terminating zero, so
  // an empty name still yields a valid one-byte string.
  char* copy = static_cast<char*>(core::Allocate(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  *name = copy;
  return kResultOk;
}
