// The translation partition: creation, copy-back of a document's entities, restore.
#include "util/partitions/zilkgenericpartitionmgr.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "util/partitions/ps_partitioncopier.h"
#include "util/partitions/zilkgenericpartitioncontents.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The milestones of a partition (its initial one excepted, which the kernel keeps) are dropped.
void DropMileStones(int partition) {
  Ps_KernelArray<int> milestones;
  if (ZILKMILPartitionAskMilestones(partition, milestones.count(), milestones.out()) !=
      zilkmil::kResultOk) {
    return;
  }
  Ps_KernelArray<int> deleted;
  PS_KERNEL_CALL_QUIET(ZILKMILMilestoneDelete, milestones.Count(), milestones.Data(),
                       deleted.count(), deleted.out());
}

}  // namespace

ZILKGenericPartitionMgr& ZILKGenericPartitionMgr::GetInstance() {
  static ZILKGenericPartitionMgr instance;
  return instance;
}

ZILKGenericPartitionMgr::~ZILKGenericPartitionMgr() {
  if (runCount_ > 0) --runCount_;
  if (runCount_ > 0) RestorePartition();
}

bool ZILKGenericPartitionMgr::CreatePartition() {
  const int previous = runCount_++;
  if (previous >= 1) return false;
  if (PS_KERNEL_CALL(ZILKMILSessionGetCurrentPartition, &oldPartition_) != zilkmil::kResultOk)
    return false;
  if (ZILKMILPartitionCreateEmpty(&currPartition_) != zilkmil::kResultOk) return false;
  // A translation partition that cannot be made current is no place to translate in.
  return PS_KERNEL_CALL(ZILKMILPartitionSetCurrent, currPartition_) == zilkmil::kResultOk;
}

bool ZILKGenericPartitionMgr::ResetPartition() {
  if (runCount_ <= 0) return false;  // unbalanced reset: nothing of ours to restore
  --runCount_;
  if (runCount_ > 0) return false;
  RestorePartition();
  return true;
}

bool ZILKGenericPartitionMgr::CopyEntitiesToPartition(ZILKGenericPartitionMgr& manager,
                                                      ZILKGenericPartitionContents* document) {
  // No translation partition in use (none made yet, or the last translation's restored): the
  // partitions the manager remembers are no place to move a document's entities to or from.
  if (document == nullptr || manager.oldPartition_ == 0 || manager.runCount_ <= 0) return false;
  return manager.CopyEntitiesToPartition(manager.oldPartition_, document);
}

bool ZILKGenericPartitionMgr::CopyEntitiesToPartition(const int& target,
                                                      ZILKGenericPartitionContents*& document) {
  if (document == nullptr || target == 0) return false;
  // The copies are made in the current partition: the document keeps its entities when the
  // target cannot be made current.
  if (PS_KERNEL_CALL(ZILKMILPartitionSetCurrent, target) != zilkmil::kResultOk) return false;
  ZILKDynamicArray<int> bodies;
  ZILKDynamicArray<int> assemblies;
  document->TakeEntities(bodies, assemblies);
  DropMileStones(currPartition_);

  // An entity that cannot be copied back is moved back instead, so that emptying the translation
  // partition does not take it; the copy step then reports failure all the same.
  int failed = 0, lost = 0;
  Ps_PartitionCopier mover(target, currPartition_);
  for (const int tag : bodies) {
    int copy = 0;
    if (ZILKMILCopyEntity(tag, &copy) == zilkmil::kResultOk && copy != 0) {
      if (ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk)
        ZILKWarning::Printf("A body copied out of the translation partition stays in it too.");
      // A copied body is a body: the document lists it.
      (void)document->AddCopy(copy);
      continue;
    }
    ++failed;
    if (ZILKMILBodyChangePartition(tag, target) == zilkmil::kResultOk) {
      // A moved body is a body: the document lists it.
      (void)document->AddCopy(tag);
    } else {
      ++lost;
    }
  }
  for (const int tag : assemblies) {
    int copy = 0;
    if (document->CopyAssembly(tag, copy).IsSuccess() && copy != 0) {
      if (ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk)
        ZILKWarning::Printf("An assembly copied out of the translation partition stays in it too.");
      // A copied assembly is an assembly: the document lists it.
      (void)document->AddCopy(copy);
      continue;
    }
    ++failed;
    // The tree is rebuilt in the caller's partition around its part bodies, which are moved.
    const int moved = mover.CopyEntity(tag, false);
    if (moved != 0 && document->AddCopy(moved)) continue;
    ++lost;
  }
  if (PS_KERNEL_CALL(ZILKMILPartitionSetCurrent, currPartition_) != zilkmil::kResultOk)
    ZILKWarning::Printf("The translation partition could not be made current again.");
  if (failed > 0) {
    ZILKError::Printf(
        "%d of %d bodies and assemblies could not be copied out of the translation partition; "
        "%d of them were moved out instead and %d are lost with it.",
        failed, bodies.Count() + assemblies.Count(), failed - lost, lost);
    return false;
  }
  return true;
}

