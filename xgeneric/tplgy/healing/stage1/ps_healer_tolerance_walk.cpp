// The healer's walks along the edges of a loop, which split a loop into chains for the face
// rebuilds, and the comparison of two fault lists. The walks only ask the kernel; they change
// nothing. A walk never takes more steps than the body has edges: a chain that does not lead
// back to where it should stop (a dangling edge, a wrong vertex) ends with false.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The vertex of the loop that a sub-loop leaves and comes back to has four edges.
constexpr int kLoopVertexEdges = 4;

int EdgeCountAt(int vertex) {
  ps_healertolerance::OrientedEdges edges;
  if (edges.Read(vertex) != zilkmil::kResultOk) return 0;
  return edges.Count();
}

// The edge's end that is not `vertex` (its first end when both are).
int OtherEnd(int edge, int vertex) {
  int ends[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, ends);
  return ends[0] == vertex ? ends[1] : ends[0];
}

bool Contains(const ZILKDynamicArray<int>& list, int tag) {
  for (const int t : list)
    if (t == tag) return true;
  return false;
}

// Walks forward from one vertex to another, appending each edge taken.
bool WalkForward(int from, int to, int steps, ZILKDynamicArray<int>& edges) {
  int vertex = from;
  for (int step = 0; step < steps; ++step) {
    ps_healertolerance::OrientedEdges at;
    if (at.Read(vertex) != zilkmil::kResultOk) return false;
    const int edge = at.Forward();
    if (edge == 0) return false;  // a vertex with fewer than two edges: no way on
    edges.Add(edge);
    vertex = OtherEnd(edge, vertex);
    if (vertex == to) return true;
  }
  return false;
}

}  // namespace

bool Ps_Healer::GetSubLoopEdges(int startEdge, const ZILKDynamicArray<int>& /*unused*/,
                                ZILKDynamicArray<int>& chain, ZILKDynamicArray<int>& rest) {
  chain.Add(startEdge);
  int ends[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, startEdge, ends);
  int loopVertex = 0;
  int walkVertex = 0;
  for (const int end : ends) {
    if (EdgeCountAt(end) == kLoopVertexEdges)
      loopVertex = end;
    else
      walkVertex = end;
  }
  if (walkVertex == 0) return false;

  const int steps = ps_healertolerance::BodyEdgeCount(startEdge);
  int current = startEdge;
  for (int step = 0; walkVertex != loopVertex; ++step) {
    if (step >= steps) return false;
    ps_healertolerance::OrientedEdges at;
    if (at.Read(walkVertex) != zilkmil::kResultOk || at.Count() == kLoopVertexEdges) return false;
    int next = 0;
    for (int i = 0; i < at.Count() && next == 0; ++i)
      if (at.Edge(i) != current) next = at.Edge(i);
    if (next == 0) return false;  // the chain ends here
    chain.Add(next);
    current = next;
    walkVertex = OtherEnd(current, walkVertex);
  }

  int body = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetBody, current, &body);
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  for (int i = 0; i < edges.Count(); ++i)
    if (!Contains(chain, edges[i])) rest.Add(edges[i]);
  return true;
}

bool Ps_Healer::SplitEdgeChainAtVertices(int first, int second,
                                         ZILKDynamicArray<int>& firstToSecond,
                                         ZILKDynamicArray<int>& secondToFirst) {
  int body = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetBody, first, &body);
  int steps = 0;
  // A null array asks for the count only.
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, &steps, nullptr);
  return WalkForward(first, second, steps, firstToSecond) &&
         WalkForward(second, first, steps, secondToFirst);
}

bool Ps_Healer::SameFaults(const Ps_FaultList& list1, const Ps_FaultList& list2) {
  return Ps_Faults::Same(list1, list2);
}
