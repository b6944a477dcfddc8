// How the cocoon's healing replaces a body: by the bodies a repair made in its place, or by the
// lumps and sheet pieces cut from it; every body left out of the list is deleted.
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

bool CocoonReplaceLists(const ZILKDynamicArray<Ps_BodyTag*>& list, Ps_BodyTag* body) {
  for (Ps_BodyTag* listed : list)
    if (listed == body) return true;
  return false;
}

// The body's crossing faces taken apart: the pieces replace the body, which is deleted unless
// the pieces name it; with no pieces the body stays.
void CocoonUnstitchInto(Ps_BodyTag* body, ZILKDynamicArray<Ps_BodyTag*>& out) {
  const int tag = Ps_TagValue(body);
  const ZILKDynamicArray<Ps_BodyTag*> pieces = Ps_Healer::UnstitchInconsistentFaces(tag, false);
  if (pieces.IsEmpty()) {
    out.Add(body);
    return;
  }
  out.Add(pieces);
  if (!CocoonReplaceLists(pieces, body)) PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &tag);
}

}  // namespace

ZILKDynamicArray<Ps_BodyTag*> Ps_CocoonTag::ReplaceBody(const ZILKDynamicArray<int>& results,
                                                        int index) {
  ZILKDynamicArray<Ps_BodyTag*> replacements;
  for (const int result : results) replacements.Add(Ps_TagPointer<Ps_BodyTag>(result));
  if (index < 0 || index >= bodies_.Count()) {
    // No body of the list is meant: nothing is deleted.
    Gk_ErrMgr::doAssert("ps_cocoonhealing_replace", __LINE__);
    return replacements;
  }
  Ps_BodyTag* body = bodies_[index];
  const int tag = Ps_TagValue(body);
  if (tag != 0 && !CocoonReplaceLists(replacements, body))
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &tag);
  return replacements;
}

void Ps_CocoonTag::SplitInconsistentBody(Ps_BodyTag* body, ZILKDynamicArray<Ps_BodyTag*>& out) {
  const int tag = Ps_TagValue(body);
  if (tag == 0) {
    out.Add(body);
    return;
  }
  // The lumps the body was disjoined into (the body keeps the first), each taken apart in turn.
  const ZILKDynamicArray<Ps_BodyTag*> lumps = Ps_Healer::DisjoinInconsistentLumps(tag, false);
  if (lumps.IsEmpty()) {
    CocoonUnstitchInto(body, out);
    return;
  }
  for (Ps_BodyTag* lump : lumps) CocoonUnstitchInto(lump, out);
}
