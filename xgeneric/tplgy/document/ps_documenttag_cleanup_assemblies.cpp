// Cleaning the document's assembly list: dead tags dropped, assemblies without parts deleted
// with the instances that place them, down the tree.
#include <unordered_set>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// The kernel is asked directly where a failure is an expected answer (a tag deleted earlier in
// the clean-up): such answers are not faults to report.
bool IsDeadTag(int entity) {
  int entityClass = zilkmil::kClassNone;
  return ZILKMILEntityGetClass(entity, &entityClass) == zilkmil::kResultNotAnEntity;
}

// Deletes the assembly, and the instances that place it, when the kernel lists no part of it;
// then goes the same way through its sub-assemblies. A sub-assembly met again through another
// parent was handled the first time.
void DeleteEmptySubAssemblies(int assembly, std::unordered_set<int>& visited) {
  if (!visited.insert(assembly).second) return;
  Ps_KernelArray<int> parts;
  if (ZILKMILAssemblyGetParts(assembly, parts.count(), parts.out()) != zilkmil::kResultOk) return;
  if (parts.Count() == 0) {
    Ps_KernelArray<int> instances;
    if (ZILKMILPartGetReferringInstances(assembly, instances.count(), instances.out()) ==
            zilkmil::kResultOk &&
        instances.Count() > 0) {
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, instances.Count(), instances.Data());
    }
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &assembly);
  }
  for (int i = 0; i < parts.Count(); ++i) {
    int partClass = zilkmil::kClassNone;
    if (ZILKMILEntityGetClass(parts[i], &partClass) != zilkmil::kResultOk) continue;
    if (partClass == zilkmil::kClassAssembly) DeleteEmptySubAssemblies(parts[i], visited);
  }
}

// False for an assembly to drop from the list: dead, or without parts. An assembly whose parts
// cannot be listed for another reason stays.
bool KeepsListedAssembly(int assembly) {
  Ps_KernelArray<int> parts;
  const ZILKMILResult result = ZILKMILAssemblyGetParts(assembly, parts.count(), parts.out());
  if (result == zilkmil::kResultNotAnEntity) return false;
  return result != zilkmil::kResultOk || parts.Count() > 0;
}

}  // namespace

int Ps_DocumentTag::RemoveEmptyAssemblies() {
  for (int i = assemblies_.Count() - 1; i >= 0; --i) {
    if (IsDeadTag(Ps_TagValue(assemblies_[i]))) assemblies_.RemoveAt(i);
  }
  std::unordered_set<int> visited;
  for (int i = 0; i < assemblies_.Count(); ++i) {
    DeleteEmptySubAssemblies(Ps_TagValue(assemblies_[i]), visited);
  }
  for (int i = assemblies_.Count() - 1; i >= 0; --i) {
    if (!KeepsListedAssembly(Ps_TagValue(assemblies_[i]))) assemblies_.RemoveAt(i);
  }
  return assemblies_.Count();
}
