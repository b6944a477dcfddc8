// Keeping the document's lists in step with the kernel: sliver sheets dropped, assemblies
// replaced, components named, and cocoons of bodies handed out.
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

template <class T>
int IndexOf(const ZILKDynamicArray<T>& list, const T& value) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i] == value) return i;
  }
  return -1;
}

}  // namespace

void Ps_DocumentTag::RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  Ps_HealingSeam::RemoveSliverSheets(bodies);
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
    // A refusal keeps the body's old name.
    static_cast<void>(Ps_AttribTransfer::PrependName(bodies_[i]->GetTag(), name));
  }
  for (int i = 0; i < assemblies_.Count(); ++i) {
    if (assemblies_[i] == nullptr) continue;
    // A refusal keeps the assembly's old name.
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
