// The face rebuilds' chain walk: the loop through a vertex where four edges meet, split there
// into its two closed edge chains. The walk only asks the kernel; it changes nothing.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The edge's end that is not `vertex` (its first end when both are); 0 when the kernel refused.
int TrimmedChainOtherEnd(int edge, int vertex) {
  int ends[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, ends);
  return ends[0] == vertex ? ends[1] : ends[0];
}

// Walks forward from the start edge, which leaves `vertex`, until the walk is back at `vertex`,
// appending every edge taken. A walk never takes more steps than the body has edges: one that
// meets a vertex it cannot leave, or does not come back, ends with false.
bool TrimmedChainWalk(int vertex, int start, int steps, ZILKDynamicArray<int>& chain) {
  chain.Add(start);
  int current = TrimmedChainOtherEnd(start, vertex);
  for (int step = 1; current != vertex; ++step) {
    if (current == 0 || step >= steps) return false;
    ps_healertolerance::OrientedEdges at;
    if (at.Read(current) != zilkmil::kResultOk) return false;
    const int edge = at.Forward();
    if (edge == 0) return false;  // fewer than two edges: the chain is broken here
    chain.Add(edge);
    current = TrimmedChainOtherEnd(edge, current);
  }
  return true;
}

}  // namespace

bool Ps_Healer::CollectEdgeLoopsAtVertex(const int& vertex, ZILKDynamicArray<int>& chainA,
                                         ZILKDynamicArray<int>& chainB) {
  int starts[2] = {0, 0};
  int found = 0;
  {
    ps_healertolerance::OrientedEdges at;
    if (at.Read(vertex) != zilkmil::kResultOk) return false;
    for (int i = 0; i < at.Count() && found < 2; ++i)
      if (at.Sense(i) == 1) starts[found++] = at.Edge(i);
  }
  if (found < 2) return false;
  const int steps = ps_healertolerance::BodyEdgeCount(starts[0]);
  return TrimmedChainWalk(vertex, starts[0], steps, chainA) &&
         TrimmedChainWalk(vertex, starts[1], steps, chainB);
}
