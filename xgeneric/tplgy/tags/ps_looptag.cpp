// Loop tag: queries of one kernel loop.
#include "tplgy/tags/ps_looptag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_kernelbox.h"
#include "tplgy/tags/ps_taglist.h"
#include "zilkmil/zilkmil_topology.h"

// Answers each query on a loop with a fresh kernel call on the tag, which is the object's own
// address. Lists come back as typed tag pointers. The isolated test decides whether GetVertex
// looks for a vertex, and the kernel's loop kind decides whether the loop is outer.
int Ps_LoopTag::GetTag() const {
  return Ps_TagValue(this);
}

Ps_FaceTag* Ps_LoopTag::GetFace() const {
  int face = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetFace, GetTag(), &face);
  return Ps_TagPointer<Ps_FaceTag>(face);
}

ZILKDynamicArray<Ps_CoedgeTag*> Ps_LoopTag::GetCoedges() const {
  Ps_KernelArray<int> coedges;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetCoedges, GetTag(), coedges.count(), coedges.out());
  return Ps_TagList<Ps_CoedgeTag>(coedges);
}

Ps_CoedgeTag* Ps_LoopTag::GetCoedgeAt(int index) const {
  Ps_KernelArray<int> coedges;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetCoedges, GetTag(), coedges.count(), coedges.out());
  return Ps_TagPointer<Ps_CoedgeTag>(Ps_TagAt(coedges, index));
}

// Passes no array, so only the count is asked for.
int Ps_LoopTag::GetNumberOfCoedges() const {
  int n = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetCoedges, GetTag(), &n, nullptr);
  return n;
}

bool Ps_LoopTag::IsIsolated() const {
  ZILKMILLogical isolated = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopIsIsolated, GetTag(), &isolated);
  return isolated == 1;
}

bool Ps_LoopTag::IsOuterType(int loopType) {
  return loopType == zilkmil::kLoopTypeOuter || loopType == zilkmil::kLoopTypeWinding ||
         loopType == zilkmil::kLoopTypeLikelyOuter || loopType == zilkmil::kLoopTypeOuterSingular;
}

bool Ps_LoopTag::IsOuter() const {
  // Starts as unclear, which is not among the outer kinds, so a query that fills in nothing
  // answers false.
  ZILKMILLoopTypeEnm loopType = zilkmil::kLoopTypeUnclear;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, GetTag(), &loopType);
  return IsOuterType(loopType);
}

Ps_VertexTag* Ps_LoopTag::GetVertex() const {
  // Loops with edges have vertices too; without this test the first of them would pass for an
  // isolated vertex.
  if (!IsIsolated()) return nullptr;
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetVertices, GetTag(), vertices.count(), vertices.out());
  return Ps_TagPointer<Ps_VertexTag>(Ps_TagAt(vertices, 0));
}

ZILPResult Ps_LoopTag::GetBoundingBox(ZILKBox3D& box) const {
  // The shared reader writes the box only on success.
  return Ps_ReadKernelBox(GetTag(), box);
}
