// The whole-body repair step both healers run: the kernel's body repair between two body checks,
// kept only when the healer's judge finds the body not worse for it.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"

namespace {

bool AllHaveCode(const Ps_KernelFaults& faults, int code) {
  for (int i = 0; i < faults.Count(); ++i)
    if (faults[i].code != code) return false;
  return true;
}

}  // namespace

bool Ps_WorseByFaults(const Ps_BodyRepairAfter& after) {
  const Ps_KernelFaults& faults = after.faults;
  if (faults.Count() > after.firstCount &&
      !(after.firstCount == 0 && after.doMenden &&
        AllHaveCode(faults, zilkmil::kFaultFaceSelfIntersects)))
    return true;
  return after.firstCount > 0 &&
         (faults.Has(zilkmil::kFaultEdgeNeedsCurve) || faults.Has(zilkmil::kFaultEdgeCurveMissing));
}

bool Ps_CheckAndRepairBody(int& body, const Ps_BodyCheckOptions& options,
                           const Ps_BodyRepairJudge& judge) {
  const bool doMenden = Ps_OptionValue(Ps_OptionDoc::DoMenden, true);
  // On for the whole step, and back as it was on every way out.
  const Ps_ContinuityCheckGuard continuity(true);

  const Ps_BodyCheckBefore first = Ps_CheckBodyBefore(body, options);
  if (first.count == 0 && first.result == zilkmil::kResultOk &&
      Ps_OptionRegisteredOff(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel))
    return true;

  ZILKMILResult repaired = zilkmil::kResultOk;
  ZILKMILResult lastCheck = zilkmil::kResultOk;
  bool finished = false;
  bool raised = false;
  Ps_RollbackBracket bracket;
  const Ps_RestoreBodyOnRollback restore(bracket, body);
  bracket.RunLocked([&] {
    repaired = PS_KERNEL_CALL(ZILKMILRepairBody, &body);
    Ps_KernelFaults faults;
    lastCheck =
        PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out());
    // The judge is asked even after a failure, so that it sees every repair the same way.
    const bool judgedWorse = judge(Ps_BodyRepairAfter{body, faults, first.count, doMenden});
    bool worse = repaired != zilkmil::kResultOk || lastCheck != zilkmil::kResultOk || judgedWorse;
    // A vertex that left its curve in the repair: the faces one by one decide.
    if (!worse && first.count > 0 && faults.Has(zilkmil::kFaultVertexNotOnCurve) &&
        !first.vertexOffCurve) {
      faults.Release();
      const Ps_BodyRepairFacePass pass = Ps_CheckFacesOneByOne(body, first.count);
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
