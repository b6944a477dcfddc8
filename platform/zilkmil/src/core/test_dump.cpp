// Store dumps for tests and debugging.
#include "core/session.h"
#include "zilkmil/zilkmil_test_hooks.h"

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
