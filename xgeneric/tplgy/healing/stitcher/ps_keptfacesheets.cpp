// The sheets of the faces a healer kept.
#include "tplgy/healing/stitcher/ps_keptfacesheets.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "tplgy/tags/ps_optionoverride.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Turns the faces a healer kept into sheet bodies and appends their tags to a result list.
// Ps_KeptFaces filters a body's faces against the removed ones, and Ps_MakeKeptFaceSheets takes
// such a list, tries one sheet for the whole set and falls back to a sheet per face. A combined
// sheet can pass through KeptSewSheet, which sews it as a list of one and chooses the tags to
// report.
bool KeptListed(const ZILKDynamicArray<int>& list, int value) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == value) return true;
  return false;
}

void KeptSewSheet(int sheet, ZILKDynamicArray<int>& results) {
  // Sliver removal must not take the sheet out of its own list.
  const Ps_OptionOverride noSliverRemoval(Ps_OptionDoc::RemoveSliverSheets, false);
  Ps_Stitcher stitcher;
  Ps_Stitcher::BodyList bodies;
  bodies.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
  // requireTwo is false because the list holds one body; with true, Stitch would return success
  // without sewing anything.
  const ZILPResult sewn = stitcher.Stitch(bodies, false);
  if (sewn.IsSuccess() && bodies.Count() == 1) {
    results.Add(Ps_TagValue(bodies[0]));
  } else if (Ps_IsAlive(sheet)) {
    results.Add(sheet);
  } else {
    // The sheet's tag died in the sewing, so the rewritten list is what still names the bodies.
    for (int i = 0; i < bodies.Count(); ++i) results.Add(Ps_TagValue(bodies[i]));
  }
}

}  // namespace

ZILKMILResult Ps_KeptFaces(int body, const ZILKDynamicArray<int>& takenOut,
                           ZILKDynamicArray<int>& kept) {
  Ps_KernelArray<int> faces;
  const ZILKMILResult read = PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
  if (read != zilkmil::kResultOk) return read;
  // Appends without clearing: with faces 5, 6, 7 and 6 taken out, 5 and 7 join whatever `kept`
  // already held.
  for (int i = 0; i < faces.Count(); ++i)
    if (!KeptListed(takenOut, faces[i])) kept.Add(faces[i]);
  return zilkmil::kResultOk;
}

void Ps_MakeKeptFaceSheets(const ZILKDynamicArray<int>& kept, bool sew,
                           ZILKDynamicArray<int>& results, ZILKMILResult* lastCall) {
  int sheet = 0;
  const ZILKMILResult made =
      PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, kept.Count(), kept.begin(), &sheet);
  // An ok answer with a zero tag also counts as no sheet.
  if (made != zilkmil::kResultOk || sheet == 0) {
    // One sheet a face then; a face that makes none is left out.
    ZILKMILResult last = made;
    for (int i = 0; i < kept.Count(); ++i) {
      int single = 0;
      last = PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &kept[i], &single);
      if (last == zilkmil::kResultOk && single != 0) results.Add(single);
    }
    if (lastCall != nullptr) *lastCall = last;
    return;
  }
  if (sew) {
    KeptSewSheet(sheet, results);
  } else {
    results.Add(sheet);
  }
  if (lastCall != nullptr) *lastCall = zilkmil::kResultOk;
}
