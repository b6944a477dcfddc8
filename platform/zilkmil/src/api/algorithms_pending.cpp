// ZILKMIL algorithms functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

ZILKMILResult ZILKMILFaceSetApprox(int /*n*/, const int* /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceUnsetApprox(int /*n*/, const int* /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

