// Names of the adapter's result codes.
#include "record/status.h"

namespace zilkmil {
namespace record {

// Turns a status into fixed text through one switch; the returned pointers are string literals, so
// they stay valid for the whole run and the caller must not free them.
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
  // Each enumerator has returned above, so only a number cast to Status from outside the list gets
  // here. With no default in the switch, a compiler can still warn about a new enumerator without
  // a case.
  return "unknown";
}

}  // namespace record
}  // namespace zilkmil
