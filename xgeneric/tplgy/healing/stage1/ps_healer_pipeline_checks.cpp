// The checks of the stage-1 healing pipeline, each under a rollback milestone, and the scan of a
// check's faults that chooses the whole-body passes.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerpipeline {

namespace {

// Gives every edge of the face the tolerance 1e-6; what each call changed with it is released.
void SetEdgeTolerancesOfFace(int face) {
  Ps_KernelArray<int> edges;
  // When the edges cannot be read, the face keeps the tolerances it has.
  if (PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, edges.count(), edges.out()) != zilkmil::kResultOk)
    return;
  for (int i = 0; i < edges.Count(); ++i) {
    Ps_KernelArray<int> changed;
    // The answer is dropped, so an edge that refuses the tolerance does not keep the remaining
    // edges from getting it.
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeSetTolerance, edges[i], 1e-6, changed.count(), changed.out());
  }
}

}  // namespace

Ps_BodyCheckOptions StandardCheck() {
  return Ps_HealerBodyCheck().WithCorruption();
}

// Geometry stays switched on here, so faults can turn up that the standard check leaves out; the
// fault loop turns to it when that check finds nothing or a pass stalls.
Ps_BodyCheckOptions AllSwitchCheck() {
  return Ps_BodyCheckOptions().Limit(1000).WithCorruption();
}

ZILKMILResult CheckBody(int body, const Ps_BodyCheckOptions& options, Ps_KernelFaults& faults) {
  // Stands as the answer when the call below is left before it assigns one.
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    result = PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out());
  });
  bracket.Close();
  return result;
}

ZILKMILResult CheckFace(int face, const Ps_FaceCheckOptions& options, Ps_KernelFaults& faults) {
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    result = PS_KERNEL_CALL(ZILKMILFaceCheck, face, options.Data(), faults.count(), faults.out());
  });
  bracket.Close();
  return result;
}

ZILKMILResult StandardCheckOf(int body, Ps_KernelFaults& faults) {
  const ZILKMILResult result = CheckBody(body, StandardCheck(), faults);
  // Success here means only that the check ran to its end: the body may still have faults, so
  // callers must look at the list as well as the answer.
  if (result != zilkmil::kResultCheckIncomplete) return result;

  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, faces.count(), faces.out()) != zilkmil::kResultOk)
    return result;
  for (int i = 0; i < faces.Count(); ++i) {
    Ps_KernelFaults faceFaults;
    const Ps_FaceCheckOptions options = Ps_FaceCheckOptions().Limit(1000);
    // Only the answer counts; the face's faults are dropped. No milestone is set around this call,
    // unlike in CheckFace.
    const ZILKMILResult faceResult = PS_KERNEL_CALL(ZILKMILFaceCheck, faces[i], options.Data(),
                                                    faceFaults.count(), faceFaults.out());
    if (faceResult == zilkmil::kResultCheckIncomplete) SetEdgeTolerancesOfFace(faces[i]);
  }
  // Runs once more even if no face was changed, and only once: a second incomplete answer goes to
  // the caller, and the fault loop then ends as failed.
  return CheckBody(body, StandardCheck(), faults);
}

void ScanFaults(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_KernelFaults& faults,
                FaultScan& scan) {
  for (int i = 0; i < faults.Count(); ++i) {
    // All three must be set. Until then later tangent breaks still have to reach the remake below,
    // even when the tolerance pass is already certain.
    if (scan.needsTolerancePass && scan.shortEdgeOrLoop && loop.unfixedG1) return;
    switch (faults[i].code) {
      case zilkmil::kFaultNotExamined:
      case zilkmil::kFaultVertexNotOnCurve:
      case zilkmil::kFaultVertexNotOnSurface:
      case zilkmil::kFaultEdgeNotOnSurface:
        scan.needsTolerancePass = true;
        break;
      case zilkmil::kFaultShortEdge:
      case zilkmil::kFaultLoopVertexTwice:
        scan.shortEdgeOrLoop = true;
        break;
      case zilkmil::kFaultNotG1:
        if (loop.makeG1) {
          // Set whether or not the remake succeeds; the stall handling tries its own G1 remake of
          // a one-face body only after this.
          loop.g1Tried = true;
          // One failure is enough, and a later success does not clear it: with three breaks of
          // which the second fails, the mark stays set.
          if (!healer.RemakeFaceSurfaceG1(faults[i].entity, false)) loop.unfixedG1 = true;
        } else {
          loop.unfixedG1 = true;
        }
        break;
      default:
        break;
    }
  }
}

std::vector<int> FaultEntities(const Ps_KernelFaults& faults, int code) {
  std::vector<int> entities;
  // Faults of the code on entities 12, 15 and 12 give 12, 15; no match gives an empty list.
  for (int i = 0; i < faults.Count(); ++i)
    if (faults[i].code == code &&
        std::find(entities.begin(), entities.end(), faults[i].entity) == entities.end())
      entities.push_back(faults[i].entity);
  return entities;
}

}  // namespace ps_healerpipeline
