// The stage-2 healer's run over its body: the steps in their order and the options that switch
// them on.
#include <unordered_set>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_healingjudge.h"
#include "tplgy/healing/shared/ps_wholebodypasses.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The edges of the body that have a coedge without a 2D curve, in the body's order of its edges
// (the edge pass's); false when the coedges or edges cannot be listed.
bool H2EdgesLackingPCurves(int body, std::vector<int>& edges) {
  edges.clear();
  Ps_KernelArray<int> coedges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetCoedges, body, coedges.count(), coedges.out()) !=
      zilkmil::kResultOk)
    return false;
  std::unordered_set<int> lacking;
  for (int i = 0; i < coedges.Count(); ++i) {
    int pcurve = 0, edge = 0;
    if (PS_KERNEL_CALL(ZILKMILCoedgeGetCurve, coedges[i], &pcurve) == zilkmil::kResultOk &&
        pcurve != 0)
      continue;
    if (PS_KERNEL_CALL(ZILKMILCoedgeGetEdge, coedges[i], &edge) != zilkmil::kResultOk) return false;
    lacking.insert(edge);
  }
  if (lacking.empty()) return true;
  Ps_KernelArray<int> all;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, body, all.count(), all.out()) != zilkmil::kResultOk)
    return false;
  for (int i = 0; i < all.Count(); ++i)
    if (lacking.count(all[i]) != 0) edges.push_back(all[i]);
  return true;
}

}  // namespace

bool Ps_Healer2::RunHealing() {
  BoundaryRepairs = Ps_BoundaryRepairs();
  // A body the judge's check finds clean has no fault for the steps to repair: it is not judged
  // (the judge would measure it twice for nothing). Deep healing asks for its face repairs and
  // sewing whatever the check finds, and runs as always.
  if (!Ps_OptionIsOn(Ps_OptionDoc::DeepHealing) && Ps_BodyChecksClean(Body) &&
      CompleteCleanBody()) {
    Outcome = Ps_HealingOutcome::kHealed;
    FaultsBefore = 0;
    FaultsAfter = 0;
    // The clean check withdraws any earlier call for a clean-up.
    NeedsClean = false;
    return true;
  }
  // Judged as a whole, as the first stage is: a run that left the body worse is taken back. A
  // drop decided on the way stands (the caller deletes the body whatever state it is in).
  Ps_HealingJudge judge(Body);
  Outcome = Ps_RunJudged(judge, *this, [&] { RunSteps(); });
  if (Outcome == Ps_HealingOutcome::kFailed) BoundaryRepairs = Ps_BoundaryRepairs();
  FaultsBefore = judge.FaultsBefore();
  FaultsAfter = Outcome == Ps_HealingOutcome::kFailed ? FaultsBefore : judge.FaultsAfter();
  return Outcome == Ps_HealingOutcome::kHealed;
}

bool Ps_Healer2::CompleteCleanBody() {
  std::vector<int> lacking;
  const bool listed = H2EdgesLackingPCurves(Body, lacking);
  if (listed && lacking.empty()) return true;
  // The edge repair is what gives coedges their 2D curves (and their edges the tolerances those
  // curves need): a part file and an export without them differ from what the repair makes. Only
  // the edges of the coedges without one are repaired, each on its own (the others hold their
  // curves already, and the body checks clean with them). Kept only when the body still checks
  // clean; without a milestone to go back to, the judged run does it instead.
  if (!Ps_Rollback::IsEnabled()) return false;
  bool clean = false;
  Ps_RollbackBracket bracket;
  if (bracket.GetMileStone() == 0) return false;
  bracket.RunLocked([&] {
    // The check below judges what the repairs did, not their results; a pass that broke off is
    // taken back whatever the body's check would say, so the body is not checked for nothing.
    if (listed) {
      // Judged by the check below, as said.
      for (const int edge : lacking) static_cast<void>(EdgeRepair(edge));
    } else {
      // Judged by the check below, as said.
      static_cast<void>(DoBasicTolerantModelling());
    }
    if (Ps_Rollback::GetErrorStatus()) return;
    clean = Ps_BodyChecksClean(Body);
    if (!clean) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  // Taken back, the body is as clean as it came; a pass that broke off without being taken
  // back leaves it to the judged run.
  return clean || bracket.RolledBack();
}

void Ps_Healer2::RunSteps() {
  const bool deep = Ps_OptionIsOn(Ps_OptionDoc::DeepHealing);
  if (deep && Ps_OptionIsOn(Ps_OptionDoc::SimplifyBodyBeforeHealing)) Ps_SimplifyBodyGeometry(Body);

  // An edge shrunk along its curve, pcurves shifted along a periodic surface, a folded B-spline
  // patch or a face reversed in its shell make the faces around them look broken: they are put
  // right first, as the first stage does, each kind kept only where it leaves fewer faults.
  Ps_BoundaryRepairChoice choice;
  choice.turnShells = true;
  // A check that fails leaves the body to the steps below, which check it themselves.
  static_cast<void>(Ps_RepairBoundaryDamage(Body, MinEdgeTolerance, choice, BoundaryRepairs));

  // The outcome is read from the fields the steps leave, not from their results.
  DoTolerantModelling();

  // Looked up by name at each use: a missing option skips the clean-up.
  if (NeedsClean && Ps_OptionIsOn(Gk_OptionDoc::fetchOption(
                        ZILKOptionName::XGeneric_Import_Postprocess_CleanModel)))
    Ps_DeleteRedundantTopology(Body);

  RemoveFaceSelfIntersections();

  if (deep) {
    ResetEdgeTolerances();
    SewLeftoverFaces();
  }
}
