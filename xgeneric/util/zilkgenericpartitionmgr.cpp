// The translation partition: creation, copy-back of a document's entities, restore.
#include "zilkgenericpartitionmgr.h"

#include <cstdint>

#include "ps_documenttag.h"
#include "ps_kernelarray.h"
#include "ps_system.h"
#include "util/ps_partitioncopier.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The kernel's integer tag is carried in the pointer's value, so the pointer is converted and not
// dereferenced: a pointer of value 0x2A gives 42. The step through intptr_t is needed where
// pointers are wider than int.
template <class Tag>
int ToInt(const Tag* tag) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(tag));
}

// The milestones of a partition (its initial one excepted, which the kernel keeps) are dropped.
void DropMileStones(int partition) {
  Ps_KernelArray<int> milestones;
  if (ZILKMILPartitionAskMilestones(partition, milestones.count(), milestones.out()) !=
      zilkmil::kResultOk) {
    return;
  }
  Ps_KernelArray<int> deleted;
  (void)ZILKMILMilestoneDelete(milestones.Count(), milestones.Data(), deleted.count(),
                               deleted.out());
}

}  // namespace

// One instance, built on the first call, holds the run count and both partition tags, so nested
// translations share the same state.
ZILKGenericPartitionMgr& ZILKGenericPartitionMgr::GetInstance() {
  static ZILKGenericPartitionMgr instance;
  return instance;
}

ZILKGenericPartitionMgr::~ZILKGenericPartitionMgr() {
  if (runCount_ > 0) --runCount_;
  if (runCount_ > 0) RestorePartition();
}

// Calls nest through the run count, and only the outermost creates a partition. With two calls the
// count goes 0 to 1 and creates, then 1 to 2 and returns false. False therefore also means that a
// translation is already running, not just that creation failed.
bool ZILKGenericPartitionMgr::CreatePartition() {
  const int previous = runCount_++;
  if (previous >= 1) return false;
  (void)ZILKMILSessionGetCurrentPartition(&oldPartition_);
  if (ZILKMILPartitionCreateEmpty(&currPartition_) != zilkmil::kResultOk) return false;
  (void)ZILKMILPartitionSetCurrent(currPartition_);
  return true;
}

// Counterpart of CreatePartition: after two creates, the first reset takes the count from 2 to 1
// and returns false, the second takes it to 0, restores and returns true.
bool ZILKGenericPartitionMgr::ResetPartition() {
  if (runCount_ <= 0) return false;  // unbalanced reset: nothing of ours to restore
  --runCount_;
  if (runCount_ > 0) return false;
  RestorePartition();
  return true;
}

// Uses the partition that was current when the outermost run began as the target; a tag of 0
// counts as none recorded.
bool ZILKGenericPartitionMgr::CopyEntitiesToPartition(ZILKGenericPartitionMgr& manager,
                                                      Ps_DocumentTag* document) {
  if (document == nullptr || manager.oldPartition_ == 0) return false;
  return manager.CopyEntitiesToPartition(manager.oldPartition_, document);
}

