// ZILKMIL files functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_files.h"

using namespace zilkmil;

ZILKMILResult ZILKMILSave(int /*n*/, const int* /*parts*/, const char16_t* /*path*/,
                          const ZILKMILFileSaveOpt* /*options*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRead(const char16_t* /*path*/, const ZILKMILFileReadOpt* /*options*/,
                          int* /*n*/, int** /*parts*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPartReceiveVersion(const char16_t* /*path*/, int /*format*/,
                                        ZILKMILNativeSystemVersion* /*version*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
