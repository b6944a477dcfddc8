// Names of the adapter's result codes and the per-thread record of the last caught exception.
#include "occt/status.h"

#include "occt/guard.h"

namespace zilkmil {
namespace occt {

// Turns result codes into fixed text and keeps one failure message per thread. The switch has no
// default, so a value that matches no case drops out to "unknown"; the results are string
// literals, which callers must not free.
const char* StatusName(Status status) {
  switch (status) {
    case Status::kOk:
      return "ok";
    case Status::kBadArgument:
      return "bad argument";
    case Status::kNotImplemented:
      return "not implemented";
    case Status::kKernelException:
      return "kernel exception";
    case Status::kAlgorithmFailed:
      return "algorithm failed";
    case Status::kNoSolution:
      return "no solution";
    case Status::kOutOfDomain:
      return "out of domain";
    case Status::kDegenerate:
      return "degenerate";
    case Status::kUnsupported:
      return "unsupported";
    case Status::kToleranceNotMet:
      return "tolerance not met";
    case Status::kFileError:
      return "file error";
    case Status::kAtSingularity:
      return "at singularity";
    case Status::kBadPeriodicity:
      return "bad periodicity";
    case Status::kBadTransform:
      return "bad transform";
    case Status::kSpanTooLarge:
      return "span too large";
    case Status::kCollapsed:
      return "collapsed";
    case Status::kResultInvalid:
      return "result invalid";
  }
  return "unknown";
}

namespace {
// Each thread has its own copy, empty until that thread sets it.
thread_local std::string last_failure;
}

// The reference is to the calling thread's string, so a later set on that thread changes what it
// shows.
const std::string& LastFailureMessage() {
  return last_failure;
}

// Null becomes an empty message, because a std::string must not be assigned a null pointer.
void SetLastFailureMessage(const char* message) {
  last_failure = message ? message : "";
}

}  // namespace occt
}  // namespace zilkmil
