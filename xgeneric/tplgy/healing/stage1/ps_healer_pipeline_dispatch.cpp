// The dispatch of one fault of the stage-1 fault loop to the repair of its fault code.
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_detail.h"
#include "zilkmil/zilkmil_codes.h"

bool Ps_Healer::DispatchFault(HealingLoop& loop, const Ps_FaultList& faults, int index) {
  // A repair that deleted Body has recorded its pieces: nothing is left to dispatch to.
  if (loop.bodyDeleted) return false;
  bool goOn = true;
  switch (faults[index].code) {
    case zilkmil::kFaultBodyInsideOut:
    case zilkmil::kFaultBadRegion:
    case zilkmil::kFaultBadRegionShells:
    case zilkmil::kFaultVertexNotOnCurve:
    case zilkmil::kFaultEdgeReversed:
    case zilkmil::kFaultEdgeOffPCurves:
    case zilkmil::kFaultShortEdge:
    case zilkmil::kFaultSPCurveInvalid:
    case zilkmil::kFaultVertexNotOnSurface:
    case zilkmil::kFaultEdgeNeedsCurve:
      goOn = ps_healerdispatch::DispatchBodyFault(*this, loop, faults, index);
      break;
    case zilkmil::kFaultEdgeNotOnSurface:
    case zilkmil::kFaultLoopVertexTwice:
    case zilkmil::kFaultPointOnFace:
    case zilkmil::kFaultBadLoops:
    case zilkmil::kFaultFaceSelfIntersects:
    case zilkmil::kFaultGeomSelfIntersects:
    case zilkmil::kFaultGeomDegenerate:
    case zilkmil::kFaultNotG1:
      goOn = ps_healerdispatch::DispatchFaceFault(*this, loop, faults, index);
      break;
    default:
      break;
  }
  return goOn && !loop.bodyDeleted;
}
