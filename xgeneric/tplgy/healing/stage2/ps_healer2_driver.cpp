// The stage-2 healer's run over its body: the steps in their order and the options that switch
// them on.
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_healingjudge.h"
#include "tplgy/healing/shared/ps_wholebodypasses.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"

bool Ps_Healer2::RunHealing() {
  // Judged as a whole, as the first stage is: a run that left the body worse is taken back. A
  // drop decided on the way stands (the caller deletes the body whatever state it is in).
  Ps_HealingJudge judge(Body);
  BoundaryRepairs = Ps_BoundaryRepairs();
  Outcome = Ps_RunJudged(judge, *this, [&] { RunSteps(); });
  if (Outcome == Ps_HealingOutcome::kFailed) BoundaryRepairs = Ps_BoundaryRepairs();
  FaultsBefore = judge.FaultsBefore();
  FaultsAfter = Outcome == Ps_HealingOutcome::kFailed ? FaultsBefore : judge.FaultsAfter();
  return Outcome == Ps_HealingOutcome::kHealed;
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
