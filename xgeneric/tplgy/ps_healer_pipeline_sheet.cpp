// The end of a stage-1 healing run that took faces out of its body: the faces kept become a sheet
// body, sewn when asked for, that replaces the body.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/ps_healer.h"
#include "tplgy/ps_optionoverride.h"
#include "tplgy/ps_optionvalue.h"
#include "tplgy/ps_stitcher.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

bool PipeListed(const ZILKDynamicArray<int>& list, int value) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == value) return true;
  return false;
}

bool PipeIsLive(int entity) {
  ZILKMILLogical live = 0;
  return PS_KERNEL_CALL(ZILKMILIsEntity, entity, &live) == zilkmil::kResultOk && live != 0;
}

// Sews the sheet alone and adds what replaces the body to the results: the sewn body when the
// sewing gives exactly one, else the unsewn sheet. A sewing that failed and took the sheet with
// it leaves the bodies it kept instead, so that the results name only live bodies.
void PipeSewSheet(int sheet, ZILKDynamicArray<int>& results) {
  // Sliver removal must not take the sheet out of its own list.
  const Ps_OptionOverride noSliverRemoval(Ps_OptionDoc::RemoveSliverSheets, false);
  Ps_Stitcher stitcher;
  Ps_Stitcher::BodyList bodies;
  bodies.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
  const ZILPResult sewn = stitcher.Stitch(bodies, false);
  if (sewn.IsSuccess() && bodies.Count() == 1) {
    results.Add(Ps_TagValue(bodies[0]));
  } else if (PipeIsLive(sheet)) {
    results.Add(sheet);
  } else {
    for (int i = 0; i < bodies.Count(); ++i) results.Add(Ps_TagValue(bodies[i]));
  }
}

}  // namespace

void Ps_Healer::MakeSheetOfKeptFaces(const ZILKDynamicArray<int>& facesTakenOut) {
  if (facesTakenOut.IsEmpty()) return;
  ZILKDynamicArray<int> kept;
  {
    Ps_KernelArray<int> faces;
    // Faces that cannot be read are not faces that were all taken out: nothing is made.
    if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, Body, faces.count(), faces.out()) != zilkmil::kResultOk)
      return;
    for (int i = 0; i < faces.Count(); ++i)
      if (!PipeListed(facesTakenOut, faces[i])) kept.Add(faces[i]);
  }
  if (kept.IsEmpty()) {
    // A sheet of no faces is no body.
    NoFacesLeft = true;
    return;
  }

  int sheet = 0;
  const ZILKMILResult made =
      PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, kept.Count(), kept.begin(), &sheet);
  if (made != zilkmil::kResultOk || sheet == 0) {
    // One sheet a face then; a face that makes none is left out.
    for (int i = 0; i < kept.Count(); ++i) {
      int single = 0;
      if (PS_KERNEL_CALL(ZILKMILFaceMakeSheetBody, 1, &kept[i], &single) == zilkmil::kResultOk &&
          single != 0)
        ResultBodies.Add(single);
    }
    return;
  }
  if (BodyType == zilkmil::kBodyTypeSolid && Ps_OptionIsOn(Ps_OptionDoc::StitchSheetBodies)) {
    PipeSewSheet(sheet, ResultBodies);
  } else {
    ResultBodies.Add(sheet);
  }
}
