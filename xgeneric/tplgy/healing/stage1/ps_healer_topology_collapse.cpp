// The healer's collapse of a short edge where a face's boundary meets itself at a point: the
// point runs through one edge's inside and sits at the vertex of two others, or at a vertex
// between a long and a short edge.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A face with fewer edges has no short edge to spare.
constexpr int kFewestEdges = 4;
// The longest connecting edge collapsed where the point runs through an edge.
constexpr double kLongestConnecting = 0.001;
// The longest edge that counts as short at a two-edge vertex.
constexpr double kShortAtVertex = 1e-4;
// The containment map's start: 17 buckets (it grows at a load of 0.75).
constexpr int kContainmentBuckets = 17;

// What the point's containment in the face's edges found: the edge through whose inside it runs
// and the one vertex it sits at, read in the map's bucket order.
struct Hits {
  int edgeHits = 0;
  int throughEdge = 0;
  int vertexHits = 0;
  int vertex = 0;
  bool severalVertices = false;
  int others[2] = {0, 0};
  int otherCount = 0;
};

Hits ReadHits(ZILKHashMap<int, int>& containment) {
  Hits hits;
  containment.ResetCursor();
  int edge = 0, entity = 0;
  while (containment.GetNext(edge, entity)) {
    int entityClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, entity, &entityClass);
    if (entityClass == zilkmil::kClassEdge) {
      ++hits.edgeHits;
      hits.throughEdge = edge;
      continue;
    }
    if (hits.otherCount < 2) hits.others[hits.otherCount++] = edge;
    if (entityClass != zilkmil::kClassVertex) continue;
    ++hits.vertexHits;
    if (hits.vertex == 0)
      hits.vertex = entity;
    else if (hits.vertex != entity)
      hits.severalVertices = true;
  }
  return hits;
}

// The vertex where e1 meets e2: e1's first vertex when it is one of e2's, else its second.
int MeetingVertex(int e1, int e2) {
  int first[2], second[2];
  if (!ps_healertopology::EdgeVertices(e1, first) || !ps_healertopology::EdgeVertices(e2, second))
    return 0;
  for (const int vertex : first)
    if (vertex != 0 && (vertex == second[0] || vertex == second[1])) return vertex;
  return 0;
}

// The point runs through E0's inside and sits at the vertex V of two edges: the one of them that
// joins E0 (at W) goes, W into V, and V takes W's distance as its tolerance.
bool CollapseConnectingEdge(int face, const Hits& hits) {
  if (hits.edgeHits != 1 || hits.vertexHits != 2 || hits.severalVertices || hits.otherCount != 2)
    return false;
  const int through = hits.throughEdge;
  const int v = hits.vertex;
  if (MeetingVertex(hits.others[0], hits.others[1]) != v) return false;
  int connecting = hits.others[0];
  int w = Ps_Healer::GetCommonVertex(connecting, through);
  if (w == 0) {
    connecting = hits.others[1];
    w = Ps_Healer::GetCommonVertex(connecting, through);
  }
  if (w == 0) return false;
  const double d = ps_healertopology::ReportedDistance(v, w);
  double length = 0.0;
  if (ps_healertopology::EdgeLength(connecting, length) && length > kLongestConnecting)
    return false;

  Ps_RollbackBracket step;
  step.Run([&] {
    if (PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, connecting, w) != zilkmil::kResultOk ||
        PS_KERNEL_CALL(ZILKMILVertexSetTolerance, v, d) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (step.Failed()) return false;
  // A face still faulty keeps the collapse: the pipeline goes on from the smaller fault.
  ZILKMILVector position;
  return !Ps_Healer::FaceHasFault(face, position);
}

// The point sits at a vertex V between two edges, one of them short: the short edge goes, V into
// its other end, which takes the edge's length as its tolerance. Kept only when the face then
// checks clean; the collapse never counts as the repair of the fault.
void CollapseShortEdgeAtVertex(int face, const Hits& hits) {
  if (hits.edgeHits != 0 || hits.vertexHits != 2 || hits.severalVertices) return;
  const int v = hits.vertex;
  ps_healertolerance::OrientedEdges edges;
  if (edges.Read(v) != zilkmil::kResultOk || edges.Count() != 2) return;
  int shortEdges = 0;
  int shortEdge = 0;
  for (int i = 0; i < 2; ++i) {
    double length = 0.0;
    if (!ps_healertopology::EdgeLength(edges.Edge(i), length) || !(length > kShortAtVertex)) {
      ++shortEdges;
      shortEdge = edges.Edge(i);
    }
  }
  if (shortEdges != 1) return;
  int ends[2];
  if (!ps_healertopology::EdgeVertices(shortEdge, ends)) return;
  const int remaining = ends[0] == v ? ends[1] : ends[0];
  const double d = ps_healertopology::ReportedDistance(ends[0], ends[1]);

  Ps_RollbackBracket step;
  step.Run([&] {
    bool failed =
        PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, shortEdge, v) != zilkmil::kResultOk ||
        PS_KERNEL_CALL(ZILKMILVertexSetTolerance, remaining, d) != zilkmil::kResultOk;
    // The face check runs in a bracket of its own, which clears the status: it is set after.
    ZILKMILVector position;
    if (!failed) failed = Ps_Healer::FaceHasFault(face, position);
    if (failed) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
}

}  // namespace

bool Ps_Healer::CollapseShortEdgeAtPoint(int face, const ZILKMILVector& point, bool enable) {
  int faceClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, face, &faceClass) != zilkmil::kResultOk ||
      faceClass != zilkmil::kClassFace || !enable)
    return false;
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, edges.count(), edges.out()) != zilkmil::kResultOk ||
      edges.Count() < kFewestEdges)
    return false;

  ZILKHashMap<int, int> containment(kContainmentBuckets);
  for (int i = 0; i < edges.Count(); ++i) {
    int entity = 0;
    if (PS_KERNEL_CALL(ZILKMILEdgeContainsVector, edges[i], point, &entity) == zilkmil::kResultOk &&
        entity != 0)
      containment.Add(edges[i], entity);
  }
  if (containment.Count() == 3) return CollapseConnectingEdge(face, ReadHits(containment));
  if (containment.Count() == 2) CollapseShortEdgeAtVertex(face, ReadHits(containment));
  return false;
}
