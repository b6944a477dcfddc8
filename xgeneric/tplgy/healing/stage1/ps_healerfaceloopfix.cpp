// The repair of one face with bad loops: classification by its loops and the repair of each kind.
#include "tplgy/healing/stage1/ps_healerfaceloopfix.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The tolerance a face's edges get when one of its loops cannot be classified.
constexpr double kLoopEdgeTolerance = 1e-5;

}  // namespace

ZILKMILResult Ps_HealerFaceLoopFix::Classify() {
  Ps_KernelArray<int> loops;
  // Preset so that a query that writes nothing is told apart from a face without loops.
  *loops.count() = -1;
  ZILKMILResult last = PS_KERNEL_CALL(ZILKMILFaceGetLoops, Face, loops.count(), loops.out());
  const int count = *loops.count();
  if (count == 0) {
    Kind = kKindLoopless;
    return last;
  }
  Kind = kKindReattach;
  for (int i = 0; i < loops.Count(); ++i) {
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeUnclear;
    last = PS_KERNEL_CALL(ZILKMILLoopGetType, loops[i], &type);
    if (type == zilkmil::kLoopTypeError) {
      Kind = kKindUnclassified;
      break;
    }
  }
  return last;
}

ZILKMILResult Ps_HealerFaceLoopFix::Fix() {
  // A face whose loops cannot be read is treated as one with ordinary loops: the kind, not the
  // query's result, decides.
  Classify();
  switch (Kind) {
    case kKindReattach:
      return ReattachSurface();
    case kKindUnclassified:
      return SetEdgeTolerances();
    case kKindLoopless:
      Loopless = true;
      return zilkmil::kResultOk;
    default:
      return zilkmil::kResultFailure;
  }
}

ZILKMILResult Ps_HealerFaceLoopFix::ReattachSurface() {
  int surface = 0;
  ZILKMILLogical sense = 1;
  const ZILKMILResult read = PS_KERNEL_CALL(ZILKMILFaceGetOrientedSurface, Face, &surface, &sense);
  // Without the surface and its sense there is nothing to attach again: the face stays as it is.
  if (read != zilkmil::kResultOk) return read;

  ZILKMILResult result = zilkmil::kResultOk;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    result = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, Face);
    // The sense read is the sense to attach with: both mean the face's normal runs with its
    // surface's normal.
    if (result == zilkmil::kResultOk)
      result = PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &Face, &surface, &sense);
    // A refused attach would leave the face without a surface: the detach is undone too.
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  return result;
}

ZILKMILResult Ps_HealerFaceLoopFix::SetEdgeTolerances() {
  Ps_KernelArray<int> edges;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILFaceGetEdges, Face, edges.count(), edges.out());
  if (result != zilkmil::kResultOk) return result;
  for (int i = 0; i < edges.Count(); ++i) {
    Ps_KernelArray<int> changed;
    result = PS_KERNEL_CALL(ZILKMILEdgeSetTolerance, edges[i], kLoopEdgeTolerance, changed.count(),
                            changed.out());
    if (result != zilkmil::kResultOk) break;
  }
  return result;
}
