// ZILKMIL entity functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_entity.h"

using namespace zilkmil;

ZILKMILResult ZILKMILBounds(int /*entity*/, ZILKMILBox* /*box*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
