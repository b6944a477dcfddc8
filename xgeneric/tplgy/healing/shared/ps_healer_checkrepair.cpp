// The stage-1 healer's whole-body step: the kernel's body repair between two body checks, kept
// only when the body is not worse for it.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Both body checks of the step: up to 1000 faults, geometry left out.
Ps_BodyCheckOptions BodyCheckOptions() {
  return Ps_BodyCheckOptions().Limit(1000).Off({2});
}

bool AllHaveCode(const Ps_KernelFaults& faults, int code) {
  for (int i = 0; i < faults.Count(); ++i)
    if (faults[i].code != code) return false;
  return true;
}

}  // namespace

bool Ps_Healer::CheckAndRepairBody() {
  const bool doMenden = Ps_OptionValue(Ps_OptionDoc::DoMenden, true);
  // On for the whole step, and back as it was on every way out.
  const Ps_ContinuityCheckGuard continuity(true);

  const Ps_BodyCheckBefore first = Ps_CheckBodyBefore(Body, BodyCheckOptions());
  const int firstCount = first.count;
  const bool firstHadVertexOffCurve = first.vertexOffCurve;
  if (firstCount == 0 && first.result == zilkmil::kResultOk &&
      Ps_OptionRegisteredOff(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel))
    return true;

  ZILKMILResult repaired = zilkmil::kResultOk;
  ZILKMILResult lastCheck = zilkmil::kResultOk;
  bool finished = false;
  bool raised = false;
  Ps_RollbackBracket bracket;
  const Ps_RestoreBodyOnRollback restore(bracket, Body);
  bracket.RunLocked([&] {
    repaired = PS_KERNEL_CALL(ZILKMILRepairBody, &Body);
    Ps_KernelFaults faults;
    const Ps_BodyCheckOptions options = BodyCheckOptions();
    lastCheck =
        PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    const int secondCount = faults.Count();

    bool worse = repaired != zilkmil::kResultOk || lastCheck != zilkmil::kResultOk;
    // A repair that changes what the body is (a solid with a face missing that comes back as a
    // sheet has lost its volume) is no repair of it.
    int typeAfter = BodyType;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, Body, &typeAfter);
    worse = worse || typeAfter != BodyType;
    if (!worse && secondCount > firstCount)
      worse =
          !(firstCount == 0 && doMenden && AllHaveCode(faults, zilkmil::kFaultFaceSelfIntersects));
    if (!worse && firstCount > 0)
      worse =
          faults.Has(zilkmil::kFaultEdgeNeedsCurve) || faults.Has(zilkmil::kFaultEdgeCurveMissing);
    if (!worse && firstCount > 0 && faults.Has(zilkmil::kFaultVertexNotOnCurve) &&
        !firstHadVertexOffCurve) {
      faults.Release();
      const Ps_BodyRepairFacePass pass = Ps_CheckFacesOneByOne(Body, firstCount);
      lastCheck = pass.last;
      raised = pass.raised;
      // A face check that raised has rolled its own work back; the repair goes back too.
      worse = pass.worse || pass.raised;
    }
    if (worse) Ps_Rollback::GetErrorStatus() = true;
    finished = true;
  });
  bracket.Close();
  if (!finished) raised = true;

  return !raised && lastCheck == zilkmil::kResultOk && repaired == zilkmil::kResultOk;
}
