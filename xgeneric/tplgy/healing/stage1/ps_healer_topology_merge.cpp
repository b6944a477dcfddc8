// The healer's short-edge merges: the short edges around a vertex, a short neighbour of an edge
// or the short edge itself collapsed into a vertex, and the tolerance pass over a whole body.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// An edge shorter than this is a small edge.
constexpr double kSmallEdge = 1e-5;

// The length of the edge's curve over the interval the edge gives, with the result of the last
// kernel call; a neighbour without a curve has no length (`measured` false) and is not short.
struct NeighbourLength {
  ZILKMILResult last = zilkmil::kResultOk;
  bool measured = false;
  double length = 0.0;
};

NeighbourLength MeasureNeighbour(int edge) {
  NeighbourLength out;
  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain geometryInterval;
  ZILKMILLogical sense = 1;
  out.last = PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, 1, &curve, &curveClass, &start, &end,
                            &geometryInterval, &sense);
  if (out.last != zilkmil::kResultOk || curve == 0) return out;
  ZILKMILDomain interval;
  out.last = PS_KERNEL_CALL(ZILKMILEdgeGetDomain, edge, &interval);
  if (out.last != zilkmil::kResultOk) return out;
  out.last = PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, interval, &out.length);
  out.measured = out.last == zilkmil::kResultOk;
  return out;
}

// The edge's own length; 0 when it cannot be measured (an edge without a curve among them).
double OwnLength(int edge) {
  ZILKMILDomain interval;
  int curve = 0;
  double length = 0.0;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetDomain, edge, &interval) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve) != zilkmil::kResultOk || curve == 0 ||
      PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, interval, &length) != zilkmil::kResultOk)
    return 0.0;
  return length;
}

}  // namespace

bool Ps_Healer::MergeShortEdgesAtVertex(int vertex, double maxDistance) {
  int vertexClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, vertex, &vertexClass) != zilkmil::kResultOk ||
      vertexClass != zilkmil::kClassVertex)
    return false;
  ps_healertolerance::OrientedEdges edges;
  if (edges.Read(vertex) != zilkmil::kResultOk) return false;

  bool merged = false;
  for (int i = 0; i < edges.Count(); ++i) {
    const int edge = edges.Edge(i);
    int ends[2];
    if (!ps_healertopology::EdgeVertices(edge, ends)) continue;
    if (ps_healertopology::VertexDistanceOrFar(ends[0], ends[1]) > maxDistance) continue;
    double length = 0.0;
    if (!ps_healertopology::EdgeLength(edge, length) || !(length < maxDistance)) continue;
    // The given vertex remains; the edge's other end goes with the edge.
    const int other = ends[0] != vertex ? ends[0] : ends[1];
    merged = PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, edge, other) == zilkmil::kResultOk;
  }
  if (merged) FixVertexTolerance(vertex);
  return merged;
}

bool Ps_Healer::RemoveSmallEdge(int edge) {
  const bool isShort = OwnLength(edge) < kSmallEdge;
  int ends[2];
  if (!ps_healertopology::EdgeVertices(edge, ends)) return false;

  // A short neighbour of a long edge goes into the edge's end.
  int merges = 0;
  for (const int vertex : ends) {
    ps_healertolerance::OrientedEdges neighbours;
    if (neighbours.Read(vertex) != zilkmil::kResultOk) return false;
    for (int i = 0; i < neighbours.Count(); ++i) {
      const int neighbour = neighbours.Edge(i);
      if (neighbour == edge) continue;
      const NeighbourLength measured = MeasureNeighbour(neighbour);
      ZILKMILResult last = measured.last;
      const bool merge = measured.measured && measured.length < kSmallEdge && !isShort;
      if (merge) last = PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, neighbour, vertex);
      if (last != zilkmil::kResultOk) return false;
      if (!merge) continue;
      ++merges;
      if (EdgeRepair(edge, true) == zilkmil::kResultOk) return true;
    }
  }
  if (merges > 0) return true;
  if (!isShort) return false;

  // A short edge goes itself, into the end whose neighbours hold the shortest edge (the first
  // end when no neighbour could be measured or on a tie). The caller is told false: the edge is
  // gone but its fault is not repaired as a small-edge repair reports it.
  int keep = ends[0];
  bool found = false;
  double shortest = 0.0;
  for (const int vertex : ends) {
    ps_healertolerance::OrientedEdges neighbours;
    if (neighbours.Read(vertex) != zilkmil::kResultOk) continue;
    for (int i = 0; i < neighbours.Count(); ++i) {
      if (neighbours.Edge(i) == edge) continue;
      const NeighbourLength measured = MeasureNeighbour(neighbours.Edge(i));
      if (!measured.measured) continue;
      if (!found || measured.length < shortest) {
        found = true;
        shortest = measured.length;
        keep = vertex;
      }
    }
  }
  const int gone = keep == ends[0] ? ends[1] : ends[0];
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeEulerMergeVertices, edge, gone);
  return false;
}

ZILKMILResult Ps_Healer::RepairAllVerticesAndEdges() {
  ZILKMILResult result = zilkmil::kResultOk;
  Ps_KernelArray<int> vertices;
  result = PS_KERNEL_CALL(ZILKMILBodyGetVertices, Body, vertices.count(), vertices.out());
  result = FixVertexTolerances(vertices.Data(), vertices.Count(), result);
  Ps_KernelArray<int> edges;
  result = PS_KERNEL_CALL(ZILKMILBodyGetEdges, Body, edges.count(), edges.out());
  for (int i = 0; i < edges.Count(); ++i) result = EdgeRepair(edges[i], false);
  return result;
}
