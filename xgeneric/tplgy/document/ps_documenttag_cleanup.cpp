// Keeping the document's lists in step with the kernel: sliver sheets dropped, assemblies
// replaced, components named, and cocoons of bodies handed out.
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_postprocessutil.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/ps_attribtransfer.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// Asked directly: a tag deleted before is an expected answer here, not a fault to report.
bool IsLive(Ps_BodyTag* body) {
  ZILKMILLogical alive = 0;
  return ZILKMILIsEntity(Ps_TagValue(body), &alive) == zilkmil::kResultOk && alive != 0;
}

// A body with neither faces nor edges has nothing to keep; one with faces but no edges (a closed
// sheet) may still have area, so only the sliver test decides on it.
bool IsSliverBody(Ps_BodyTag* body) {
  const bool hasEdges = body->GetEdges().Count() > 0;
  if (!hasEdges && body->GetFaces().Count() == 0) return true;
  int result = zilkmil::kResultOk;
  if (!Ps_PostProcessUtil(body->GetTag()).IsSliverSheet(&result)) return false;
  return result == zilkmil::kResultOk || result == zilkmil::kResultMassPropsDegenerate;
}

template <class T>
int IndexOf(const ZILKDynamicArray<T>& list, const T& value) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i] == value) return i;
  }
  return -1;
}

}  // namespace

void Ps_DocumentTag::RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  int index = 0;
  while (index < bodies.Count()) {
    Ps_BodyTag* body = bodies[index];
    // A null or dead tag has no body left to delete: it only leaves the list.
    if (!IsLive(body)) {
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

void Ps_DocumentTag::ReplaceAssemblies(ZILKHashMap<Ps_AssemblyTag*, Ps_AssemblyTag*> replacements) {
  replacements.ResetCursor();
  Ps_AssemblyTag* oldAssembly = nullptr;
  Ps_AssemblyTag* newAssembly = nullptr;
  while (replacements.GetNext(oldAssembly, newAssembly)) {
    const int index = IndexOf(assemblies_, oldAssembly);
    if (index < 0) continue;
    assemblies_.RemoveAt(index);
    assemblies_.InsertAt(index, newAssembly);
  }
}

ZILPResult Ps_DocumentTag::SetComponentName(ZILKString name) {
  if (name.IsEmpty()) return zilk_result::kFailure;
  // An entity that refuses its name keeps the old one; the others are named all the same.
  for (int i = 0; i < bodies_.Count(); ++i) {
    if (bodies_[i] == nullptr) continue;
    static_cast<void>(Ps_AttribTransfer::PrependName(bodies_[i]->GetTag(), name));
  }
  for (int i = 0; i < assemblies_.Count(); ++i) {
    if (assemblies_[i] == nullptr) continue;
    static_cast<void>(Ps_AttribTransfer::SetAttName(assemblies_[i]->GetTag(), name));
  }
  return zilk_result::kSuccess;
}

Ps_CocoonTagHandle Ps_DocumentTag::CreateCocoon() {
  return Ps_CocoonTagHandle(new Ps_CocoonTag());
}

ZILKDynamicArray<Ps_BodyTag*> Ps_DocumentTag::FetchBodies(Ps_CocoonTagHandle cocoon) {
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  if (cocoon.Get() != nullptr) bodies = cocoon->FetchBodies();
  cocoon.Reset();
  return bodies;
}
