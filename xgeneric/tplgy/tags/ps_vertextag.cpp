// Vertex tag: queries and the tolerance repair of one kernel vertex.
#include "tplgy/tags/ps_vertextag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_taglist.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
// The edges at the vertex; the sense list the kernel hands with them is not used.
void ReadEdges(int vertex, Ps_KernelArray<int>& edges) {
  // The kernel allocates this list along with the edges, so it has to be freed here even though
  // nobody reads it.
  ZILKMILLogical* senses = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetOrientedEdges, vertex, edges.count(), edges.out(),
                         &senses);
  if (senses != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, senses);
}
}  // namespace

int Ps_VertexTag::GetTag() const {
  return Ps_TagValue(this);
}

// Goes from the vertex to its point entity and then to the coordinates. A failed read is not
// signalled in the returned value; callers that must tell the difference use ReadPoint.
ZILKPoint3D Ps_VertexTag::GetPoint() const {
  int point = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetPoint, GetTag(), &point);
  ZILKMILPointDef def;
  if (point != 0) PS_KERNEL_CALL_DROPPED(ZILKMILGetPoint, point, &def);
  return ZILKPoint3D(def.position.x, def.position.y, def.position.z);
}

bool Ps_VertexTag::ReadPoint(ZILKPoint3D& point) const {
  int kernelPoint = 0;
  if (PS_KERNEL_CALL(ZILKMILVertexGetPoint, GetTag(), &kernelPoint) != zilkmil::kResultOk ||
      kernelPoint == 0) {
    return false;
  }
  ZILKMILPointDef def;
  if (PS_KERNEL_CALL(ZILKMILGetPoint, kernelPoint, &def) != zilkmil::kResultOk) return false;
  point.Set(def.position.x, def.position.y, def.position.z);
  return true;
}

ZILKDynamicArray<Ps_EdgeTag*> Ps_VertexTag::GetEdges() const {
  Ps_KernelArray<int> edges;
  ReadEdges(GetTag(), edges);
  return Ps_TagList<Ps_EdgeTag>(edges);
}

// The index follows the kernel's own edge order, which is not sorted by tag as a shell's lists
// are. Outside the list the tag is 0.
Ps_EdgeTag* Ps_VertexTag::GetEdgeAt(int index) const {
  Ps_KernelArray<int> edges;
  ReadEdges(GetTag(), edges);
  return Ps_TagPointer<Ps_EdgeTag>(Ps_TagAt(edges, index));
}

int Ps_VertexTag::GetNumberOfEdges() const {
  Ps_KernelArray<int> edges;
  ReadEdges(GetTag(), edges);
  return edges.Count();
}

ZILKDynamicArray<Ps_CoedgeTag*> Ps_VertexTag::GetCoedges() const {
  Ps_KernelArray<int> edges;
  ReadEdges(GetTag(), edges);
  ZILKDynamicArray<Ps_CoedgeTag*> coedges;
  for (int i = 0; i < edges.Count(); ++i) {
    // Reset for each edge, so an edge without a coedge adds null instead of repeating the previous
    // one. That keeps entry i in step with edge i.
    int coedge = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFirstCoedge, edges[i], &coedge);
    coedges.Add(Ps_TagPointer<Ps_CoedgeTag>(coedge));
  }
  return coedges;
}

ZILKDynamicArray<Ps_FaceTag*> Ps_VertexTag::GetFaces() const {
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetFaces, GetTag(), faces.count(), faces.out());
  return Ps_TagList<Ps_FaceTag>(faces);
}

// Takes the largest distance from the vertex point to its edge curves and face surfaces and adds
// it to the present tolerance. With edge gaps 0.002 and 0.005, a face gap of 0.003 and a tolerance
// of 0.001, the gap is 0.005 and the new tolerance 0.006.
bool Ps_VertexTag::SetToleranceFromGaps() {
  const int vertex = GetTag();
  const ZILKPoint3D point = GetPoint();
  double gap = 0.0;
  for (Ps_EdgeTag* edge : GetEdges()) {
    if (edge == nullptr) continue;
    const double d = edge->GetDistanceToCurve(point);
    if (d > gap) gap = d;
  }
  for (Ps_FaceTag* face : GetFaces()) {
    if (face == nullptr) continue;
    const double d = face->GetDistanceToSurface(point);
    if (d > gap) gap = d;
  }
  // A gap of exactly 1e-8 still counts as none, and the vertex is left untouched.
  if (gap <= 1e-8) return false;

  double tolerance = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetTolerance, vertex, &tolerance);
  // The mark is set before the change, so that a refused tolerance can be undone by going back to
  // it. Without a mark there is nothing to return to and the step is skipped.
  int mark = 0;
  const bool marked = ZILKMILCreateMark(&mark) == zilkmil::kResultOk;
  if (ZILKMILVertexSetTolerance(vertex, gap + tolerance) == zilkmil::kResultOk) return true;
  if (marked) PS_KERNEL_CALL_QUIET(ZILKMILGotoMark, mark);
  return false;
}
