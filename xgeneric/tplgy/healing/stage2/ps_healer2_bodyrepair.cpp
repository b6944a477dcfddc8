// The stage-2 healer's whole-body step: the kernel's body repair between two body checks, kept
// only when the second check is not worse than the first.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Both body checks of the step: up to 1000 faults, geometry left out, corruption looked for.
Ps_BodyCheckOptions H2BodyCheckOptions() {
  return Ps_BodyCheckOptions().Limit(1000).Off({2}).On({8});
}

// What the second check says of the repair.
struct H2Judgement {
  bool rollBack = false;  // a fault the repair must not leave behind, or more faults than before
  bool lateSix = false;   // a vertex off its curve came up (before any such fault)
};

H2Judgement H2Judge(const Ps_KernelFaults& second, int firstCount, bool doMenden) {
  H2Judgement judgement;
  bool worse = false;
  if (firstCount == 0) {
    // On a body that was clean, only self-intersecting faces (treated later) are accepted, and
    // only when mending is on.
    worse = !doMenden;
    for (int i = 0; i < second.Count() && !worse; ++i)
      worse = second[i].code != zilkmil::kFaultFaceSelfIntersects;
  } else {
    for (int i = 0; i < second.Count(); ++i) {
      const int code = second[i].code;
      if (code == zilkmil::kFaultEdgeNeedsCurve || code == zilkmil::kFaultEdgeCurveMissing) {
        judgement.rollBack = true;
        break;
      }
      if (code == zilkmil::kFaultVertexNotOnCurve) judgement.lateSix = true;
    }
    worse = true;
  }
  if (second.Count() > firstCount && worse) judgement.rollBack = true;
  return judgement;
}

}  // namespace

bool Ps_Healer2::CheckAndRepairBody() {
  const bool doMenden = Ps_OptionValue(Ps_OptionDoc::DoMenden, true);
  // On for the whole step, and back as it was on every way out.
  const Ps_ContinuityCheckGuard continuity(true);

  const Ps_BodyCheckBefore first = Ps_CheckBodyBefore(Body, H2BodyCheckOptions());
  const int firstCount = first.count;
  const bool earlySix = first.vertexOffCurve;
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
    const Ps_BodyCheckOptions options = H2BodyCheckOptions();
    lastCheck =
        PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    const int secondCount = faults.Count();
    const H2Judgement judgement = H2Judge(faults, firstCount, doMenden);

    bool rollBack =
        repaired != zilkmil::kResultOk || lastCheck != zilkmil::kResultOk || judgement.rollBack;
    if (!rollBack && secondCount <= firstCount && judgement.lateSix && !earlySix) {
      faults.Release();
      const Ps_BodyRepairFacePass pass = Ps_CheckFacesOneByOne(Body, firstCount);
      lastCheck = pass.last;
      raised = pass.raised;
      // A face check that raised has rolled its own work back; the repair goes back too.
      rollBack = pass.worse || pass.raised;
    }
    if (rollBack) Ps_Rollback::GetErrorStatus() = true;
    finished = true;
  });
  bracket.Close();
  if (!finished) raised = true;

  return !raised && lastCheck == zilkmil::kResultOk && repaired == zilkmil::kResultOk;
}
