// The stage-2 healer's dropped body taken out of its assemblies: every instance of it placing a
// new empty assembly instead, then the body deleted, all or nothing.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// The part's instances placing a new empty assembly, then the part deleted; on any refusal the
// instances re-pointed so far place the part again and the assembly goes (it stays while an
// instance refuses to go back). True when the part is gone.
bool ReplaceByEmptyAssembly(int part, const ZILKDynamicArray<int>& instances) {
  int assembly = 0;
  int repointed = 0;
  const auto undo = [&] {
    bool putBack = true;
    for (int i = repointed - 1; i >= 0; --i) {
      if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instances[i], part) != zilkmil::kResultOk)
        putBack = false;
    }
    // An instance that still places the new assembly keeps it.
    if (putBack) Ps_DeleteIfAlive(assembly);
    return false;
  };
  if (!instances.IsEmpty()) {
    if (ZILKMILCreateEmptyAssembly(&assembly) != zilkmil::kResultOk || assembly == 0) {
      assembly = 0;
      return false;
    }
    for (; repointed < instances.Count(); ++repointed)
      if (ZILKMILInstanceReplacePart(instances[repointed], assembly) != zilkmil::kResultOk)
        return undo();
  }
  // The part goes only when nothing places it any more.
  ZILKDynamicArray<int> left;
  if (!Ps_ReferringInstances(part, left) || !left.IsEmpty()) return undo();
  if (ZILKMILDeleteEntity(1, &part) != zilkmil::kResultOk) return undo();
  return true;
}

}  // namespace

bool Ps_Healer2::ReplacePartByAssembly() {
  // Unknown instances could be left on a deleted body: nothing is done.
  ZILKDynamicArray<int> instances;
  if (!Ps_ReferringInstances(Body, instances)) return false;

  bool replaced = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    replaced = ReplaceByEmptyAssembly(Body, instances);
    if (!replaced) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  return replaced;
}
