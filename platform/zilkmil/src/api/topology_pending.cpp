// ZILKMIL topology functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

ZILKMILResult ZILKMILLoopRemoveFromSheet(int /*n*/, const int* /*loops*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
