// The stage-1 healer's face-face inconsistency: a body whose faces cross one another taken apart
// into sheet bodies, alone or as the healer's result bodies.
#include "tplgy/healing/shared/ps_healer_unstitch_core.h"
#include "tplgy/healing/stage1/ps_healer.h"

ZILKDynamicArray<Ps_BodyTag*> Ps_Healer::UnstitchInconsistentFaces(int body, bool reinstance) {
  return Ps_UnstitchInconsistentFaces(body, reinstance);
}

void Ps_Healer::SplitInconsistentBodies() {
  ResultBodies = Ps_EveryBodyUnstitcher().SplitBodies(Body, ResultBodies);
}
