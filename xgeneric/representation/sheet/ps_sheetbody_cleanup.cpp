// Ps_SheetBody: the clean-up of its sheet after a repair, and the deletion of its trim curves
// before the face is trimmed again from the other kind of edge geometry.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_sheetcleanup.h"
#include "zilkmil/zilkmil_entity.h"

int Ps_SheetBody::CleanUpSheet() {
  return Ps_CleanUpSheet(Ps_TagValue(m_sheet));
}

void Ps_SheetBody::DeleteTrimCurves() {
  if (m_pcurves.IsEmpty()) return;
  // The face is trimmed again on the surface the deleted pcurves lay on: a copy of it stays.
  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, m_surface, &surface) == zilkmil::kResultOk && surface != 0)
    m_surface = surface;
  if (PS_KERNEL_CALL(ZILKMILDeleteEntity, m_pcurves.Count(), m_pcurves.begin()) ==
      zilkmil::kResultOk)
    return;
  // The kernel deletes a list all or nothing: one pcurve gone already keeps the others alive.
  for (const int pcurve : m_pcurves) Ps_DeleteIfAlive(pcurve);
}
