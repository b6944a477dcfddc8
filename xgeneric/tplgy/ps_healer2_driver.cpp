// The stage-2 healer's run over its body: the steps in their order and the options that switch
// them on.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/ps_healer2.h"
#include "tplgy/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Replaces the body's geometry by analytic or non-rational forms where it can, and says how many
// it replaced. A refused simplification is undone.
void H2SimplifyGeometry(int body) {
  int replaced = 0;
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILBodySimplifyGeometry, body, 1, &replaced, nullptr);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  if (failed || result != zilkmil::kResultOk || replaced <= 0) return;
  ZILKMessageEvent::Fire(
      "Geometry of body simplified to analytic or non-rational form. No. of geometries "
      "replaced = %d",
      replaced);
}

// Deletes the edges and vertices of the body that separate nothing. A refused deletion is undone.
void H2DeleteRedundantTopology(int body) {
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL(ZILKMILDeleteRedundantTplgy, body) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

}  // namespace

bool Ps_Healer2::RunHealing() {
  const bool deep = Ps_OptionIsOn(Ps_OptionDoc::DeepHealing);
  if (deep && Ps_OptionIsOn(Ps_OptionDoc::SimplifyBodyBeforeHealing)) H2SimplifyGeometry(Body);

  // The outcome is read from the fields the steps leave, not from their results.
  DoTolerantModelling();

  // Looked up by name at each use: a missing option skips the clean-up.
  if (NeedsClean && Ps_OptionIsOn(Gk_OptionDoc::fetchOption(
                        ZILKOptionName::XGeneric_Import_Postprocess_CleanModel)))
    H2DeleteRedundantTopology(Body);

  RemoveFaceSelfIntersections();

  if (deep) {
    ResetEdgeTolerances();
    SewLeftoverFaces();
  }
  return true;
}
