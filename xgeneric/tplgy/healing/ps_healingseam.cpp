#include "tplgy/healing/ps_healingseam.h"

#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"

ZILPResult Ps_HealingSeam::StitchBodies(ZILKDynamicArray<Ps_BodyTag*>& bodies, bool requireTwo) {
  Ps_Stitcher stitcher;
  return stitcher.Stitch(bodies, requireTwo);
}

void Ps_HealingSeam::RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  Ps_PostProcessUtil::RemoveSliverSheets(bodies);
}
