// Placements of assembly trees at another length unit.
#include "tplgy/tags/ps_placementscale.h"

#include <unordered_set>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

// Works from a stack of pending assemblies. Tops and parts share one set of seen tags, and a tag
// enters it before it is pushed, so an assembly placed under several parents, or given as a top
// and also placed as a part, is expanded once.
void Ps_CollectAssemblyTrees(const std::vector<int>& tops, std::vector<int>& assemblies,
                             std::vector<int>& bodies) {
  std::unordered_set<int> seen;
  std::vector<int> pending;
  for (const int top : tops) {
    if (top != 0 && seen.insert(top).second) pending.push_back(top);
  }
  while (!pending.empty()) {
    const int assembly = pending.back();
    pending.pop_back();
    assemblies.push_back(assembly);
    Ps_KernelArray<int> parts;
    // An assembly whose parts cannot be read stays in the output, with nothing found below it.
    if (PS_KERNEL_CALL(ZILKMILAssemblyGetParts, assembly, parts.count(), parts.out()) !=
        zilkmil::kResultOk)
      continue;
    for (int i = 0; i < parts.Count(); ++i) {
      const int part = parts[i];
      if (!seen.insert(part).second) continue;
      int partClass = zilkmil::kClassNone;
      // The part is already marked as seen, so it is not asked again when another assembly places
      // it.
      if (PS_KERNEL_CALL(ZILKMILEntityGetClass, part, &partClass) != zilkmil::kResultOk) continue;
      if (partClass == zilkmil::kClassAssembly) pending.push_back(part);
      if (partClass == zilkmil::kClassBody) bodies.push_back(part);
    }
  }
}

bool Ps_ScalePlacements(int assembly, double factor) {
  Ps_KernelArray<int> instances;
  if (PS_KERNEL_CALL(ZILKMILAssemblyGetInstances, assembly, instances.count(), instances.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < instances.Count(); ++i) {
    ZILKMILInstanceDef placed;
    if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instances[i], &placed) != zilkmil::kResultOk)
      return false;
    if (placed.transform == 0) continue;  // placed where it stands, at any unit
    // With w = 2, a translation entry of 10 places the part at 5; a factor of 3 makes the entry 30
    // and the place 15. The rotation and w stay as they are.
    ZILKMILMorphDef morph;
    if (PS_KERNEL_CALL(ZILKMILTransformGetData, placed.transform, &morph) != zilkmil::kResultOk)
      return false;
    // The translation in the matrix's own scale: x -> (R x + t) / w.
    for (int row = 0; row < 3; ++row) morph.matrix[row][3] *= factor;
    // A new transform replaces the old one instead of changing it, so one shared by several
    // instances cannot be scaled twice.
    int scaled = 0;
    if (PS_KERNEL_CALL(ZILKMILCreateTransform, &morph, &scaled) != zilkmil::kResultOk) return false;
    if (PS_KERNEL_CALL(ZILKMILInstanceReplaceTransform, instances[i], scaled) != zilkmil::kResultOk)
      return false;
  }
  return true;
}
