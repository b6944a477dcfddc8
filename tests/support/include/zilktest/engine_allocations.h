// The engine's data-exchange readers and writers register their controllers once per process and
// never free them: what they allocate while a guard lives is left out of the leak check of
// sanitizer builds. Hold one for the scope of a read or write.
#pragma once

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace zilktest {

struct EngineAllocations {
  EngineAllocations() {}  // a guard held for its scope, whatever the build
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

}  // namespace zilktest
