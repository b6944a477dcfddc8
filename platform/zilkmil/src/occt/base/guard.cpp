// The per-thread record of the last exception the exception boundary caught.
#include "occt/base/guard.h"

#include <string>

namespace zilkmil {
namespace occt {

namespace {
thread_local std::string last_failure;
}

const std::string& LastFailureMessage() {
  return last_failure;
}

void SetLastFailureMessage(const char* message) {
  last_failure = message ? message : "";
}

}  // namespace occt
}  // namespace zilkmil
