// Overlap removal at an edge: the loop through an edge cut at the edge's two vertices into the
// region the edge bounds alone and the region of the rest of the loop, the overlap of the two
// settled with kernel booleans, and what is kept healed again.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashsplit_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

using ps_healerclashsplit::CsMadeBodies;

// The other edge at a vertex of two edges; 0 when the vertex has not exactly two.
int OtherEdgeAt(int vertex, int edge) {
  ps_healertolerance::OrientedEdges at;
  if (at.Read(vertex) != zilkmil::kResultOk || at.Count() != 2) return 0;
  return at.Edge(0) == edge ? at.Edge(1) : at.Edge(0);
}

// The chain that leaves `start` by its edge other than `edge` and walks on through vertices of two
// edges up to the first edge that ends at `end`. False when the walk cannot reach `end` (a vertex
// of more or fewer edges, or a walk longer than the body has edges): it bounds no region then.
bool ChainBetween(int edge, int start, int end, ZILKDynamicArray<int>& chain) {
  int next = OtherEdgeAt(start, edge);
  int vertex = start;
  const int steps = ps_healertolerance::BodyEdgeCount(edge);
  for (int step = 0; step < steps && next != 0 && next != edge; ++step) {
    chain.Add(next);
    int ends[2] = {0, 0};
    if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, next, ends) != zilkmil::kResultOk) return false;
    if (ends[0] == end || ends[1] == end) return true;
    vertex = ends[0] == vertex ? ends[1] : ends[0];
    next = OtherEdgeAt(vertex, next);
  }
  return false;
}

// Deletes a body the repair made when it is still there (a boolean may have taken it in), and
// forgets it either way.
void ForgetOrDeleteMade(CsMadeBodies& made, int body) {
  if (Ps_IsAlive(body))
    made.Delete(body);
  else
    made.Forget(body);
}

// The first face's box of a sheet.
bool FirstFaceBox(int sheet, ZILKMILBox& box) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, sheet, faces.count(), faces.out()) !=
          zilkmil::kResultOk ||
      faces.Count() == 0)
    return false;
  return Ps_Healer::GetFaceBox(faces[0], box);
}

// True when the inner box lies within the outer one in x and in y (z is not compared: the
// regions lie on one surface).
bool InsideInPlan(const ZILKMILBox& inner, const ZILKMILBox& outer) {
  return outer.x_low <= inner.x_low && inner.x_high <= outer.x_high && outer.y_low <= inner.y_low &&
         inner.y_high <= outer.y_high;
}

// The sheets kept of the two regions, in order: the edge region (with the chain region cut out
// when that lies inside it) and the chain region, or only one of them where they overlap.
bool SettleOverlap(int edgeRegion, int chainRegion, CsMadeBodies& made,
                   ZILKDynamicArray<int>& kept) {
  int keep = 0;
  int tool = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, edgeRegion, &keep) != zilkmil::kResultOk || keep == 0)
    return false;
  made.Add(keep);
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, chainRegion, &tool) != zilkmil::kResultOk || tool == 0)
    return false;
  made.Add(tool);

  // The intersection only tells whether the regions overlap; whatever it leaves goes. A failed
  // one tells nothing, and nothing is kept on a guess.
  Ps_KernelArray<int> common;
  if (PS_KERNEL_CALL(ZILKMILBodyIntersectBodies, edgeRegion, 1, &tool, common.count(),
                     common.out()) != zilkmil::kResultOk)
    return false;
  const bool overlap = common.Count() > 0;
  for (int i = 0; i < common.Count(); ++i) made.Add(common[i]);
  for (int i = 0; i < common.Count(); ++i) ForgetOrDeleteMade(made, common[i]);
  ForgetOrDeleteMade(made, edgeRegion);
  ForgetOrDeleteMade(made, tool);

  if (!overlap) {
    kept.Add(keep);
    kept.Add(chainRegion);
    return true;
  }
  ZILKMILBox outer;
  ZILKMILBox inner;
  if (!FirstFaceBox(keep, outer) || !FirstFaceBox(chainRegion, inner)) return false;
  if (!InsideInPlan(inner, outer)) {
    made.Delete(keep);
    kept.Add(chainRegion);
    return true;
  }
  // The chain region is cut out of the edge region: the boolean takes it in.
  Ps_KernelArray<int> holed;
  if (PS_KERNEL_CALL(ZILKMILBodySubtractBodies, keep, 1, &chainRegion, holed.count(),
                     holed.out()) != zilkmil::kResultOk ||
      holed.Count() == 0)
    return false;
  if (!holed.Contains(keep) && !Ps_IsAlive(keep)) made.Forget(keep);
  if (!holed.Contains(chainRegion)) ForgetOrDeleteMade(made, chainRegion);
  for (int i = 0; i < holed.Count(); ++i) {
    made.Forget(holed[i]);
    made.Add(holed[i]);
  }
  for (int i = 0; i < holed.Count(); ++i) kept.Add(holed[i]);
  return true;
}

bool RemoveOverlap(Ps_Healer& healer, int edge) {
  // The pieces replace the healer's body: an edge of another body has no place among them.
  int body = 0;
  if (edge == 0 || PS_KERNEL_CALL(ZILKMILEdgeGetBody, edge, &body) != zilkmil::kResultOk ||
      body != healer.Body)
    return false;
  int ends[2] = {0, 0};
  if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends) != zilkmil::kResultOk || ends[0] == 0 ||
      ends[1] == 0)
    return false;
  int face = 0;
  {
    Ps_KernelArray<int> faces;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());
    if (faces.Count() == 0) return false;
    face = faces[0];
  }
  ZILKDynamicArray<int> edgePart;
  edgePart.Add(edge);
  ZILKDynamicArray<int> chain;
  if (!ChainBetween(edge, ends[0], ends[1], chain)) return false;
  // The sheet's boundary is read in list order: where the loop runs along the edge from its first
  // vertex to its second, the walk back from the first vertex met the chain's edges against it.
  int coedge = 0;
  ZILKMILLogical forward = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFirstCoedge, edge, &coedge);
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeIsForward, coedge, &forward);
  if (forward != 0) std::reverse(chain.begin(), chain.end());
  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface) != zilkmil::kResultOk || surface == 0)
    return false;

  CsMadeBodies made;
  int edgeRegion = 0;
  int chainRegion = 0;
  if (ps_healerclashsplit::SheetOfEdges(edgePart, surface, false, edgeRegion)) made.Add(edgeRegion);
  if (ps_healerclashsplit::SheetOfEdges(chain, surface, false, chainRegion)) made.Add(chainRegion);
  if (edgeRegion == 0 || chainRegion == 0) return false;

  ZILKDynamicArray<int> kept;
  if (!SettleOverlap(edgeRegion, chainRegion, made, kept)) return false;
  ZILKDynamicArray<int> pieces;
  for (const int sheet : kept) {
    made.Forget(sheet);
    const int before = pieces.Count();
    healer.HealPiece(sheet, pieces);
    for (int i = before; i < pieces.Count(); ++i) made.Add(pieces[i]);
  }
  if (pieces.IsEmpty()) return false;
  for (const int piece : pieces) healer.AdoptPiece(piece, face);
  healer.ResultBodies.Add(pieces);
  made.HandOver();
  return true;
}

}  // namespace

bool Ps_Healer::RemoveLoopOverlapAtEdge(int edge) {
  return ps_healerclashsplit::CsRunBracketed(*this, [&] { return RemoveOverlap(*this, edge); });
}
