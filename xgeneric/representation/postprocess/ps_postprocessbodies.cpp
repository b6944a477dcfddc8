// The post-processing's shared body-list work.
#include "representation/postprocess/ps_postprocessbodies.h"

#include <cstdio>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_string.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

Ps_PostprocessBodies::BodyList Ps_PostprocessBodies::CopyList(const BodyList& list) {
  return Ps_CopyArray(list);
}

bool Ps_PostprocessBodies::IsPlaced(int body) {
  Ps_KernelArray<int> instances;
  if (PS_KERNEL_CALL(ZILKMILPartGetReferringInstances, body, instances.count(), instances.out()) !=
      zilkmil::kResultOk)
    return true;
  return instances.Count() > 0;
}

bool Ps_PostprocessBodies::DeleteBody(int body) {
  if (body == 0 || IsPlaced(body)) return false;
  return PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &body) == zilkmil::kResultOk;
}

void Ps_PostprocessBodies::ReplaceByPieces(int body, const ZILKDynamicArray<std::int64_t>& pieces,
                                           BodyList& into) {
  bool kept = false;
  for (std::int64_t piece : pieces) {
    if (piece == 0) continue;
    if (piece == body) kept = true;
    into.Add(Ps_TagPointer<Ps_BodyTag>(static_cast<int>(piece)));
  }
  // A repair that made nothing hands the body back; one that made nothing at all leaves it
  // where it was.
  if (pieces.IsEmpty()) {
    into.Add(Ps_TagPointer<Ps_BodyTag>(body));
    return;
  }
  // A body still placed somewhere stays for those placements.
  if (!kept) static_cast<void>(DeleteBody(body));
}

void Ps_PostprocessBodies::ReportDropped(int body, const char* reason) {
  char text[160];
  std::snprintf(text, sizeof text, "Body %d was left out of the document: %s", body, reason);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}
