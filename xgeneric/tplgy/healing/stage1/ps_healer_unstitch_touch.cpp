// The stage-1 healer's split of a face along an iso-parameter line of its surface through the
// point where two of its vertices touch.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr int kUtSetBuckets = 17;

// Splits the face at the parameter in the direction (0: u, 1: v) and keeps the split only when
// it made a new face and neither the face nor a new face then shows a fault; otherwise the split
// is rolled back (when rollback is enabled). True when the split stands.
bool UtSplitAt(int face, double parameter, int direction) {
  bool kept = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    ZILKMILFaceSplitAtParamOpt options;
    Ps_KernelArray<int> edges;
    Ps_KernelArray<int> faces;
    const ZILKMILResult split =
        ZILKMILFaceSplitAtParam(face, parameter, direction, &options, edges.count(), edges.out(),
                                faces.count(), faces.out());
    bool fault = split != zilkmil::kResultOk || faces.Count() == 0;
    ZILKMILVector position;
    if (!fault) fault = Ps_Healer::FaceHasFault(face, position);
    for (int i = 0; i < faces.Count() && !fault; ++i)
      fault = Ps_Healer::FaceHasFault(faces[i], position);
    Ps_Rollback::GetErrorStatus() = fault;
    kept = !fault;
  });
  bracket.Close();
  return kept && !bracket.Failed();
}

}  // namespace

void Ps_Healer::SplitFaceAtVerticesTouch(int face, ZILKMILVector point) {
  ZILKHashList<int> edgesAtPoint(kUtSetBuckets);
  ZILKHashList<int> verticesAtPoint(kUtSetBuckets);
  {
    Ps_KernelArray<int> edges;
    if (ZILKMILFaceGetEdges(face, edges.count(), edges.out()) != zilkmil::kResultOk) return;
    for (int i = 0; i < edges.Count(); ++i) {
      int entity = 0;
      if (ZILKMILEdgeContainsVector(edges[i], point, &entity) != zilkmil::kResultOk || entity == 0)
        continue;
      int entityClass = zilkmil::kClassNone;
      if (ZILKMILEntityGetClass(entity, &entityClass) != zilkmil::kResultOk) continue;
      if (entityClass == zilkmil::kClassEdge) edgesAtPoint.Add(entity);
      if (entityClass == zilkmil::kClassVertex) verticesAtPoint.Add(entity);
    }
  }
  // Only where two distinct vertices of the face meet, inside none of its edges.
  if (verticesAtPoint.Count() != 2 || edgesAtPoint.Count() != 0) return;

  int surface = 0;
  if (ZILKMILFaceGetSurface(face, &surface) != zilkmil::kResultOk || surface == 0) return;
  ZILKMILUVPoint uv;
  if (ZILKMILInvertOnSurface(surface, point, &uv) != zilkmil::kResultOk) return;
  if (UtSplitAt(face, uv.u, 0)) return;
  UtSplitAt(face, uv.v, 1);
}
