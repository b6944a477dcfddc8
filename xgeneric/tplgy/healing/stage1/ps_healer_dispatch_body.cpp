// The stage-1 dispatch of faults of the body, its edges and vertices.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_detail.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {

namespace {

// An inside-out body is turned the right way out once in a healing run: a second turn would
// only put it back.
void ReverseBodyAndCheck(Ps_Healer& healer, Ps_Healer::HealingLoop& loop) {
  if (loop.bodyReversed) return;
  if (PS_KERNEL_CALL(ZILKMILReverseBodyOrientation, healer.Body) == zilkmil::kResultOk)
    loop.bodyReversed = true;
}

}  // namespace

bool DispatchBodyFault(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                       int index) {
  const ZILKMILCheckError& fault = faults[index];
  switch (fault.code) {
    case zilkmil::kFaultBodyInsideOut:
      ReverseBodyAndCheck(healer, loop);
      break;
    case zilkmil::kFaultBadRegion:
    case zilkmil::kFaultBadRegionShells:
      return RepairLumps(healer, loop, fault.code);
    case zilkmil::kFaultVertexNotOnCurve:
      return VertexOffEdge(healer, loop, fault);
    case zilkmil::kFaultEdgeReversed:
      // The reversed copy goes on before the old curve goes: the edge is never without one.
      static_cast<void>(healer.ReverseEdgeCurve(fault.entity));
      break;
    case zilkmil::kFaultEdgeOffPCurves:
      // The next check of the healing loop judges the repair.
      static_cast<void>(healer.FixEdgeTolerance(fault.entity));
      break;
    case zilkmil::kFaultShortEdge:
      // The next check of the healing loop judges the repair.
      static_cast<void>(healer.FixDegenerateEdge(fault.entity));
      break;
    case zilkmil::kFaultSPCurveInvalid:
      DegenerateGeometry(healer, fault);
      break;
    case zilkmil::kFaultVertexNotOnSurface:
      VertexOffFace(healer, loop, fault);
      break;
    case zilkmil::kFaultEdgeNeedsCurve:
      MissingEdgeCurve(healer, fault);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace ps_healerdispatch
