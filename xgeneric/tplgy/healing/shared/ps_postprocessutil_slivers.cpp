// Dropping the sliver sheets from a list of bodies: what the stitcher does before it sews, and the
// document to its own list.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// A body with neither faces nor edges has nothing to keep; one with faces but no edges (a closed
// sheet) may still have area, so only the sliver test decides on it.
bool IsSliverBody(Ps_BodyTag* body) {
  const bool hasEdges = body->GetEdges().Count() > 0;
  if (!hasEdges && body->GetFaces().Count() == 0) return true;
  int result = zilkmil::kResultOk;
  if (!Ps_PostProcessUtil(body->GetTag()).IsSliverSheet(&result)) return false;
  return result == zilkmil::kResultOk || result == zilkmil::kResultMassPropsDegenerate;
}

}  // namespace

void Ps_PostProcessUtil::RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  int index = 0;
  while (index < bodies.Count()) {
    Ps_BodyTag* body = bodies[index];
    // A null or dead tag has no body left to delete: it only leaves the list.
    if (!Ps_IsAlive(Ps_TagValue(body))) {
      bodies.RemoveAt(index);
      continue;
    }
    if (!IsSliverBody(body)) {
      ++index;
      continue;
    }
    const int tag = body->GetTag();
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    bodies.RemoveAt(index);
  }
}
