// Assembly de-sharing: flattening of shared roots, private copies for outside instances and the
// old-to-new root map.
#include "tplgy/document/zilkassemduplrem.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

int ClassOf(int entity) {
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, entity, &entityClass);
  return entityClass;
}

// The instances that place the part, in creation order; none when the kernel cannot say.
std::vector<int> ReferringInstances(int part) {
  Ps_KernelArray<int> instances;
  PS_KERNEL_CALL_DROPPED(ZILKMILPartGetReferringInstances, part, instances.count(),
                         instances.out());
  return std::vector<int>(instances.Data(), instances.Data() + instances.Count());
}

// The assembly that owns the instance; 0 when it cannot be read.
int OwnerOf(int instance) {
  ZILKMILInstanceDef data;
  data.assembly = 0;
  if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instance, &data) != zilkmil::kResultOk) return 0;
  return data.assembly;
}

// A kernel copy of the part (a body with its geometry, an assembly sharing its parts); 0 when
// the kernel could not make one (the failing call is reported).
int CopyOf(int part) {
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, part, &copy) != zilkmil::kResultOk) return 0;
  return copy;
}

// Points the instance at the part; false when the kernel refused (the failing call is reported).
bool RePoint(int instance, int part) {
  return PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instance, part) == zilkmil::kResultOk;
}

// The instances of the assembly, in the order they were made; none when the kernel cannot say.
std::vector<int> InstancesOf(int assembly) {
  Ps_KernelArray<int> instances;
  PS_KERNEL_CALL_DROPPED(ZILKMILAssemblyGetInstances, assembly, instances.count(), instances.out());
  return std::vector<int>(instances.Data(), instances.Data() + instances.Count());
}

// The instances that place a body somewhere in the tree, in the order the kernel's flattening
// meets them (depth first, an assembly already on the path not entered again): the flat
// assembly's instance i places the body of the i-th of them.
std::vector<int> LeafInstances(int root) {
  std::vector<int> leaves;
  struct Level {
    int assembly;
    std::vector<int> instances;
    size_t next;
  };
  std::vector<Level> stack{{root, InstancesOf(root), 0}};
  std::vector<int> path{root};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.instances.size()) {
      stack.pop_back();
      path.pop_back();
      continue;
    }
    const int instance = level.instances[level.next++];
    ZILKMILInstanceDef data;
    data.part = 0;
    if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instance, &data) != zilkmil::kResultOk) continue;
    const int partClass = ClassOf(data.part);
    if (partClass == zilkmil::kClassBody) {
      leaves.push_back(instance);
    } else if (partClass == zilkmil::kClassAssembly &&
               std::find(path.begin(), path.end(), data.part) == path.end()) {
      path.push_back(data.part);
      stack.push_back({data.part, InstancesOf(data.part), 0});
    }
  }
  return leaves;
}

// A flattened root keeps what the user gave it: the root's attributes (its name first) go onto
// the flat assembly, and each placement's instance's attributes onto the flat instance that
// places the same body. When the counts disagree nothing of the instances is copied.
void KeepFlattenedAttributes(int root, int flat) {
  // Each refusal is reported by the copy itself; the rest is copied all the same.
  static_cast<void>(Ps_AttribTransfer::CopyAttributes(root, flat));
  const std::vector<int> leaves = LeafInstances(root);
  const std::vector<int> made = InstancesOf(flat);
  if (leaves.size() != made.size()) return;
  for (size_t i = 0; i < leaves.size(); ++i) {
    // As above: a refusal is reported, and the other instances keep their names.
    static_cast<void>(Ps_AttribTransfer::CopyAttributes(leaves[i], made[i]));
  }
}

void AddOnce(ZILKDynamicArray<int>& list, int tag) {
  if (!list.Contains(tag)) list.Add(tag);
}

}  // namespace

ZILKAssemDuplRem::ZILKAssemDuplRem(const RootList& rootList) : roots(rootList) {}

void ZILKAssemDuplRem::GetReplacementMap(ReplacementMap& map) const {
  map = replacements;
}

void ZILKAssemDuplRem::CollectParts(int entity, ZILKDynamicArray<int>& bodyList,
                                    ZILKDynamicArray<int>& assemblyList) const {
  // Depth first from a stack of its own, in the order a recursion would meet the entities.
  std::vector<int> pending{entity};
  while (!pending.empty()) {
    const int tag = pending.back();
    pending.pop_back();
    const int entityClass = ClassOf(tag);
    if (entityClass == zilkmil::kClassBody) {
      AddOnce(bodyList, tag);
      continue;
    }
    if (entityClass != zilkmil::kClassAssembly) continue;
    // An assembly met before was gone through then: its parts are collected already.
    if (assemblyList.Contains(tag)) continue;
    assemblyList.Add(tag);
    Ps_KernelArray<int> parts;
    PS_KERNEL_CALL_DROPPED(ZILKMILAssemblyGetParts, tag, parts.count(), parts.out());
    for (int i = parts.Count() - 1; i >= 0; --i) pending.push_back(parts[i]);
  }
}

