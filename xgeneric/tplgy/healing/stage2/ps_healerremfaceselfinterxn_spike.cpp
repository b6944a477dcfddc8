// A spike of a face's boundary collapsed: the two edges that run from one vertex to the same
// position are merged away, and the boundary passes straight by.
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn_detail.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The first two entries of a set, the first twice when it holds one; 0 for none.
void FirstTwo(const ZILKHashList<int>& set, int& first, int& second) {
  const std::vector<int> entries = ps_remselfinterxn::Entries(set);
  first = entries.empty() ? 0 : entries[0];
  second = entries.size() > 1 ? entries[1] : first;
}

// The end of the edge other than the vertex (its first end unless that is the vertex).
int OtherEndOfEdge(const int ends[2], int vertex) {
  return ends[0] != vertex ? ends[0] : ends[1];
}

// Merges the first edge's far end into the spike vertex, then the spike vertex into the second
// edge's far end (`beyond`), which remains.
ZILKMILResult CollapseSpike(int e1, int e2, int spike, int& beyond) {
  int ends1[2] = {0, 0};
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetVertices, e1, ends1);
  if (result != zilkmil::kResultOk) return result;
  // The first edge goes with its far end: its other edges move onto the spike vertex.
  result = PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, e1, OtherEndOfEdge(ends1, spike));
  if (result != zilkmil::kResultOk) return result;
  int ends2[2] = {0, 0};
  result = PS_KERNEL_CALL(ZILKMILEdgeGetVertices, e2, ends2);
  if (result != zilkmil::kResultOk) return result;
  beyond = OtherEndOfEdge(ends2, spike);
  // The second edge goes with the spike vertex: everything there moves on to the far vertex.
  return PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, e2, spike);
}

}  // namespace

ZILKMILResult Ps_HealerRemFaceSelfInterxn::GetSpikeVertexEdges(int& vertex,
                                                               ZILKHashList<int>& edges) {
  int a[2] = {0, 0};
  int b[2] = {0, 0};
  FirstTwo(FirstEdges, a[0], a[1]);
  FirstTwo(SecondEdges, b[0], b[1]);
  ZILKMILResult result = zilkmil::kResultFailure;
  const int pairs[4][2] = {{a[0], b[0]}, {a[0], b[1]}, {a[1], b[0]}, {a[1], b[1]}};
  for (const auto& pair : pairs) {
    if (pair[0] == 0 || pair[1] == 0) continue;
    int ends1[2] = {0, 0};
    if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, pair[0], ends1) != zilkmil::kResultOk) continue;
    int shared = 0;
    result = CommonVertexBtwTwoEdges(pair[0], pair[1], shared);
    if (result != zilkmil::kResultOk || shared == 0) continue;
    vertex = shared;
    edges.Add(pair[0]);
    edges.Add(pair[1]);
    return zilkmil::kResultOk;
  }
  return result == zilkmil::kResultOk ? zilkmil::kResultFailure : result;
}

ZILKMILResult Ps_HealerRemFaceSelfInterxn::RemoveSpike() {
  int spike = 0;
  ZILKHashList<int> edges;
  const ZILKMILResult found = GetSpikeVertexEdges(spike, edges);
  if (found != zilkmil::kResultOk || spike == 0) return zilkmil::kResultFailure;
  // One edge met twice (the same edge in both sets) is no spike of two edges to collapse.
  const std::vector<int> pair = ps_remselfinterxn::Entries(edges);
  if (pair.size() < 2) return zilkmil::kResultFailure;
  const int e1 = pair[0];
  const int e2 = pair[1];

  // Both merges or neither: a boundary left with one edge of the spike collapsed is no better
  // than the spike.
  ZILKMILResult result = zilkmil::kResultOk;
  int beyond = 0;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = CollapseSpike(e1, e2, spike, beyond);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  if (result == zilkmil::kResultOk && bracket.Failed()) result = zilkmil::kResultFailure;
  if (result != zilkmil::kResultOk) return result;
  return Ps_Healer2::FixVertexTolerance(beyond);
}
