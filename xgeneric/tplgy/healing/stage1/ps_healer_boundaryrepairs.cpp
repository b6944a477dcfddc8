// The boundary repairs both healers run before their face repairs, each kind kept only when the
// body checks with fewer faults after it.
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "tplgy/healing/stage1/ps_healerboundaryrepairs.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

// One kind of repair over the faults: kept when it stood somewhere and the body then checks with
// fewer faults (`faults` then holds the new ones), undone otherwise. The number of entities it
// kept; -1 when a check failed.
template <class Repair>
int KeptWhenFewer(int& body, const Ps_BodyCheckOptions& check, Ps_KernelFaults& faults,
                  Repair&& repair) {
  const int before = faults.Count();
  int stood = 0;
  bool rolledBack = false;
  {
    Ps_RollbackBracket bracket;
    // A repair that renamed the body and is undone leaves the body under its old tag.
    const Ps_RestoreBodyOnRollback restore(bracket, body);
    bracket.RunLocked([&] {
      stood = repair(faults);
      bool worse = stood == 0;
      if (!worse)
        worse = ps_healerpipeline::CheckBody(body, check, faults) != zilkmil::kResultOk ||
                faults.Count() >= before;
      // Decided here alone: the repairs' own brackets leave their verdicts behind them.
      Ps_Rollback::GetErrorStatus() = worse;
    });
    bracket.Close();
    rolledBack = bracket.RolledBack();
  }
  if (!rolledBack) return stood;
  if (stood == 0) return 0;
  // The faults found after the repair are not the body's any more.
  return ps_healerpipeline::CheckBody(body, check, faults) == zilkmil::kResultOk ? 0 : -1;
}

}  // namespace

bool Ps_RepairBoundaryDamage(int& body, double minTolerance, const Ps_BodyCheckOptions& check,
                             Ps_BoundaryRepairChoice choice, Ps_KernelFaults& faults,
                             Ps_BoundaryRepairs& done) {
  // Without a milestone to go back to, a repair that did not help could not be undone.
  if (!Ps_Rollback::IsEnabled()) return true;
  if (faults.Has(zilkmil::kFaultVertexNotOnCurve)) {
    const int reranged = KeptWhenFewer(body, check, faults, [&](const Ps_KernelFaults& found) {
      return ps_healerdispatch::RerangeEdgesOffVertices(minTolerance, found);
    });
    if (reranged < 0) return false;
    done.edgesReranged += reranged;
  }
  if (faults.Has(zilkmil::kFaultEdgeNotOnSurface)) {
    const int remade = KeptWhenFewer(body, check, faults, [](const Ps_KernelFaults& found) {
      return ps_healerdispatch::RemakeShiftedPCurves(found);
    });
    if (remade < 0) return false;
    done.facesRemade += remade;
  }
  if (faults.Has(zilkmil::kFaultBadLoops) || faults.Has(zilkmil::kFaultEdgeOffPCurves)) {
    const int unfolded = KeptWhenFewer(body, check, faults, [](const Ps_KernelFaults& found) {
      return ps_healerdispatch::UnfoldFoldedPatches(found);
    });
    if (unfolded < 0) return false;
    done.patchesUnfolded += unfolded;
  }
  if (choice.turnShells && faults.Has(zilkmil::kFaultBadRegionShells)) {
    const int turned = KeptWhenFewer(body, check, faults, [&](const Ps_KernelFaults&) {
      // Whether the repair was kept inside its own step shows in the check that follows.
      return Ps_CheckAndRepairBody(body, check, Ps_WorseByFaults) ? 1 : 0;
    });
    if (turned < 0) return false;
    done.shellsTurned += turned;
  }
  return true;
}

bool Ps_RepairBoundaryDamage(int& body, double minTolerance, Ps_BoundaryRepairChoice choice,
                             Ps_BoundaryRepairs& done) {
  if (!Ps_Rollback::IsEnabled()) return true;
  const Ps_BodyCheckOptions check = ps_healerpipeline::StandardCheck();
  Ps_KernelFaults faults;
  return ps_healerpipeline::CheckBody(body, check, faults) == zilkmil::kResultOk &&
         Ps_RepairBoundaryDamage(body, minTolerance, check, choice, faults, done);
}
