// The part bodies of an assembly tree, each once, for the document's layer building.
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_treewalk.h"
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

// The parts are copied into a vector because the kernel array is local to this call. A null array,
// such as an assembly without parts can give, becomes an empty vector.
std::vector<int> PartsOf(int assembly) {
  Ps_KernelArray<int> parts;
  PS_KERNEL_CALL_DROPPED(ZILKMILAssemblyGetParts, assembly, parts.count(), parts.out());
  if (parts.Data() == nullptr) return std::vector<int>();
  return std::vector<int>(parts.Data(), parts.Data() + parts.Count());
}

}  // namespace

bool Ps_DocumentTag::CollectAssemblyBodies(int assembly, ZILKDynamicArray<int>& bodies) {
  // An empty part list answers false and leaves bodies untouched; true does not promise that a
  // body was added.
  if (PartsOf(assembly).empty()) return false;
  Ps_WalkDepthFirst(assembly, PartsOf, [&](int part) {
    int partClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, part, &partClass);
    // The check covers what the caller's list already held, so repeated calls can share one list
    // without duplicates.
    if (partClass == zilkmil::kClassBody && !Holds(bodies, part)) bodies.Add(part);
    // Only an assembly goes back to the walk, since PartsOf takes an assembly.
    return partClass == zilkmil::kClassAssembly ? part : 0;
  });
  return true;
}
