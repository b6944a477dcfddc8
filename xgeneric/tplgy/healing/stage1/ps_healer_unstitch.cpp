// The stage-1 healer's face-face inconsistency: a body whose faces cross one another taken apart
// into sheet bodies, alone or as the healer's result bodies.
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_unstitch_core.h"

namespace {

// Every body is examined, and a sheet of remaining faces that was taken apart goes.
Ps_FaceUnstitcher StageOneUnstitcher() {
  Ps_UnstitchPolicy policy;
  policy.mayUnstitch = nullptr;
  policy.deleteSplitRemainder = true;
  return Ps_FaceUnstitcher(policy);
}

}  // namespace

ZILKDynamicArray<Ps_BodyTag*> Ps_Healer::UnstitchInconsistentFaces(int body, bool reinstance) {
  const ZILKDynamicArray<int> pieces = StageOneUnstitcher().Unstitch(body, reinstance);
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  for (int i = 0; i < pieces.Count(); ++i) bodies.Add(Ps_TagPointer<Ps_BodyTag>(pieces[i]));
  return bodies;
}

void Ps_Healer::SplitInconsistentBodies() {
  ResultBodies = StageOneUnstitcher().SplitBodies(Body, ResultBodies);
}
