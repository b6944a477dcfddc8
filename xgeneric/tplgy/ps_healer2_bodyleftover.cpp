// The stage-2 healer's treatment of faces with bad loops and of the faces left once the loopless
// ones are taken out: the rest of the body becomes a sheet of its own, sewn when asked for.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/ps_healer2.h"
#include "tplgy/ps_healerfaceloopfix.h"
#include "tplgy/ps_optionoverride.h"
#include "tplgy/ps_stitcher.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The check that finds the faces with bad loops: up to 1000 faults, geometry left out, boxes,
// face-face, loops, face geometry, corruption, regions and orientation looked at.
Ps_BodyCheckOptions H2LoopCheckOptions() {
  return Ps_BodyCheckOptions().Limit(1000).Off({2}).On({3, 4, 5, 6, 8, 9, 10});
}

bool H2LeftoverOption(const Gk_Option* option, bool fallback) {
  bool value = fallback;
  if (option != nullptr && option->GetValue(value).IsFailure()) return fallback;
  return value;
}

bool H2Contains(const ZILKDynamicArray<int>& list, int value) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == value) return true;
  return false;
}

bool H2IsLive(int entity) {
  ZILKMILLogical live = 0;
  return PS_KERNEL_CALL(ZILKMILIsEntity, entity, &live) == zilkmil::kResultOk && live != 0;
}

// Sews the sheet alone and adds what replaces the body to the results: the sewn body when the
// sewing gives exactly one, else the unsewn sheet. A sewing that failed and took the sheet with
// it leaves the bodies it kept instead, so that the results name only live bodies.
void H2SewSheet(int sheet, ZILKDynamicArray<int>& results) {
  // Sliver removal must not take the sheet out of its own list.
  const Ps_OptionOverride noSliverRemoval(Ps_OptionDoc::RemoveSliverSheets, false);
  Ps_Stitcher stitcher;
  Ps_Stitcher::BodyList bodies;
  bodies.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
  const ZILPResult sewn = stitcher.Stitch(bodies, false);
  if (sewn.IsSuccess() && bodies.Count() == 1) {
    results.Add(Ps_TagValue(bodies[0]));
  } else if (H2IsLive(sheet)) {
    results.Add(sheet);
  } else {
    for (int i = 0; i < bodies.Count(); ++i) results.Add(Ps_TagValue(bodies[i]));
  }
}

}  // namespace

ZILKMILResult Ps_Healer2::ResetEdgeTolerances() {
  ZILKMILResult last = zilkmil::kResultOk;
  Ps_KernelFaults faults;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      const Ps_BodyCheckOptions options = H2LoopCheckOptions();
      last = PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    });
    bracket.Close();
  }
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
  {
    Ps_KernelArray<int> faces;
    const ZILKMILResult read =
        PS_KERNEL_CALL(ZILKMILBodyGetFaces, Body, faces.count(), faces.out());
    // Faces that cannot be read are not faces that are all excluded: the body stays as it is.
    if (read != zilkmil::kResultOk) return read;
    for (int i = 0; i < faces.Count(); ++i)
      if (!H2Contains(ExcludedFaces, faces[i])) kept.Add(faces[i]);
  }
  if (kept.IsEmpty()) {
    DropBody = true;
    NoLeftoverFaces = true;
    return zilkmil::kResultOk;
  }

  int sheet = 0;
  const ZILKMILResult made =
      PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, kept.Count(), kept.begin(), &sheet);
  if (made != zilkmil::kResultOk || sheet == 0) {
    // One sheet per face then; a face that makes none is skipped.
    ZILKMILResult last = made;
    for (int i = 0; i < kept.Count(); ++i) {
      int single = 0;
      last = PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &kept[i], &single);
      if (last == zilkmil::kResultOk && single != 0) ResultBodies.Add(single);
    }
    return last;
  }

  const bool sew = H2LeftoverOption(Ps_OptionDoc::StitchSheetBodies, false);
  if (sew && BodyType == 2) {
    H2SewSheet(sheet, ResultBodies);
  } else {
    ResultBodies.Add(sheet);
  }
  return zilkmil::kResultOk;
}
