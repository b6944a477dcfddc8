// The classification of a face's self-intersection: which edges of the face meet at the point,
// at how many boundary vertices, and whether they form a spike or a touching boundary.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn_detail.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A vertex with this many edges at the point is more than one boundary passing through.
constexpr int kSxTooManyEdges = 3;
// End vertices of the edges at the point: a spike shares its far vertex, a touching boundary
// does not.
constexpr int kSxSpikeEnds = 5;
constexpr int kSxTouchingEnds = 6;

// Splits the edge at the position; the new vertex, or 0 with the kernel's result.
ZILKMILResult SplitEdgeAtPosition(int edge, ZILKMILVector position, int& vertex) {
  ZILKMILPointDef def;
  def.position = position;
  int point = 0;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point);
  if (result != zilkmil::kResultOk) return result;
  int newEdge = 0;
  result = PS_KERNEL_CALL(ZILKMILEdgeEtchPoint, edge, point, &vertex, &newEdge);
  // A point no vertex took is nobody's.
  if (result != zilkmil::kResultOk) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
  return result;
}

}  // namespace

ZILKMILResult Ps_HealerRemFaceSelfInterxn::ClassifyInterxn(int face, ZILKMILVector point) {
  Ps_KernelArray<int> faceEdges;
  ZILKMILResult last =
      PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, faceEdges.count(), faceEdges.out());
  int lastFirstVertex = 0;  // the vertex that last filled FirstEdges

  for (int i = 0; i < faceEdges.Count(); ++i) {
    const int edge = faceEdges[i];
    int entity = 0;
    last = PS_KERNEL_CALL(ZILKMILEdgeContainsVector, edge, point, &entity);
    if (last != zilkmil::kResultOk || entity == 0) continue;

    if (entity == edge) {
      // The point lies inside the edge: it becomes a vertex, whose two edges are the first.
      int vertex = 0;
      last = SplitEdgeAtPosition(edge, point, vertex);
      if (last != zilkmil::kResultOk) continue;
      Ps_KernelArray<int> atVertex;
      last = PS_KERNEL_CALL(ZILKMILVertexGetOrientedEdges, vertex, atVertex.count(), atVertex.out(),
                            nullptr);
      for (int k = 0; k < atVertex.Count(); ++k) {
        if (FirstEdges.Count() < 2)
          FirstEdges.Add(atVertex[k]);
        else
          SecondEdges.Add(atVertex[k]);
      }
      continue;
    }

    // A vertex of the edge lies at the point.
    const int vertex = entity;
    Ps_KernelArray<int> atVertex;
    last = PS_KERNEL_CALL(ZILKMILVertexGetOrientedEdges, vertex, atVertex.count(), atVertex.out(),
                          nullptr);
    if (atVertex.Count() >= kSxTooManyEdges) return zilkmil::kResultFailure;
    for (int k = 0; k < atVertex.Count(); ++k) {
      if (FirstEdges.Count() >= 2 && vertex != lastFirstVertex) {
        SecondEdges.Add(atVertex[k]);
      } else {
        FirstEdges.Add(atVertex[k]);
        lastFirstVertex = vertex;
      }
    }
  }

  for (const ZILKHashList<int>* set : {&FirstEdges, &SecondEdges}) {
    for (int edge : ps_remselfinterxn::Entries(*set)) {
      int ends[2] = {0, 0};
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, ends);
      for (int end : ends)
        if (end != 0) EndVertices.Add(end);
    }
  }

  switch (EndVertices.Count()) {
    case kSxSpikeEnds:
      Classification = kSpike;
      break;
    case kSxTouchingEnds:
      Classification = kTouching;
      break;
    default:
      return zilkmil::kResultFailure;
  }
  return last;
}
