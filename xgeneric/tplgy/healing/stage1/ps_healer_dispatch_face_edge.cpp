// The stage-1 dispatch of an edge that leaves its face (fault 18).
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {
namespace {

// The last resort for an edge no tolerance can bring onto its face: on a one-face body whose face
// has four edges and a B-spline surface collapsed to a pole, an edge leaving the surface is left
// out and the face rebuilt from the other three through the pole. True when the new sheet took
// the body's place.
bool RebuildWithoutEdge(Ps_Healer& healer, int edge) {
  const std::vector<int> faces = Ps_EdgeFaces(edge);
  if (faces.size() != 1) return false;
  const int face = faces[0];
  if (Ps_BodyFaces(healer.Body).size() != 1) return false;
  ZILKMILPointDef pole;
  if (!Ps_Healer::FindSurfacePole(face, pole)) return false;
  if (PS_KERNEL_LIST(ZILKMILFaceGetEdges, face).size() != 4) return false;
  if (!Ps_Healer::IsEdgeLeavingSurface(face, edge)) return false;
  int sheet = 0;
  if (!Ps_Healer::RebuildFaceWithoutEdge(face, edge, sheet, pole) || sheet == 0) return false;
  healer.AdoptPiece(sheet, face);
  healer.ReplacementBody = sheet;
  return true;
}

}  // namespace

bool EdgeOffFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const ZILKMILCheckError& fault) {
  const int edge = fault.entity_2;
  for (const int face : Ps_EdgeFaces(edge))
    if (Ps_Healer::IsFaceFaulty(face)) {
      // Whatever the loop repair answers, the edge repair below comes next.
      static_cast<void>(healer.RepairFaceLoops(face));
    }
  if (Ps_EdgeFaces(edge).empty()) return true;
  if (healer.EdgeRepair(edge, true) != zilkmil::kResultToleranceTooLarge) return true;
  if (healer.RemoveSmallEdge(edge)) {
    // The edge took its short neighbour in; its repair shows in the next check.
    static_cast<void>(healer.EdgeRepair(edge, true));
    return true;
  }
  if (!RebuildWithoutEdge(healer, edge)) return true;
  loop.fullCheckDone = true;
  loop.pass = 5;
  return false;
}

}  // namespace ps_healerdispatch
