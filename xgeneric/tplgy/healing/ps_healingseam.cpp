/*
 * Forwards each call to the healing classes behind the seam and keeps no state here: stitching
 * builds a new stitcher per call, the rest goes to static functions.
 */
#include "tplgy/healing/ps_healingseam.h"

#include "tplgy/healing/stage1/ps_stageonebodyhealer.h"

ZILPResult Ps_HealingSeam::StitchBodies(ZILKDynamicArray<Ps_BodyTag*>& bodies, bool requireTwo) {
  Ps_Stitcher stitcher;
  return stitcher.Stitch(bodies, requireTwo);
}

void Ps_HealingSeam::RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  Ps_PostProcessUtil::RemoveSliverSheets(bodies);
}

void Ps_HealingSeam::InstallBodyHealer() {
  Ps_StageOneBodyHealer::Install();
}

void Ps_HealingSeam::UninstallBodyHealer() {
  Ps_StageOneBodyHealer::Uninstall();
}
