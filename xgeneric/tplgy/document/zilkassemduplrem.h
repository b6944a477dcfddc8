// ZILKAssemDuplRem: makes the root assemblies of a document independent of one another, so that
// no kernel body or sub-assembly is reached from two roots; the roots it replaces are recorded in
// an old-to-new map.
#pragma once

#include <cstdint>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"

class Ps_AssemblyTag;

class ZILKAssemDuplRem {
 public:
  using RootList = ZILKDynamicArray<Ps_AssemblyTag*>;
  using ReplacementMap = ZILKHashMap<int64_t, int64_t>;

  explicit ZILKAssemDuplRem(const RootList& rootList);
  ZILKAssemDuplRem(const ZILKAssemDuplRem&) = default;
  ZILKAssemDuplRem& operator=(const ZILKAssemDuplRem&) = default;
  ~ZILKAssemDuplRem() = default;

  // The pass. A root that shares a body or sub-assembly with another is flattened; outside users
  // of the parts of the first root and of each flattened root get private copies; a root still
  // instanced elsewhere is replaced by a copy. A root is deleted only once its replacement
  // exists, and only when nothing places it any more: when the kernel cannot flatten or copy it,
  // it stays as it was, unreplaced (the failing call is reported), and an outside instance whose
  // copy cannot be made keeps its part. A flattened root keeps the root's attributes (its name),
  // and each of its instances those of the instance that placed the same body in the old tree.
  void RemoveDuplicates();
  // The old-to-new root map, copied whole (entries, count and callbacks) into `map`.
  void GetReplacementMap(ReplacementMap& map) const;
  // The roots as they are now: a replaced root's entry holds its replacement.
  const RootList& GetRoots() const { return roots; }

  // Appends the entity to its list when it is not there yet (a body to `bodies`, an assembly to
  // `assemblies`; other classes are ignored) and, for an assembly, goes on through its parts
  // depth first in the kernel's order.
  void CollectParts(int entity, ZILKDynamicArray<int>& bodyList,
                    ZILKDynamicArray<int>& assemblyList) const;
  // Whether a body or assembly of the root (the root included) is reached from another root.
  bool IsSharedRoot(Ps_AssemblyTag* root) const;
  // Whether the entity is the root, or a body or assembly of its tree.
  bool IsInRoot(int entity, Ps_AssemblyTag* root) const;
  // Gives every instance that places a part of the root from outside it a copy of that part.
  void MakeRootIndependent(Ps_AssemblyTag* root);
  // Gives the instances of the body owned outside the root a copy of it, one copy per owner.
  void CopySharedBody(int body, const int* instances, int count, Ps_AssemblyTag* root);

 private:
  // Puts the replacement in the root's place, records it and deletes the old root.
  void ReplaceRoot(int index, int replacement);

  ZILKDynamicArray<int> assemblies;  // of the first root and every flattened root, each once
  ZILKDynamicArray<int> bodies;      // collected the same way
  RootList roots;
  ReplacementMap replacements;
};
