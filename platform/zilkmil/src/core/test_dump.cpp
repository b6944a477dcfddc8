// Store dumps for tests (built with the test hooks only).
#ifdef ZILKMIL_FAULT_INJECTION

#include "core/session.h"
#include "zilkmil_testing/test_hooks.h"

namespace zilkmil::test {

std::string DumpPartition(int partition) {
  core::Session* s = core::CurrentSession();
  return s ? s->store.Dump(partition) : std::string();
}

size_t JournalSize(int partition) {
  core::Session* s = core::CurrentSession();
  return s ? s->store.JournalSize(partition) : 0;
}

}  // namespace zilkmil::test

#endif  // ZILKMIL_FAULT_INJECTION
