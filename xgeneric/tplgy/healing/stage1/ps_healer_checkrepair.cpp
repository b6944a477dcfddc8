// The stage-1 healer's whole-body step: the shared check-and-repair step, judged by the faults and
// by what the body is.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_topology.h"

bool Ps_Healer::CheckAndRepairBody() {
  return Ps_CheckAndRepairBody(Body, Ps_HealerBodyCheck(), [this](const Ps_BodyRepairAfter& after) {
    // A repair that changes what the body is (a solid with a face missing that comes back as a
    // sheet has lost its volume) is no repair of it.
    int typeAfter = BodyType;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, after.body, &typeAfter);
    return typeAfter != BodyType || Ps_WorseByFaults(after);
  });
}
