// Coedge tag: topology queries of one kernel coedge.
#include "tplgy/tags/ps_coedgetag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_attmarktagmap.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_kernelbox.h"
#include "tplgy/tags/ps_looptag.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
// A partner query's answer; 0 when the kernel answers the coedge itself.
int OtherThanSelf(int coedge, int partner) {
  // With coedge 7, partner 7 gives 0 and partner 9 gives 9. A partner still 0 after the query
  // stays 0, so both cases end as a null pointer.
  return partner == coedge ? 0 : partner;
}
}  // namespace

int Ps_CoedgeTag::GetTag() const {
  // The object's address is the tag itself, so there is no memory behind `this` and the class can
  // hold no data members.
  return Ps_TagValue(this);
}

bool Ps_CoedgeTag::IsForward() const {
  // Preset to 0, so a query that writes nothing reads as reversed; partner, vertices and domain
  // then follow the reversed branch.
  ZILKMILLogical forward = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeIsForward, GetTag(), &forward);
  return forward == 1;
}

Ps_EdgeTag* Ps_CoedgeTag::GetEdge() const {
  int edge = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetEdge, GetTag(), &edge);
  return Ps_TagPointer<Ps_EdgeTag>(edge);
}

Ps_LoopTag* Ps_CoedgeTag::GetLoop() const {
  int loop = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetLoop, GetTag(), &loop);
  return Ps_TagPointer<Ps_LoopTag>(loop);
}

Ps_FaceTag* Ps_CoedgeTag::GetFace() const {
  // The face is reached through the loop, so a coedge without a loop has no face either.
  const Ps_LoopTag* loop = GetLoop();
  return loop != nullptr ? loop->GetFace() : nullptr;
}

Ps_CoedgeTag* Ps_CoedgeTag::GetNext() const {
  int next = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetNext, GetTag(), &next);
  return Ps_TagPointer<Ps_CoedgeTag>(next);
}

Ps_CoedgeTag* Ps_CoedgeTag::GetPrevious() const {
  int previous = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetPrevious, GetTag(), &previous);
  return Ps_TagPointer<Ps_CoedgeTag>(previous);
}

Ps_CoedgeTag* Ps_CoedgeTag::GetOutPartner() const {
  const int coedge = GetTag();
  int partner = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetOutPartner, coedge, &partner);
  return Ps_TagPointer<Ps_CoedgeTag>(OtherThanSelf(coedge, partner));
}

Ps_CoedgeTag* Ps_CoedgeTag::GetInPartner() const {
  const int coedge = GetTag();
  int partner = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetInPartner, coedge, &partner);
  return Ps_TagPointer<Ps_CoedgeTag>(OtherThanSelf(coedge, partner));
}

Ps_CoedgeTag* Ps_CoedgeTag::GetPartner() const {
  return IsForward() ? GetOutPartner() : GetInPartner();
}

Ps_VertexTag* Ps_CoedgeTag::GetStartVertex() const {
  const Ps_EdgeTag* edge = GetEdge();
  if (edge == nullptr) return nullptr;
  // For an edge from A to B, a forward coedge starts at A and a reversed one at B. GetEndVertex
  // mirrors this choice, and the two must change together.
  return IsForward() ? edge->GetStartVertex() : edge->GetEndVertex();
}

Ps_VertexTag* Ps_CoedgeTag::GetEndVertex() const {
  const Ps_EdgeTag* edge = GetEdge();
  if (edge == nullptr) return nullptr;
  return IsForward() ? edge->GetEndVertex() : edge->GetStartVertex();
}

Gk_Domain Ps_CoedgeTag::GetDomain() const {
  const Ps_EdgeTag* edge = GetEdge();
  // Without an edge the answer is a default-constructed domain and no error is reported; a caller
  // who must tell the difference tests GetEdge first.
  if (edge == nullptr) return Gk_Domain();
  const Gk_Domain domain = edge->GetDomain();
  // A reversed coedge runs against its edge, so the sign changes: edge parameter 5 answers to -5
  // on the coedge.
  return IsForward() ? domain : -domain;
}

ZILPResult Ps_CoedgeTag::GetBoundingBox(ZILKBox3D& box) const {
  return Ps_ReadKernelBox(GetTag(), box);
}

void Ps_CoedgeTag::SetLoopTagValue(const char* key, int64_t value) const {
  const Ps_LoopTag* loop = GetLoop();
  if (loop == nullptr) return;
  // The map hangs on the loop and the coedge's tag picks the entry, so coedges of one loop can use
  // the same key side by side. Without a loop the value is dropped silently.
  Ps_AttmarkTagMap::SetTagValue(loop->GetTag(), key, GetTag(), value);
}

int64_t Ps_CoedgeTag::GetLoopTagValue(const char* key) const {
  const Ps_LoopTag* loop = GetLoop();
  // This 0 looks the same as a stored 0, so it does not prove that a value was set.
  if (loop == nullptr) return 0;
  return Ps_AttmarkTagMap::GetTagValue(loop->GetTag(), key, GetTag());
}
