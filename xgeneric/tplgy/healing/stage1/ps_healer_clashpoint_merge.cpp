// The clash repair's own work: whether the two parts of a face boundary that meet at a clash are
// neighbours in the body's edge order, and, where they are, the small sub-loop between them
// collapsed by two vertex merges after the clash point is etched in.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashsplit_detail.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

using ps_healerclashsplit::EtchEdgeAtPoint;

// The edge after the edge in the body's edge order; after the last comes the first. 0 when the
// kernel answers none.
int NextEdge(int edge) {
  if (edge == 0) return 0;
  int next = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetNextInBody, edge, &next) != zilkmil::kResultOk) return 0;
  if (next != 0) return next;
  int body = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetBody, edge, &body) != zilkmil::kResultOk) return 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFirstEdge, body, &next);
  return next;
}

// The edges at a vertex as the clash repair reads them: the first two with the forward edge (the
// first when it starts at the vertex, else the second) and the backward edge (the second when the
// first starts at the vertex, else the first).
struct CpVertexEdges {
  int count = 0;
  int first = 0;
  int second = 0;
  int forward = 0;
  int backward = 0;

  // False when the query fails or the vertex has fewer than two edges: it has no forward and
  // backward edge then.
  bool Read(int vertex) {
    if (vertex == 0) return false;
    ps_healertolerance::OrientedEdges at;
    if (at.Read(vertex) != zilkmil::kResultOk || at.Count() < 2) return false;
    count = at.Count();
    first = at.Edge(0);
    second = at.Edge(1);
    forward = at.Sense(0) == 1 ? first : second;
    backward = at.Sense(0) != 0 ? second : first;
    return true;
  }
};

// The end of the edge that is not `from`; 0 when `from` is not an end of it.
int FarVertex(int edge, int from) {
  int ends[2] = {0, 0};
  if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends) != zilkmil::kResultOk) return 0;
  if (ends[0] == from) return ends[1];
  if (ends[1] == from) return ends[0];
  return 0;
}

// The edge collapsed: it goes with the named vertex, its other vertex remains.
bool Merge(int edge, int vertex) {
  return edge != 0 && vertex != 0 &&
         PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, edge, vertex) == zilkmil::kResultOk;
}

// Where the two edges come nearest among the point pairs the kernel's deviation query reports
// (its list leads with the largest deviation, which is no place to etch a clash): the point on
// each edge. False when it reports none.
bool Nearest(int edge1, int edge2, ZILKMILVector& on1, ZILKMILVector& on2) {
  int count = 0;
  double* deviations = nullptr;
  ZILKMILVector* points1 = nullptr;
  ZILKMILVector* points2 = nullptr;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetDeviation, edge1, edge2, 1, &count,
                                              &deviations, &points1, &points2);
  const bool found = result == zilkmil::kResultOk && count > 0 && deviations && points1 && points2;
  if (found) {
    int nearest = 0;
    for (int i = 1; i < count; ++i)
      if (std::abs(deviations[i]) < std::abs(deviations[nearest])) nearest = i;
    on1 = points1[nearest];
    on2 = points2[nearest];
  }
  if (deviations != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, deviations);
  if (points1 != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points1);
  if (points2 != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points2);
  return found;
}

// A vertex the repair merges at has two edges; fewer or more leave it alone.
bool TwoEdges(CpVertexEdges& at, int vertex) {
  return at.Read(vertex) && at.count == 2;
}

}  // namespace

bool Ps_Healer::IsEdgeApartFromVertex(int edge, int vertex) {
  CpVertexEdges at;
  if (!at.Read(vertex)) return false;
  if (NextEdge(edge) == at.backward) return false;
  return NextEdge(at.forward) != edge;
}

bool Ps_Healer::AreVerticesApart(int vertex0, int vertex1) {
  if (vertex0 == vertex1) return false;
  CpVertexEdges at0;
  CpVertexEdges at1;
  if (!at0.Read(vertex0) || !at1.Read(vertex1)) return false;
  if (NextEdge(at0.forward) == at1.backward) return false;
  return NextEdge(at1.forward) != at0.backward;
}

