// The merge of a list of bodies into one body: region combination and union.
#include "tplgy/tags/ps_bodymerge.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_booleanunite.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A solid of one solid region: the kernel's exterior region and the solid one.
constexpr int kOneSolidRegion = 2;

// Moves the contents of body into region; false (reported) when the kernel refused.
bool Combine(int region, int body) {
  if (PS_KERNEL_CALL(ZILKMILRegionCombineBodies, region, body) == zilkmil::kResultOk) return true;
  Gk_ErrMgr::doAssert("the region combination failed", __FILE__, __LINE__);
  return false;
}

}  // namespace

int Ps_BodyMerge::GetOpenRegion(int body) {
  Ps_KernelArray<int> regions;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetLumps, body, regions.count(), regions.out());
  for (int i = 0; i < regions.Count(); ++i) {
    ZILKMILLogical solid = 1;
    PS_KERNEL_CALL_DROPPED(ZILKMILRegionIsSolid, regions[i], &solid);
    if (solid == 0) return regions[i];
  }
  return 0;
}

Ps_BodyTag* Ps_BodyMerge::MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies) {
  Ps_BodyTag* merged = nullptr;
  ZILKDynamicArray<Ps_BodyTag*> unmerged;
  // The merged body, or none, is the answer; the bodies left unmerged stay as they are.
  (void)MergeBodies(bodies, merged, unmerged);
  return merged;
}

ZILPResult Ps_BodyMerge::MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies, Ps_BodyTag*& merged,
                                     ZILKDynamicArray<Ps_BodyTag*>& unmerged) {
  merged = nullptr;
  if (bodies.Count() == 0) return ZILPResult();
  if (bodies.Count() == 1) {
    merged = bodies[0];
    return ZILPResult();
  }
  ZILKDynamicArray<int> oneRegionSolids, otherSolids, rest;
  for (int i = 0; i < bodies.Count(); ++i) {
    const int body = Ps_TagValue(bodies[i]);
    if (body == 0) continue;  // no body to merge
    int type = -1;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, body, &type);
    if (type != zilkmil::kBodyTypeSolid) {
      rest.Add(body);
      continue;
    }
    Ps_KernelArray<int> regions;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetLumps, body, regions.count(), regions.out());
    (regions.Count() == kOneSolidRegion ? oneRegionSolids : otherSolids).Add(body);
  }
  auto keepApart = [&unmerged](int body) { unmerged.Add(Ps_TagPointer<Ps_BodyTag>(body)); };

  // Solids of one solid region become extra regions of the first of them.
  if (oneRegionSolids.Count() > 0) {
    const int gathering = oneRegionSolids[0];
    const int open = GetOpenRegion(gathering);
    for (int i = 1; i < oneRegionSolids.Count(); ++i) {
      const int body = oneRegionSolids[i];
      int entityClass = zilkmil::kClassNone;
      if (PS_KERNEL_CALL(ZILKMILEntityGetClass, body, &entityClass) != zilkmil::kResultOk ||
          entityClass != zilkmil::kClassBody) {
        keepApart(body);
        continue;
      }
      if (!Combine(open, body)) keepApart(body);
    }
    otherSolids.Add(gathering);
  }

  // The other solids are united into the first of them, one by one.
  int target = 0;
  if (otherSolids.Count() > 0) {
    target = otherSolids[0];
    const Ps_BooleanUnite unite;
    for (int i = 1; i < otherSolids.Count(); ++i) {
      const int tool = otherSolids[i];
      if (!unite.Run(target, 1, &tool)) keepApart(tool);
    }
  }

  // Everything else moves into the first non-solid region of the result.
  if (rest.Count() > 0) {
    int first = 0;
    if (target == 0) {
      target = rest[0];
      first = 1;
    }
    const int open = GetOpenRegion(target);
    for (int i = first; i < rest.Count(); ++i)
      if (!Combine(open, rest[i])) keepApart(rest[i]);
  }

  merged = Ps_TagPointer<Ps_BodyTag>(target);
  return unmerged.Count() == 0 ? ZILPResult() : ZILPResult(zilk_result::kFailure);
}
