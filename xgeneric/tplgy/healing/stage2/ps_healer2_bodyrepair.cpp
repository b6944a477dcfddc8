// The stage-2 healer's whole-body step: the shared check-and-repair step, judged by the faults,
// with the body's data structure checked too.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage2/ps_healer2.h"

bool Ps_Healer2::CheckAndRepairBody() {
  return Ps_CheckAndRepairBody(Body, Ps_HealerBodyCheck().WithCorruption(), Ps_WorseByFaults);
}