bool Ps_Healer::MergeVerticesAtVertexOnEdge(int /*face*/, const ZILKMILVector& point, int edge,
                                            int vertex) {
  return ps_healerclashsplit::CsRunBracketed(*this, [&] {
    CpVertexEdges at;
    if (!TwoEdges(at, vertex)) return false;
    // The vertex's edge that neighbours the edge in the body's edge order.
    int neighbour = 0;
    if (at.backward != 0 && at.backward == NextEdge(edge))
      neighbour = at.backward;
    else if (NextEdge(at.forward) == edge)
      neighbour = at.forward;
    if (neighbour == 0) return false;
    const int shared = Ps_Healer::GetCommonVertex(edge, neighbour);
    if (shared == 0) return false;
    if (EtchEdgeAtPoint(edge, point) == 0) {
      // The point may lie off the edge's curve: etch where the edge comes nearest the vertex's
      // edge that meets it.
      const int other = Ps_Healer::GetCommonVertex(at.first, edge) != 0 ? at.first : at.second;
      ZILKMILVector onEdge;
      ZILKMILVector onOther;
      if (!Nearest(edge, other, onEdge, onOther) || EtchEdgeAtPoint(edge, onEdge) == 0)
        return false;
    }
    CpVertexEdges atShared;
    if (!TwoEdges(atShared, shared)) return false;
    return Merge(atShared.forward, FarVertex(atShared.forward, shared)) &&
           Merge(atShared.backward, shared);
  });
}

bool Ps_Healer::MergeVerticesAtClash(int face, const ZILKMILVector& point,
                                     ZILKDynamicArray<int> edges) {
  if (edges.Count() < 2) return false;
  const int edge0 = edges[0];
  const int edge1 = edges[1];
  return ps_healerclashsplit::CsRunBracketed(*this, [&] {
    const int shared = Ps_Healer::GetCommonVertex(edge0, edge1);
    if (shared == 0) {
      ZILKDynamicArray<int> pair;
      pair.Add(edge0);
      pair.Add(edge1);
      return SplitFacesAtClash(face, point, pair);
    }
    int etched0 = EtchEdgeAtPoint(edge0, point);
    int etched1 = EtchEdgeAtPoint(edge1, point);
    if (etched0 == 0 || etched1 == 0) {
      ZILKMILVector on0;
      ZILKMILVector on1;
      if (!Nearest(edge0, edge1, on0, on1)) return false;
      if (etched0 == 0) etched0 = EtchEdgeAtPoint(edge0, on0);
      if (etched1 == 0) etched1 = EtchEdgeAtPoint(edge1, on1);
      if (etched0 == 0 || etched1 == 0) return false;
    }
    CpVertexEdges atShared;
    if (!TwoEdges(atShared, shared)) return false;
    return Merge(atShared.backward, FarVertex(atShared.backward, shared)) &&
           Merge(atShared.forward, shared);
  });
}

bool Ps_Healer::MergeVerticesAtClash(int face, const ZILKMILVector& point, int vertex0,
                                     int vertex1) {
  return ps_healerclashsplit::CsRunBracketed(*this, [&] {
    CpVertexEdges at0;
    CpVertexEdges at1;
    if (!TwoEdges(at0, vertex0) || !TwoEdges(at1, vertex1)) return false;
    // The two edges between the vertices: the first goes into the vertex they share, then the
    // second into the first vertex.
    if (NextEdge(at0.forward) == at1.backward)
      return Merge(at0.forward, Ps_Healer::GetCommonVertex(at0.forward, at1.backward)) &&
             Merge(at1.backward, vertex1);
    if (NextEdge(at1.forward) == at0.backward)
      return Merge(at1.forward, Ps_Healer::GetCommonVertex(at1.forward, at0.backward)) &&
             Merge(at0.backward, vertex0);
    return SplitFacesAtClash(face, point, TouchingVertices{vertex0, vertex1});
  });
}
