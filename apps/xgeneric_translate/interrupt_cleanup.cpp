// The removal of the temporary file on an interruption.
#include "interrupt_cleanup.h"

#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// What the handler reads: written only while the signals are blocked or the handlers not
// installed.
char gPath[PATH_MAX];
struct sigaction gPrevious[kSignalCount];

// Only async-signal-safe calls: unlink, sigaction, raise.
extern "C" void RemoveAndDie(int signal) {
  if (gPath[0] != '\0') ::unlink(gPath);
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

sigset_t Watched() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
  const sigset_t watched = Watched();
  blocked_ = ::pthread_sigmask(SIG_BLOCK, &watched, &mask_) == 0;
}

void InterruptCleanup::Watch(const std::string& path) {
  if (!armed_ && !path.empty() && path.size() < sizeof gPath) {
    std::memcpy(gPath, path.c_str(), path.size() + 1);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveAndDie;
    // One signal at a time: a second one waits until the first has done its work.
    action.sa_mask = Watched();
    for (int i = 0; i < kSignalCount; ++i) {
      // A signal the command was started to ignore (nohup's SIGHUP) stays ignored.
      if (::sigaction(kSignals[i], nullptr, &gPrevious[i]) != 0 ||
          gPrevious[i].sa_handler == SIG_IGN)
        continue;
      ::sigaction(kSignals[i], &action, nullptr);
    }
    armed_ = true;
  }
  // A signal that came meanwhile is delivered now, to the handler when one is installed.
  if (blocked_) ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  blocked_ = false;
}

InterruptCleanup::~InterruptCleanup() {
  if (blocked_) ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  if (!armed_) return;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  gPath[0] = '\0';
}
