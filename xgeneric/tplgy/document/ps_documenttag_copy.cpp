// Copying kernel entities, assembly trees with their parts, into the current partition.
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "gk/gk_errmgr.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documentutilities.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil.h"

namespace {

// A copy of an instance's transform in the current partition; 0 for none or when it could not
// be copied.
int CopyTransform(int transform) {
  if (transform == 0) return 0;
  ZILKMILMorphDef morph;
  if (ZILKMILTransformGetData(transform, &morph) != zilkmil::kResultOk) return 0;
  int copy = 0;
  return ZILKMILCreateTransform(&morph, &copy) == zilkmil::kResultOk ? copy : 0;
}

}  // namespace

ZILPResult Ps_DocumentTag::CopyEntity(int entity, int& copy, ZILKDynamicArray<int>& parts,
                                      bool flatten) {
  copy = 0;
  int entityClass = zilkmil::kClassNone;
  if (ZILKMILEntityGetClass(entity, &entityClass) != zilkmil::kResultOk)
    return ZILPResult(zilk_result::kFailure);
  if (entityClass != zilkmil::kClassAssembly) {
    int made = 0;
    if (ZILKMILCopyEntity(entity, &made) != zilkmil::kResultOk || made == 0)
      return ZILPResult(zilk_result::kFailure);
    copy = made;
    if (entityClass == zilkmil::kClassBody) parts.Add(made);
    return ZILPResult();
  }

  ZILKHashMap<int, int> assemblies, copiedParts;
  int source = entity;
  int intermediate = 0;
  if (flatten) {
    if (ZILKMILCopyEntity(entity, &intermediate) == zilkmil::kResultOk && intermediate != 0) {
      int flat = 0;
      if (ZILKMILFlattenAssembly(intermediate, &flat) == zilkmil::kResultOk && flat != 0) {
        if (ZILKMILDeleteEntity(1, &intermediate) == zilkmil::kResultOk) intermediate = flat;
      }
      source = intermediate;
    }
  }
  copy = CopyAssemblyTree(source, assemblies, copiedParts);
  if (intermediate != 0 && ZILKMILDeleteEntity(1, &intermediate) != zilkmil::kResultOk)
    Gk_ErrMgr::doAssert("the flattened working assembly could not be deleted", __FILE__, __LINE__);
  int from = 0, to = 0;
  copiedParts.ResetCursor();
  while (copiedParts.GetNext(from, to)) parts.Add(to);
  return copy != 0 ? ZILPResult() : ZILPResult(zilk_result::kFailure);
}

int Ps_DocumentTag::CopyAssemblyTree(int assembly, ZILKHashMap<int, int>& assemblies,
                                     ZILKHashMap<int, int>& parts) {
  int known = 0;
  if (assemblies.Get(assembly, known)) return known;
  // Each assembly's copy is made empty and placed in its parent's copy before it is filled: the
  // kernel's check that a placement closes no loop then walks an empty tree, and a tree of any
  // depth is copied from a list of its own, without recursion.
  int top = 0;
  if (ZILKMILCreateEmptyAssembly(&top) != zilkmil::kResultOk) return 0;
  assemblies.Add(assembly, top);
  std::vector<std::pair<int, int>> unfilled{{assembly, top}};  // source, its empty copy
  while (!unfilled.empty()) {
    const auto [source, copy] = unfilled.back();
    unfilled.pop_back();
    Ps_KernelArray<int> instances;
    if (ZILKMILAssemblyGetInstances(source, instances.count(), instances.out()) !=
        zilkmil::kResultOk)
      continue;
    for (int i = 0; i < instances.Count(); ++i) {
      ZILKMILInstanceDef old;
      if (ZILKMILInstanceGetData(instances[i], &old) != zilkmil::kResultOk) continue;
      int partClass = zilkmil::kClassNone;
      if (ZILKMILEntityGetClass(old.part, &partClass) != zilkmil::kResultOk) continue;
      int part = 0;
      if (partClass == zilkmil::kClassAssembly) {
        if (!assemblies.Get(old.part, part)) {
          if (ZILKMILCreateEmptyAssembly(&part) != zilkmil::kResultOk) part = 0;
          if (part != 0) {
            assemblies.Add(old.part, part);
            unfilled.emplace_back(old.part, part);
          }
        }
      } else if (!parts.Get(old.part, part)) {
        if (ZILKMILCopyEntity(old.part, &part) != zilkmil::kResultOk) part = 0;
        if (part != 0) parts.Add(old.part, part);
      }
      if (part == 0) continue;
      ZILKMILInstanceDef placed;
      placed.part = part;
      placed.transform = CopyTransform(old.transform);
      placed.assembly = copy;
      int instance = 0;
      if (ZILKMILInstanceCreate(&placed, &instance) != zilkmil::kResultOk || instance == 0)
        continue;
      // The new instance shows, hides, names and records what the old one did.
      static_cast<void>(CopyEntityAttributes(instances[i], instance));
    }
    instances.Release();
    // The copy reports each attribute the new assembly refuses; the assembly is kept without it.
    static_cast<void>(Ps_AttribTransfer::CopyAttributes(source, copy));
  }
  return top;
}