bool ZILKAssemDuplRem::IsInRoot(int entity, Ps_AssemblyTag* root) const {
  ZILKDynamicArray<int> rootBodies;
  ZILKDynamicArray<int> rootAssemblies;
  CollectParts(Ps_TagValue(root), rootBodies, rootAssemblies);
  return rootBodies.Contains(entity) || rootAssemblies.Contains(entity);
}

bool ZILKAssemDuplRem::IsSharedRoot(Ps_AssemblyTag* root) const {
  ZILKDynamicArray<int> otherBodies;
  ZILKDynamicArray<int> otherAssemblies;
  for (Ps_AssemblyTag* other : roots) {
    if (other != root) CollectParts(Ps_TagValue(other), otherBodies, otherAssemblies);
  }
  ZILKDynamicArray<int> rootBodies;
  ZILKDynamicArray<int> rootAssemblies;
  CollectParts(Ps_TagValue(root), rootBodies, rootAssemblies);
  for (int body : rootBodies) {
    if (otherBodies.Contains(body)) return true;
  }
  for (int assembly : rootAssemblies) {
    if (otherAssemblies.Contains(assembly)) return true;
  }
  return false;
}

void ZILKAssemDuplRem::ReplaceRoot(int index, int replacement) {
  const int old = Ps_TagValue(roots[index]);
  roots[index] = Ps_TagPointer<Ps_AssemblyTag>(replacement);
  (void)replacements.Insert(old, replacement);  // a root met twice keeps its first replacement
  // The kernel deletes an assembly with its own instances but leaves the instances that place it
  // elsewhere: an old root still placed somewhere stays for those placements.
  if (!ReferringInstances(old).empty()) return;
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &old);
}

void ZILKAssemDuplRem::RemoveDuplicates() {
  const int count = roots.Count();
  if (count < 2) return;
  CollectParts(Ps_TagValue(roots[0]), bodies, assemblies);
  // The roots processed below: the first always, then each flattened one.
  std::vector<bool> processed(count, false);
  processed[0] = true;
  bool anyShared = false;
  for (int i = 1; i < count; ++i) {
    if (!IsSharedRoot(roots[i])) continue;
    int flat = 0;
    if (PS_KERNEL_CALL(ZILKMILFlattenAssembly, Ps_TagValue(roots[i]), &flat) !=
            zilkmil::kResultOk ||
        flat == 0) {
      // The root stays as it was, unreplaced: the outside copies made for the processed roots
      // below still take its instances off their parts.
      anyShared = true;
      continue;
    }
    KeepFlattenedAttributes(Ps_TagValue(roots[i]), flat);
    CollectParts(flat, bodies, assemblies);
    ReplaceRoot(i, flat);
    processed[i] = true;
    anyShared = true;
  }
  if (!anyShared) return;
  for (int i = 0; i < count; ++i) {
    if (!processed[i]) continue;
    MakeRootIndependent(roots[i]);
    const int root = Ps_TagValue(roots[i]);
    if (!assemblies.Contains(root) || ReferringInstances(root).empty()) continue;
    const int copy = CopyOf(root);
    if (copy != 0) ReplaceRoot(i, copy);
  }
}

void ZILKAssemDuplRem::MakeRootIndependent(Ps_AssemblyTag* root) {
  ZILKDynamicArray<int> rootBodies;
  ZILKDynamicArray<int> rootAssemblies;
  CollectParts(Ps_TagValue(root), rootBodies, rootAssemblies);
  for (int assembly : rootAssemblies) {
    for (int instance : ReferringInstances(assembly)) {
      const int owner = OwnerOf(instance);
      if (owner == 0 || IsInRoot(owner, root)) continue;
      // Every outside instance gets a copy of its own; one that cannot be made leaves the
      // instance on the shared assembly.
      const int copy = CopyOf(assembly);
      if (copy != 0 && !RePoint(instance, copy))
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
    }
  }
  for (int body : rootBodies) {
    const std::vector<int> instances = ReferringInstances(body);
    CopySharedBody(body, instances.data(), static_cast<int>(instances.size()), root);
  }
}

void ZILKAssemDuplRem::CopySharedBody(int body, const int* instances, int count,
                                      Ps_AssemblyTag* root) {
  ZILKHashMap<int, int> copies;  // outside owner -> its copy of the body
  for (int i = 0; i < count; ++i) {
    const int owner = OwnerOf(instances[i]);
    if (owner == 0 || IsInRoot(owner, root)) continue;
    int copy = copies.GetValue(owner);
    if (copy != 0) {
      // The copy exists: a refusal leaves this instance on the shared body.
      RePoint(instances[i], copy);
      continue;
    }
    copy = CopyOf(body);
    if (copy == 0) continue;  // the instance keeps the shared body
    if (!RePoint(instances[i], copy)) {
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
      continue;
    }
    (void)copies.Insert(owner, copy);  // the owner had no copy yet: it goes in
  }
}
