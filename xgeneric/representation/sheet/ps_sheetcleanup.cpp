// The clean-up of a trimmed sheet after a repair.
#include "representation/sheet/ps_sheetcleanup.h"

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

void ResetEdgeTolerances(int sheet) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, sheet, edges.count(), edges.out()) != zilkmil::kResultOk)
    return;
  for (int i = 0; i < edges.Count(); ++i) {
    // An edge whose geometry keeps it tolerant says so in the status and stays as it was.
    int status = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeResetTolerance, edges[i], &status);
  }
}

void DeleteRedundantTopology(int sheet) {
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL(ZILKMILDeleteRedundantTplgy, sheet) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

// Takes the edge's curve off and attaches it again; a refused attachment goes back to the edge as
// it was (its curve on it). The kernel's result of the attachment.
ZILKMILResult ReattachCurve(int edge, int curve) {
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, edge);
    if (result == zilkmil::kResultOk)
      result = PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &edge, &curve);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  if (bracket.Failed() && result == zilkmil::kResultOk) result = zilkmil::kResultFailure;
  bracket.Close();
  return result;
}

}  // namespace

ZILKMILResult Ps_CleanUpSheet(int sheet) {
  ResetEdgeTolerances(sheet);
  DeleteRedundantTopology(sheet);

  const Ps_BodyCheckOptions options;
  Ps_KernelFaults faults;
  ZILKMILResult result =
      PS_KERNEL_CALL(ZILKMILCheckBody, sheet, options.Data(), faults.count(), faults.out());
  bool refused = result != zilkmil::kResultOk;
  for (int i = 0; i < faults.Count(); ++i) {
    if (faults[i].code != zilkmil::kFaultEdgeCurveMissing) continue;
    const int edge = faults[i].entity;
    int curve = 0;
    ZILKMILLogical sense = 1;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetOrientedCurve, edge, &curve, &sense) !=
            zilkmil::kResultOk ||
        curve == 0)
      break;
    const ZILKMILResult attached = ReattachCurve(edge, curve);
    // A refusal stays the answer: a later success must not hide it.
    if (!refused) result = attached;
    refused = refused || attached != zilkmil::kResultOk;
  }
  return result;
}
