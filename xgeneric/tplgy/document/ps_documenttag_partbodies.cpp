// The part bodies of an assembly tree, each once, for the document's layer building.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

bool Holds(const ZILKDynamicArray<int>& list, int tag) {
  for (int held : list) {
    if (held == tag) return true;
  }
  return false;
}

}  // namespace

bool Ps_DocumentTag::CollectAssemblyBodies(int assembly, ZILKDynamicArray<int>& bodies) {
  Ps_KernelArray<int> parts;
  if (PS_KERNEL_CALL(ZILKMILAssemblyGetParts, assembly, parts.count(), parts.out()) !=
          zilkmil::kResultOk ||
      parts.Data() == nullptr)
    return false;
  for (int i = 0; i < parts.Count(); ++i) {
    const int part = parts[i];
    int partClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, part, &partClass);
    if (partClass == zilkmil::kClassBody) {
      if (!Holds(bodies, part)) bodies.Add(part);
    } else if (partClass == zilkmil::kClassAssembly) {
      CollectAssemblyBodies(part, bodies);
    }
  }
  return true;
}