bool ZILKGenericPartitionMgr::CopyEntitiesToPartition(const int& target,
                                                      Ps_DocumentTag*& document) {
  if (document == nullptr || target == 0) return false;
  // Both lists are taken before the document is emptied, because the loops below walk the old tags
  // while adding the new ones to the same document.
  const ZILKDynamicArray<Ps_BodyTag*> bodies = document->GetSolids();
  const ZILKDynamicArray<Ps_AssemblyTag*> assemblies = document->GetAssemblies();
  document->EmptyBodyVector();
  document->EmptyAssemblyVector();
  DropMileStones(currPartition_);
  (void)ZILKMILPartitionSetCurrent(target);

  // An entity that cannot be copied back is moved back instead, so that emptying the translation
  // partition does not take it; the copy step then reports failure all the same.
  int failed = 0, lost = 0;
  Ps_PartitionCopier mover(target, currPartition_);
  for (Ps_BodyTag* body : bodies) {
    const int tag = ToInt(body);
    int copy = 0;
    if (ZILKMILCopyEntity(tag, &copy) == zilkmil::kResultOk && copy != 0) {
      // The original is deleted only once its copy exists. If the deletion fails the copy is still
      // good, so this warns and does not count as a failure.
      if (ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk)
        ZILKWarning::Printf("A body copied out of the translation partition stays in it too.");
      (void)document->AddEntity(copy);
      continue;
    }
    ++failed;
    // A moved body keeps its tag, so the document gets the old tag back.
    if (ZILKMILBodyChangePartition(tag, target) == zilkmil::kResultOk) {
      (void)document->AddEntity(tag);
    } else {
      ++lost;
    }
  }
  for (Ps_AssemblyTag* assembly : assemblies) {
    const int tag = ToInt(assembly);
    ZILKDynamicArray<int> parts;
    int copy = 0;
    if (Ps_DocumentTag::CopyEntity(tag, copy, parts, false).IsSuccess() && copy != 0) {
      if (ZILKMILDeleteEntity(1, &tag) != zilkmil::kResultOk)
        ZILKWarning::Printf("An assembly copied out of the translation partition stays in it too.");
      (void)document->AddEntity(copy);
      continue;
    }
    ++failed;
    // The tree is rebuilt in the caller's partition around its part bodies, which are moved.
    const int moved = mover.CopyEntity(tag, false);
    // A rebuilt tree counts as rescued only if the document also accepts it; otherwise it is added
    // to the lost ones.
    if (moved != 0 && document->AddEntity(moved)) continue;
    ++lost;
  }
  (void)ZILKMILPartitionSetCurrent(currPartition_);
  // With 5 bodies and 2 assemblies, 3 failed copies and 1 failed move, the message reads 3 of 7
  // not copied, 2 moved and 1 lost.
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
  // Equal tags mean there is no separate translation partition, and going on would empty the
  // caller's own.
  if (currPartition_ == oldPartition_) return;
  DeleteAllEntities(currPartition_);
  DropMileStones(currPartition_);
  (void)ZILKMILPartitionSetCurrent(oldPartition_);
  ZILKDynamicArray<int> recorded = Ps_System::Instance.GetPMArray(currPartition_);
  recorded.Clear();
  int initial = 0;
  // The partition is not deleted but taken back to its initial milestone, which DropMileStones
  // leaves in place.
  if (ZILKMILPartitionAskInitialMilestone(currPartition_, &initial) == zilkmil::kResultOk) {
    Ps_KernelArray<int> created, deleted, modified;
    (void)ZILKMILMilestoneGoto(initial, created.count(), created.out(), deleted.count(),
                               deleted.out(), modified.count(), modified.out());
  }
}

void ZILKGenericPartitionMgr::DeleteAllEntities(int partition) {
  using Ask = ZILKMILResult (*)(int, int*, int**);
  const Ask asks[] = {&ZILKMILPartitionAskAssemblies, &ZILKMILPartitionAskBodies,
                      &ZILKMILPartitionAskGeoms, &ZILKMILPartitionAskTransfs};
  // Each kind is asked for only after the previous one has been deleted, so a list names just what
  // is still there. A kind with no entities leaves the array null and is skipped.
  for (Ask ask : asks) {
    Ps_KernelArray<int> entities;
    (void)ask(partition, entities.count(), entities.out());
    if (entities.Data() != nullptr) (void)ZILKMILDeleteEntity(entities.Count(), entities.Data());
  }
}

// Does the same as DropMileStones but hands the kernel's result to the caller; if the milestones
// cannot be listed, that error is returned and nothing is deleted.
ZILKMILResult ZILKGenericPartitionMgr::DeleteAllMileStones(int partition) {
  Ps_KernelArray<int> milestones;
  const ZILKMILResult asked =
      ZILKMILPartitionAskMilestones(partition, milestones.count(), milestones.out());
  if (asked != zilkmil::kResultOk) return asked;
  Ps_KernelArray<int> deleted;
  return ZILKMILMilestoneDelete(milestones.Count(), milestones.Data(), deleted.count(),
                                deleted.out());
}
