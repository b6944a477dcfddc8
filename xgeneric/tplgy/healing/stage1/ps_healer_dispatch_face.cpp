// The stage-1 dispatch of faults of the faces and their geometry.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_wholebodypasses.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {
namespace {

// The loop repair's answer for a lone winding loop it leaves to the pipeline.
constexpr ZILKMILResult kDfLoopLeftToPipeline = 156;

// Code 19: a face whose loop passes one vertex twice. A solid loses its redundant topology first
// (when the clean-up option is registered and on); a one-face sheet that can be rebuilt loop by
// loop is replaced by its pieces and the loop ends.
bool LoopThroughVertexTwice(Ps_Healer& healer, Ps_Healer::HealingLoop& loop,
                            const ZILKMILCheckError& fault) {
  if (healer.BodyType == zilkmil::kBodyTypeSolid &&
      Ps_OptionIsOn(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel))
    Ps_DeleteRedundantTopology(healer.Body);
  if (!healer.RebuildFaceLoopByLoop(fault.entity)) return true;
  loop.pass = 4;
  loop.fullCheckDone = true;
  return false;
}

// Code 21: a face whose loops the repair cannot put right is taken out of the body.
bool BadLoops(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const ZILKMILCheckError& fault) {
  const ZILKMILResult result = healer.RepairFaceLoops(fault.entity);
  if ((result == kDfLoopLeftToPipeline || result == zilkmil::kResultFailure) &&
      !loop.facesTakenOut.Contains(fault.entity))
    loop.facesTakenOut.Add(fault.entity);
  return true;
}

// Code 26: a surface crossing itself has every face on it repaired; a curve crossing itself is
// repaired at the crossing.
bool SelfIntersectingGeometry(Ps_Healer& healer, const ZILKMILCheckError& fault) {
  if (!Ps_IsSurface(fault.entity)) {
    healer.FixCurveAtPoint(fault.entity, fault.position);
    return true;
  }
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetOwningFaces, fault.entity, faces.count(), faces.out());
  for (int i = 0; i < faces.Count(); ++i) {
    int face = faces[i];
    // What the face repair answers shows in the next check.
    static_cast<void>(healer.FaceRepair(face));
  }
  return true;
}

// A degenerate curve taken off every edge that uses it, so that each edge gets a curve of its own
// again (the missing-curve repair). All edges or none: a refused detach puts the others back.
// The curve, then free, goes; the kernel keeps it while anything still uses it.
void DetachDegenerateCurve(int curve) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILGetCurveEdges, curve, edges.count(), edges.out()) !=
          zilkmil::kResultOk ||
      edges.Count() == 0)
    return;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    for (int i = 0; i < edges.Count(); ++i) {
      if (PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, edges[i]) != zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
    }
  });
  const bool detached = !bracket.Failed();
  bracket.Close();
  if (detached) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
}

// Code 27: degenerate geometry. The pipeline's pass over a sheet's surfaces is not wanted after
// this one.
bool RepairDegenerateFaceGeometry(Ps_Healer& healer, Ps_Healer::HealingLoop& loop,
                                  const ZILKMILCheckError& fault) {
  loop.sheetSurfacePassDone = true;
  if (Ps_IsSurface(fault.entity))
    healer.FixDegenerateSurface(fault.entity);
  else
    DetachDegenerateCurve(fault.entity);
  return true;
}

// Code 31: a tangent break. A face is repaired; when that was the pass's only fault and the
// repair stood, the pass does not count. An edge's body is split at its breaks unless the G1
// remake already failed on it.
bool TangentBreak(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                  int index) {
  const int entity = faults[index].entity;
  switch (Ps_ClassOf(entity)) {
    case zilkmil::kClassFace: {
      int face = entity;
      if (healer.FaceRepair(face) == zilkmil::kResultOk && faults.Count() == 1) --loop.pass;
      break;
    }
    case zilkmil::kClassEdge:
      if (!loop.unfixedG1) healer.SplitEdgeBodyAtG1Discontinuity(entity);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

bool DispatchFaceFault(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                       int index) {
  if (index < 0 || index >= faults.Count()) return true;
  const ZILKMILCheckError& fault = faults[index];
  switch (fault.code) {
    case zilkmil::kFaultEdgeNotOnSurface:
      return EdgeOffFace(healer, loop, fault);
    case zilkmil::kFaultLoopVertexTwice:
      return LoopThroughVertexTwice(healer, loop, fault);
    case zilkmil::kFaultPointOnFace:
      return ImprintPoint(healer, fault);
    case zilkmil::kFaultBadLoops:
      return BadLoops(healer, loop, fault);
    case zilkmil::kFaultFaceSelfIntersects:
      return SmallOrSlitFace(healer, loop, faults, index);
    case zilkmil::kFaultGeomSelfIntersects:
      return SelfIntersectingGeometry(healer, fault);
    case zilkmil::kFaultGeomDegenerate:
      return RepairDegenerateFaceGeometry(healer, loop, fault);
    case zilkmil::kFaultNotG1:
      return TangentBreak(healer, loop, faults, index);
    default:
      return true;
  }
}

}  // namespace ps_healerdispatch
