// The stage-1 healer's face split at a clash point: where a sheet face's boundary touches or
// crosses itself, the loop is cut there into two closed pieces, each made again as a healed
// sheet. Each member runs as one rollback-protected step, so that a split that gives up leaves
// the partition as it found it.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashface_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

using ps_healerclashface::CfSplit;

namespace {

// The vertex where a loop runs twice has four edges.
constexpr int kCfLoopVertexEdges = 4;

// Runs one split of the face as a rollback-protected step. On success the split's bodies join
// ResultBodies; otherwise the step goes back to its milestone, or, with rollback disabled, the
// bodies the split made are deleted. What the split made only to build its pieces goes either
// way.
template <class Work>
bool RunOnFace(Ps_Healer& healer, int face, Work&& work) {
  CfSplit split(healer, face);
  if (!split.FaceOfSheetBody()) return false;
  bool done = false;
  {
    Ps_RollbackBracket bracket;
    const bool canGoBack = bracket.GetMileStone() != 0;
    bracket.RunLocked([&] {
      done = work(split);
      // The nested healing's own steps may have left the status either way: this step's answer
      // is what counts.
      Ps_Rollback::GetErrorStatus() = !done;
    });
    bracket.Close();
    done = done && !bracket.Failed();
    if (!done && !canGoBack) split.DropMade();
  }
  split.DropScratch();
  if (!done) return false;
  for (const int body : split.Handed()) healer.ResultBodies.Add(body);
  return true;
}

// Cuts the loop from one vertex to the other, rebuilds the pieces and ends the split.
bool CutBetween(CfSplit& split, int from, int to, int loops, int cutEdge) {
  ZILKDynamicArray<int> pieceA;
  ZILKDynamicArray<int> pieceB;
  if (!Ps_Healer::SplitEdgeChainAtVertices(from, to, pieceA, pieceB)) return false;
  const int cutLoop = split.LoopOfEdge(cutEdge);
  return split.RebuildPieces(pieceA, pieceB) && split.Finish(loops, cutLoop);
}

// The first two edges at the vertex; false when it has fewer.
bool FirstTwoEdges(int vertex, int& first, int& second) {
  Ps_KernelArray<int> edges;
  if (ZILKMILVertexGetOrientedEdges(vertex, edges.count(), edges.out(), nullptr) !=
          zilkmil::kResultOk ||
      edges.Count() < 2)
    return false;
  first = edges[0];
  second = edges[1];
  return true;
}

}  // namespace

namespace ps_healerclashface {

int CfSplit::Etch(int edge, const ZILKMILVector& position) {
  ZILKMILPointDef def;
  def.position = position;
  int point = 0;
  if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk || point == 0) return 0;
  int vertex = 0;
  int newEdge = 0;
  if (ZILKMILEdgeEtchPoint(edge, point, &vertex, &newEdge) != zilkmil::kResultOk || vertex == 0) {
    // No vertex took the point.
    scratchGeometry_.push_back(point);
    return 0;
  }
  return vertex;
}

bool CfSplit::FirstDeviation(int edge1, int edge2, ZILKMILVector& on1, ZILKMILVector& on2) {
  int count = 0;
  double* deviations = nullptr;
  ZILKMILVector* points1 = nullptr;
  ZILKMILVector* points2 = nullptr;
  const ZILKMILResult result =
      ZILKMILEdgeGetDeviation(edge1, edge2, 1, &count, &deviations, &points1, &points2);
  const bool found =
      result == zilkmil::kResultOk && count > 0 && points1 != nullptr && points2 != nullptr;
  if (found) {
    on1 = points1[0];
    on2 = points2[0];
  }
  if (deviations != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, deviations);
  if (points1 != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points1);
  if (points2 != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points2);
  return found;
}

}  // namespace ps_healerclashface