void ZILKGenericPartitionMgr::RestorePartition() {
  if (currPartition_ == oldPartition_) return;
  DeleteAllEntities(currPartition_);
  DropMileStones(currPartition_);
  // A plain kernel call: this also runs from the destructor, where no abort may be taken.
  if (ZILKMILPartitionSetCurrent(oldPartition_) != zilkmil::kResultOk)
    ZILKWarning::Printf("The partition in use before the translation could not be made current.");
  ZILKDynamicArray<int> recorded = Ps_System::Instance.GetPMArray(currPartition_);
  recorded.Clear();
  int initial = 0;
  if (ZILKMILPartitionAskInitialMilestone(currPartition_, &initial) == zilkmil::kResultOk) {
    Ps_KernelArray<int> created, deleted, modified;
    PS_KERNEL_CALL_QUIET(ZILKMILMilestoneGoto, initial, created.count(), created.out(),
                         deleted.count(), deleted.out(), modified.count(), modified.out());
  }
}

void ZILKGenericPartitionMgr::EndSession() {
  // A host's session goes on after ours: its partition is current again, as after a translation.
  if (runCount_ > 0 && oldPartition_ != 0 && currPartition_ != oldPartition_ &&
      ZILKMILPartitionSetCurrent(oldPartition_) != zilkmil::kResultOk)
    ZILKWarning::Printf("The partition in use before the translation could not be made current.");
  runCount_ = 0;
  oldPartition_ = 0;
  currPartition_ = 0;
}

void ZILKGenericPartitionMgr::DeleteAllEntities(int partition) {
  using Ask = ZILKMILResult (*)(int, int*, int**);
  const Ask asks[] = {&ZILKMILPartitionAskAssemblies, &ZILKMILPartitionAskBodies,
                      &ZILKMILPartitionAskGeoms, &ZILKMILPartitionAskTransfs};
  for (Ask ask : asks) {
    // A plain kernel read: this also runs from the destructor, where no abort may be taken; what
    // cannot be listed is not deleted.
    Ps_KernelArray<int> entities;
    if (ask(partition, entities.count(), entities.out()) != zilkmil::kResultOk) continue;
    if (entities.Data() != nullptr)
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, entities.Count(), entities.Data());
  }
}

ZILKMILResult ZILKGenericPartitionMgr::DeleteAllMileStones(int partition) {
  Ps_KernelArray<int> milestones;
  const ZILKMILResult asked =
      ZILKMILPartitionAskMilestones(partition, milestones.count(), milestones.out());
  if (asked != zilkmil::kResultOk) return asked;
  Ps_KernelArray<int> deleted;
  return ZILKMILMilestoneDelete(milestones.Count(), milestones.Data(), deleted.count(),
                                deleted.out());
}
