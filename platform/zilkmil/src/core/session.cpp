// The session object and its lifetime.
#include "core/session.h"

#include "zilkmil/zilkmil_session.h"

namespace zilkmil::core {

namespace {
// Holds the one session in a static pointer that StartSession fills and EndSession empties, so
// CurrentSession answers null outside that span; the rollback status is a separate static that
// outlives a session.
std::unique_ptr<Session>& Holder() {
  static std::unique_ptr<Session> session;
  return session;
}
}  // namespace

Session::Session() {
  // Version 35.1 of the native format.
  native_version.value[0] = 35;
  native_version.value[1] = 1;
}

Session* CurrentSession() {
  return Holder().get();
}

bool StartSession() {
  if (Holder()) return false;
  Holder() = std::make_unique<Session>();
  return true;
}

void EndSession() {
  Holder().reset();
}

void NoteFailure() {
  Session* s = CurrentSession();
  // Only raised here; EndSession does not lower it.
  if (s && s->error_handler_captures > 0) ZILKMILGlobals::getRollbackErrorStatus() = true;
}

}  // namespace zilkmil::core

bool& ZILKMILGlobals::getRollbackErrorStatus() {
  static bool status = false;
  return status;
}
