// The debug dumps save with the session's checks off and put the checks back as they were.
#include "admin/ps_debugdump.h"

#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Surfaces and faces are numbered apart, each from 0 in every process, so a later run uses the
// names of earlier files again.
unsigned s_surfaceDumps = 0;
unsigned s_faceDumps = 0;

ZILKString DumpName(const wchar_t* prefix, unsigned number) {
  ZILKString name(prefix);
  name += ZILKStringFromInteger(number);
  name += ZILKString(L".x_t");
  return name;
}

void Save(int body, const ZILKString& name) {
  ZILKMILNativeSystemVersion version;
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetNativeVersion, &version);
  ZILKMILFileSaveOpt options;
  // Only the first number of the kernel's version counts: a 31 there gives a save version of 310.
  options.version = 10 * version.value[0];
  options.mode = 0;
  std::vector<char16_t> path(name.getConvertToUTF16Size());
  // A name that cannot be converted ends the dump here, before the kernel is asked to write.
  if (name.convertToUTF16(path.data(), path.size()).IsFailure()) return;
  PS_KERNEL_CALL_DROPPED(ZILKMILSave, 1, &body, path.data(), &options);
}

}  // namespace

void DumpSurfaceAsSheet(int surface) {
  // The number is used up before the kernel calls, so a surface that yields no sheet leaves a gap:
  // when sf0.x_t fails, the next dump is still sf1.x_t.
  const ZILKString name = DumpName(L"sf", s_surfaceDumps++);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const Ps_ContinuityCheckGuard continuity(false);
  ZILKMILSpan span;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface, &span);
  int sheet = 0;
  if (PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &sheet) != zilkmil::kResultOk)
    return;
  Save(sheet, name);
}

void DumpFaceAsSheet(int face) {
  const ZILKString name = DumpName(L"fc", s_faceDumps++);
  // Both guards live until the function returns, so the sheet is made and saved with the checks
  // off, and the early return puts them back too.
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const Ps_ContinuityCheckGuard continuity(false);
  int sheet = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &face, &sheet) != zilkmil::kResultOk) return;
  Save(sheet, name);
}
