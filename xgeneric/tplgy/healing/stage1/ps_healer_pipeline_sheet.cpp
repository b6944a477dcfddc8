// The end of a stage-1 healing run that took faces out of its body: the faces kept become a sheet
// body, sewn when asked for, that replaces the body.
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stitcher/ps_keptfacesheets.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_codes.h"

void Ps_Healer::MakeSheetOfKeptFaces(const ZILKDynamicArray<int>& facesTakenOut) {
  if (facesTakenOut.IsEmpty()) return;
  ZILKDynamicArray<int> kept;
  // Faces that cannot be read are not faces that were all taken out: nothing is made.
  if (Ps_KeptFaces(Body, facesTakenOut, kept) != zilkmil::kResultOk) return;
  if (kept.IsEmpty()) {
    // A sheet of no faces is no body.
    NoFacesLeft = true;
    return;
  }

  const bool sew =
      BodyType == zilkmil::kBodyTypeSolid && Ps_OptionIsOn(Ps_OptionDoc::StitchSheetBodies);
  Ps_MakeKeptFaceSheets(kept, sew, ResultBodies);
}
