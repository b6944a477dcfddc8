// The stage-2 healer's removal of the points where a face's boundary runs into itself: one
// body check, then one removal for each such point it reported.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// True when the kernel still knows the tag (0 counts as there: no entity was named).
bool StillThere(int tag) {
  return tag == 0 || Ps_IsAlive(tag);
}

}  // namespace

ZILKMILResult Ps_Healer2::RemoveFaceSelfIntersections() {
  ZILKMILResult result = zilkmil::kResultOk;
  Ps_KernelFaults faults;
  bool failed = false;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      const Ps_BodyCheckOptions options = Ps_HealerBodyCheck().WithCorruption();
      result = PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    });
    bracket.Close();
    failed = bracket.Failed();
  }
  // A check that failed inside its bracket reported nothing to act on: the body stays as it is.
  if (failed) return result == zilkmil::kResultOk ? zilkmil::kResultFailure : result;

  for (int i = 0; i < faults.Count(); ++i) {
    const ZILKMILCheckError& fault = faults[i];
    if (fault.code != zilkmil::kFaultFaceSelfIntersects) continue;
    // The faults come from the one check made before any removal: a face or edge an earlier
    // removal took away is not there to treat.
    if (fault.entity == 0 || !StillThere(fault.entity) || !StillThere(fault.entity_2)) continue;
    Ps_HealerRemFaceSelfInterxn remover(fault.entity, fault.position);
    result = remover.ClassifyInterxn(fault.entity, fault.position);
    if (result == zilkmil::kResultOk) result = remover.RemoveInterxn();
  }
  return result;
}