bool Ps_Healer::SplitSingleFaceAtClash(int face, ZILKMILVector point, ZILKDynamicArray<int> edges) {
  // Exactly two distinct edges cross at a clash.
  if (edges.Count() != 2 || edges[0] == edges[1]) return false;
  const int edge0 = edges[0];
  const int edge1 = edges[1];
  return RunOnFace(*this, face, [&](CfSplit& split) {
    const int loops = split.TypedLoopCount();
    if (!split.CutLoopAllowed(loops, edge0)) return false;
    int vertex0 = split.Etch(edge0, point);
    int vertex1 = split.Etch(edge1, point);
    if (vertex0 == 0 || vertex1 == 0) {
      ZILKMILVector on0;
      ZILKMILVector on1;
      if (!CfSplit::FirstDeviation(edge0, edge1, on0, on1)) return false;
      if (vertex0 == 0) vertex0 = split.Etch(edge0, on0);
      if (vertex1 == 0) vertex1 = split.Etch(edge1, on1);
      if (vertex0 == 0 || vertex1 == 0) return false;
    }
    return CutBetween(split, vertex0, vertex1, loops, edge0);
  });
}

bool Ps_Healer::SplitSingleFaceAtVertexOnEdge(int face, ZILKMILVector point, int edge, int vertex) {
  if (edge == 0 || vertex == 0) return false;
  return RunOnFace(*this, face, [&](CfSplit& split) {
    const int loops = split.TypedLoopCount();
    if (!split.CutLoopAllowed(loops, edge)) return false;
    int onEdge = split.Etch(edge, point);
    if (onEdge == 0) {
      // Try where the edge meets the vertex's edge that it shares a vertex with.
      int first = 0;
      int second = 0;
      if (!FirstTwoEdges(vertex, first, second)) return false;
      const int other = GetCommonVertex(first, edge) != 0 ? first : second;
      ZILKMILVector on;
      ZILKMILVector onOther;
      if (!CfSplit::FirstDeviation(edge, other, on, onOther)) return false;
      onEdge = split.Etch(edge, on);
      if (onEdge == 0) return false;
    }
    return CutBetween(split, onEdge, vertex, loops, edge);
  });
}

bool Ps_Healer::SplitSingleFaceAtClash(int face, ZILKMILVector /*point*/, int vertex0,
                                       int vertex1) {
  // One vertex is no clash: both walks would give the whole loop, the face twice over.
  if (vertex0 == 0 || vertex1 == 0 || vertex0 == vertex1) return false;
  return RunOnFace(*this, face, [&](CfSplit& split) {
    ZILKDynamicArray<int> pieceA;
    ZILKDynamicArray<int> pieceB;
    if (!SplitEdgeChainAtVertices(vertex0, vertex1, pieceA, pieceB) || pieceA.IsEmpty())
      return false;
    const int loops = split.TypedLoopCount();
    if (!split.CutLoopAllowed(loops, pieceA[0])) return false;
    const int cutLoop = split.LoopOfEdge(pieceA[0]);
    return split.RebuildPieces(pieceA, pieceB) && split.Finish(loops, cutLoop);
  });
}

bool Ps_Healer::SplitFaceAtFourEdgeVertex(int face, int vertex) {
  if (vertex == 0) return false;
  return RunOnFace(*this, face, [&](CfSplit& split) {
    // The two loops through a vertex are only its two chains where exactly four edges meet.
    if (Ps_VertexEdgeCount(vertex) != kCfLoopVertexEdges) return false;
    ZILKDynamicArray<int> pieceA;
    ZILKDynamicArray<int> pieceB;
    if (!CollectEdgeLoopsAtVertex(vertex, pieceA, pieceB) || pieceA.IsEmpty()) return false;
    const int loops = split.LoopCount();
    if (!split.CutLoopAllowed(loops, pieceA[0])) return false;
    const int cutLoop = split.LoopOfEdge(pieceA[0]);
    return split.RebuildPieces(pieceA, pieceB) && split.Finish(loops, cutLoop);
  });
}
