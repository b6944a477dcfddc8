// The loop count of a face that the healers share.
#include "tplgy/tags/ps_countfaceloops.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

int CountFaceLoops(const int& face) {
  Ps_KernelArray<int> loops;
  // A refused query leaves no loops: nothing to count.
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
  if (loops.Count() <= 1) return loops.Count();
  int count = loops.Count();
  for (int i = 0; i < loops.Count(); ++i) {
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeUnclear;
    if (PS_KERNEL_CALL(ZILKMILLoopGetType, loops[i], &type) == zilkmil::kResultOk &&
        type == zilkmil::kLoopTypeError)
      --count;
  }
  return count;
}
