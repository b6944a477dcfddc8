// The stage-2 healer's face-face inconsistency: a body whose faces cross one another taken apart
// into sheet bodies, alone or, under deep healing, as the healer's result bodies, and the result
// placed wherever the healer's body was placed.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/shared/ps_healer_unstitch_core.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

bool DeepHealingOn() {
  return Ps_OptionIsOn(Ps_OptionDoc::DeepHealing);
}

// Bodies are taken apart only under deep healing; a sheet of remaining faces that was taken
// apart goes; result bodies stand in the body's place only where every instance can follow.
Ps_FaceUnstitcher Unstitcher() {
  Ps_UnstitchPolicy policy;
  policy.mayUnstitch = &DeepHealingOn;
  policy.deleteSplitRemainder = true;
  policy.undoSplitsWhenUnplaced = true;
  return Ps_FaceUnstitcher(policy);
}

// True when the body lives and no instance places it (a failed query counts as placed).
bool Unplaced(int body) {
  ZILKMILLogical live = 0;
  if (body == 0 || ZILKMILIsEntity(body, &live) != zilkmil::kResultOk || live == 0) return false;
  Ps_KernelArray<int> instances;
  return ZILKMILPartGetReferringInstances(body, instances.count(), instances.out()) ==
             zilkmil::kResultOk &&
         instances.Count() == 0;
}

}  // namespace

ZILKDynamicArray<Ps_BodyTag*> Ps_Healer2::UnstitchInconsistentFaces(int body, bool reinstance) {
  const ZILKDynamicArray<int> pieces = Unstitcher().Unstitch(body, reinstance);
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  for (int i = 0; i < pieces.Count(); ++i) bodies.Add(Ps_TagPointer<Ps_BodyTag>(pieces[i]));
  return bodies;
}

void Ps_Healer2::SplitInconsistentBodies() {
  bool placed = true;
  ZILKDynamicArray<int> replaced = Unstitcher().SplitBodies(Body, ResultBodies, &placed);
  if (placed) {
    ResultBodies = replaced;
    return;
  }
  // Body's instances still place Body: a list handed out now would have Body deleted under them.
  // What the healer made for Body's place goes with it, Body itself and anything placed kept.
  for (int i = 0; i < replaced.Count(); ++i) {
    const int result = replaced[i];
    if (result != Body && Unplaced(result)) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &result);
  }
  ResultBodies.Clear();
}
