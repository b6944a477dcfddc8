// An edge without the curve it needs, in the stage-1 dispatch: the curve attached, or at a pole
// of its face's surface the edge collapsed into its second vertex.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {

namespace {

// The edge's vertices meet when they lie closer than this.
constexpr double kDbVerticesMeet = 1e-6;
// The first vertex sits at the pole when each coordinate is this close to it.
constexpr double kDbAtPole = 1e-5;

int ListedCount(ZILKMILResult (*query)(int, int*, int**), int entity, const char* name) {
  Ps_KernelArray<int> tags;
  if (Ps_GuardedKernelCall(name, __FILE__, __LINE__, query, entity, tags.count(), tags.out()) !=
      zilkmil::kResultOk)
    return -1;
  return tags.Count();
}

int OnlyFace(int edge) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out()) != zilkmil::kResultOk ||
      faces.Count() != 1)
    return 0;
  return faces[0];
}

}  // namespace

void MissingEdgeCurve(Ps_Healer& healer, const ZILKMILCheckError& fault) {
  const int edge = fault.entity;
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, edge, &entityClass);
  if (entityClass != zilkmil::kClassEdge) return;
  if (healer.AttachMissingCurve(edge) != 0) return;

  const int face = OnlyFace(edge);
  if (face == 0 || ListedCount(ZILKMILFaceGetEdges, face, "ZILKMILFaceGetEdges") < 2) return;
  ZILKMILPointDef pole;
  if (!Ps_Healer::FindSurfacePole(face, pole)) return;
  int ends[2] = {0, 0};
  if (!ps_healertopology::EdgeVertices(edge, ends) || ends[0] == 0 || ends[1] == 0) return;
  ZILKMILVector first;
  if (!ps_healertolerance::VertexPosition(ends[0], first)) return;
  if (!(ps_healertopology::VertexDistanceOrFar(ends[0], ends[1]) < kDbVerticesMeet)) return;
  if (!(std::fabs(first.x - pole.position.x) < kDbAtPole &&
        std::fabs(first.y - pole.position.y) < kDbAtPole &&
        std::fabs(first.z - pole.position.z) < kDbAtPole))
    return;
  // The first vertex goes with the edge; the second remains and takes the tolerance it needs.
  if (PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, edge, ends[0]) == zilkmil::kResultOk)
    // The next check of the healing loop judges the tolerance.
    static_cast<void>(healer.FixVertexTolerance(ends[1]));
}

}  // namespace ps_healerdispatch
