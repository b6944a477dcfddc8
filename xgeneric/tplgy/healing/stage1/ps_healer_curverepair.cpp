// The healer's repairs of an edge's curve: a curve found for an edge that has none, a curve
// replaced by the intersection of the edge's faces, and a curve reversed.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

int Ps_Healer::AttachMissingCurve(int edge) {
  int vertices[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, vertices);

  // Vertices that coincide need no curve between them: the edge goes.
  double gap = 0.0;
  if (ps_healercurve::VertexGap(vertices[0], vertices[1], gap) &&
      gap < ps_healercurve::kCoincident) {
    return PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, edge, vertices[0]) == zilkmil::kResultOk
               ? 1
               : 0;
  }

  // An edge made accurate may need no curve of its own any more. A reset the kernel refuses
  // (157) or one that finds the geometry apart is undone and the repair goes on.
  ZILKMILResult reset = zilkmil::kResultOk;
  int outcome = 0;
  bool enoughFaces = true;
  {
    Ps_RollbackBracket step;
    step.RunLocked([&] {
      Ps_KernelArray<int> faces;
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());
      if (faces.Count() < 2) {
        enoughFaces = false;
        return;
      }
      int surfaces[2] = {0, 0};
      for (int i = 0; i < 2; ++i)
        PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, faces[i], &surfaces[i]);
      if (surfaces[0] == 0 || surfaces[1] == 0) return;
      reset = PS_KERNEL_CALL(ZILKMILEdgeResetTolerance, edge, &outcome);
      if (reset == zilkmil::kResultFailure || outcome == ps_healercurve::kResetGeometryApart) {
        Ps_Rollback::GetErrorStatus() = true;
        reset = zilkmil::kResultOk;
        outcome = 0;
      }
    });
    step.Close();
    if (step.Failed()) {
      reset = zilkmil::kResultOk;
      outcome = 0;
    }
  }
  if (!enoughFaces || reset != zilkmil::kResultOk || outcome != 0) return 0;

  // A check that cannot be made tells nothing: the edge is not taken for repaired then.
  Ps_KernelFaults faults;
  if (PS_KERNEL_CALL(ZILKMILEdgeCheck, edge, Ps_EdgeCheckOptions().Data(), faults.count(),
                     faults.out()) != zilkmil::kResultOk)
    return 0;
  if (!faults.Has(zilkmil::kFaultEdgeNeedsCurve)) return 1;
  faults.Release();

  const int curve = ps_healercurve::ChooseIntersectionCurve(edge);
  if (curve == 0) return 0;
  return ps_healercurve::PutCurveOnEdge(edge, curve, false, false) == zilkmil::kResultOk ? 1 : 0;
}

int Ps_Healer::ReplaceEdgeCurve(int edge) {
  const int curve = ps_healercurve::ChooseIntersectionCurve(edge);
  if (curve == 0) return 0;
  return ps_healercurve::PutCurveOnEdge(edge, curve, true, true) == zilkmil::kResultOk ? 1 : 0;
}

ZILKMILResult Ps_Healer::ReverseEdgeCurve(int edge) {
  int curve = 0;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve);
  if (result != zilkmil::kResultOk) return result;
  if (curve == 0) return zilkmil::kResultFailure;
  int reversed = 0;
  result = PS_KERNEL_CALL(ZILKMILReverseCurve, curve, &reversed);
  if (result != zilkmil::kResultOk) return result;
  // The old curve stays on the edge until the reversed copy has taken its place; it goes only
  // then, and the copy goes instead when the attach is refused.
  return ps_healercurve::PutCurveOnEdge(edge, reversed, true, false);
}
