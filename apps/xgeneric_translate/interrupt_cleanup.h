// The temporary file beside OUT removed when the command is interrupted (SIGINT, SIGTERM,
// SIGHUP): the handler unlinks a path made ready beforehand, then dies of the signal as it would
// have without a handler.
#pragma once

#include <signal.h>

#include <string>

// Made before the temporary file: the three signals wait (blocked) until Watch names the file
// and installs the handlers, so that no interruption falls between its creation and its watch.
// The handlers and the signal mask are put back when it goes. A path too long for the handler's
// buffer is not watched.
class InterruptCleanup {
 public:
  InterruptCleanup();
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // Watches the path (an empty one: nothing) and lets the signals come.
  void Watch(const std::string& path);

 private:
  sigset_t mask_;
  bool blocked_ = false;
  bool armed_ = false;
};
