// The clash repair at a point: which edges and vertices of the body lie at the point decides
// which repair takes the clash, the clash split, the single-face split or the vertex merges.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_clashsplit_detail.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The entities at the clash: for each edge of the body that contains the point, in the body's
// edge order, the edge itself (the point inside it) or its vertex at the point.
struct CpClashEntities {
  ZILKDynamicArray<int> edges;
  ZILKDynamicArray<int> vertices;
};

CpClashEntities EntitiesAt(int body, const ZILKMILVector& point) {
  CpClashEntities found;
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  for (int i = 0; i < edges.Count(); ++i) {
    int entity = 0;
    // An edge whose containment cannot be asked is not listed.
    if (PS_KERNEL_CALL(ZILKMILEdgeContainsVector, edges[i], point, &entity) != zilkmil::kResultOk ||
        entity == 0)
      continue;
    int entityClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, entity, &entityClass);
    if (entityClass == zilkmil::kClassEdge) found.edges.Add(entity);
    if (entityClass == zilkmil::kClassVertex) found.vertices.Add(entity);
  }
  return found;
}

// A vertex where four edges meet: the two loops of a figure eight.
constexpr int kCpLoopVertexEdges = 4;

ZILKDynamicArray<int> TagPair(int first, int second) {
  ZILKDynamicArray<int> pair;
  pair.Add(first);
  pair.Add(second);
  return pair;
}

// The tags of the list, each once, in the order they first appear.
ZILKDynamicArray<int> DistinctTags(const ZILKDynamicArray<int>& tags) {
  ZILKDynamicArray<int> distinct;
  for (int i = 0; i < tags.Count(); ++i) {
    bool listed = false;
    for (int j = 0; j < distinct.Count(); ++j) listed |= distinct[j] == tags[i];
    if (!listed) distinct.Add(tags[i]);
  }
  return distinct;
}

bool RepairAtClashPoint(Ps_Healer& healer, int face, const ZILKMILVector& point) {
  int faces = 0;
  // A null array asks for the count only.
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, healer.Body, &faces, nullptr);
  const bool oneFace = faces == 1;
  CpClashEntities at = EntitiesAt(healer.Body, point);
  const int e = at.edges.Count();
  int v = at.vertices.Count();
  // A vertex is listed once for each edge it ends, so two vertices of a loop touching at the point
  // give four entries: they are the two vertices the touching rows are for.
  if (e == 0) {
    const ZILKDynamicArray<int> distinct = DistinctTags(at.vertices);
    if (distinct.Count() == 2) {
      at.vertices = distinct;
      v = 2;
    }
  }

  if (e == 0 && v == 2) {
    const int vertex0 = at.vertices[0];
    const int vertex1 = at.vertices[1];
    if (Ps_Healer::AreVerticesApart(vertex0, vertex1))
      return healer.SplitFacesAtClash(face, point, Ps_Healer::TouchingVertices{vertex0, vertex1});
    if (oneFace && healer.SplitSingleFaceAtClash(face, point, vertex0, vertex1)) return true;
    return healer.MergeVerticesAtClash(face, point, vertex0, vertex1);
  }
  if (e == 2 && v == 0) {
    const int edge0 = at.edges[0];
    const int edge1 = at.edges[1];
    if (Ps_Healer::GetCommonVertex(edge0, edge1) == 0)
      return healer.SplitFacesAtClash(face, point, TagPair(edge0, edge1));
    if (oneFace && healer.SplitSingleFaceAtClash(face, point, TagPair(edge0, edge1))) return true;
    return healer.MergeVerticesAtClash(face, point, TagPair(edge0, edge1));
  }
  if (e == 1 && v == 2) {
    const int edge = at.edges[0];
    const int vertex = at.vertices[1];
    if (Ps_Healer::IsEdgeApartFromVertex(edge, vertex))
      return healer.SplitFacesAtClash(face, point, edge, vertex);
    if (oneFace && healer.SplitSingleFaceAtVertexOnEdge(face, point, edge, vertex)) return true;
    return healer.MergeVerticesAtVertexOnEdge(face, point, edge, vertex);
  }
  if (e == 1 && v == 4 && Ps_VertexEdgeCount(at.vertices[0]) == kCpLoopVertexEdges)
    return healer.SplitFaceAtFourEdgeVertex(face, at.vertices[0]);
  return false;
}

}  // namespace

bool Ps_Healer::RepairClashAtPoint(int face, const ZILKMILVector& point) {
  if (BodyType != zilkmil::kBodyTypeSheet) return false;
  return ps_healerclashsplit::CsRunBracketed(
      *this, [&] { return RepairAtClashPoint(*this, face, point); });
}
