// The stage-2 healer's treatment of faces with bad loops and of the faces left once the loopless
// ones are taken out: the rest of the body becomes a sheet of its own, sewn when asked for.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_option.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage1/ps_healerfaceloopfix.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/healing/stitcher/ps_keptfacesheets.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

ZILKMILResult Ps_Healer2::ResetEdgeTolerances() {
  ZILKMILResult last = zilkmil::kResultOk;
  Ps_KernelFaults faults;
  bool failed = false;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      const Ps_BodyCheckOptions options = Ps_HealerBodyCheck().WithCorruption();
      last = PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    });
    bracket.Close();
    failed = bracket.Failed();
  }
  // A check that failed inside its bracket reported nothing to act on: the body stays as it is.
  if (failed) return last == zilkmil::kResultOk ? zilkmil::kResultFailure : last;
  for (int i = 0; i < faults.Count(); ++i) {
    if (faults[i].code != zilkmil::kFaultBadLoops) continue;
    Ps_HealerFaceLoopFix fix(faults[i].entity);
    last = fix.Fix();
    if (last == zilkmil::kResultOk && fix.IsLoopless()) ExcludedFaces.Add(faults[i].entity);
  }
  return last;
}

ZILKMILResult Ps_Healer2::SewLeftoverFaces() {
  if (ExcludedFaces.IsEmpty()) return zilkmil::kResultOk;

  ZILKDynamicArray<int> kept;
  // Faces that cannot be read are not faces that are all excluded: the body stays as it is.
  if (const ZILKMILResult read = Ps_KeptFaces(Body, ExcludedFaces, kept)) return read;
  if (kept.IsEmpty()) {
    DropBody = true;
    NoLeftoverFaces = true;
    return zilkmil::kResultOk;
  }

  const bool sew = Ps_OptionValue(Ps_OptionDoc::StitchSheetBodies, false);
  ZILKMILResult last = zilkmil::kResultOk;
  Ps_MakeKeptFaceSheets(kept, sew && BodyType == 2, ResultBodies, &last);
  return last;
}
