// The part bodies of an assembly tree, each once, for the document's layer building.
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/ps_documenttag.h"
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
  // The parts of each assembly in turn, from a stack of its own: trees may nest as deep as a file
  // holds them.
  struct Level {
    std::vector<int> parts;
    size_t next;
  };
  std::vector<Level> stack;
  {
    Ps_KernelArray<int> parts;
    PS_KERNEL_CALL_QUIET(ZILKMILAssemblyGetParts, assembly, parts.count(), parts.out());
    if (parts.Data() == nullptr) return false;
    stack.push_back(Level{std::vector<int>(parts.Data(), parts.Data() + parts.Count()), 0});
  }
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.parts.size()) {
      stack.pop_back();
      continue;
    }
    const int part = level.parts[level.next++];
    int partClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass, part, &partClass);
    if (partClass == zilkmil::kClassBody) {
      if (!Holds(bodies, part)) bodies.Add(part);
    } else if (partClass == zilkmil::kClassAssembly) {
      Ps_KernelArray<int> parts;
      PS_KERNEL_CALL_QUIET(ZILKMILAssemblyGetParts, part, parts.count(), parts.out());
      std::vector<int> below;
      if (parts.Data() != nullptr) below.assign(parts.Data(), parts.Data() + parts.Count());
      stack.push_back(Level{std::move(below), 0});
    }
  }
  return true;
}
