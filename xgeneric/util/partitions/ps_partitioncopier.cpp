// Copies of entities and assembly trees across kernel partitions.
#include "util/partitions/ps_partitioncopier.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_topology.h"

int Ps_MakePlaceholderBody() {
  const ZILKMILPointDef def;
  int point = 0;
  if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk) return 0;
  int body = 0;
  if (ZILKMILCreatePointMinimumBody(point, &body) != zilkmil::kResultOk) return 0;
  return body;
}

int Ps_PartitionBodyMover::MoveBody(int body) const {
  return ZILKMILBodyChangePartition(body, target_) == zilkmil::kResultOk ? body : 0;
}

Ps_PartitionCopier::~Ps_PartitionCopier() {
  delete state_;
}

int Ps_PartitionCopier::CopyEntity(int entity, bool drop) {
  if (target_ == 0) return 0;
  int entityClass = zilkmil::kClassNone;
  if (ZILKMILEntityGetClass(entity, &entityClass) != zilkmil::kResultOk) return 0;
  const bool part = entityClass == zilkmil::kClassAssembly || entityClass == zilkmil::kClassBody;
  // A source whose milestones cannot all be dropped keeps them; the copy goes on.
  if (part && drop && source_ != 0) (void)ZILKGenericPartitionMgr::DeleteAllMileStones(source_);
  if (PS_KERNEL_CALL(ZILKMILPartitionSetCurrent, target_) != zilkmil::kResultOk) return 0;
  if (entityClass == zilkmil::kClassAssembly) return CopyAssembly(entity);
  if (entityClass == zilkmil::kClassBody)
    return Ps_PartitionBodyMover(target_, source_).MoveBody(entity);
  int copy = 0;
  return ZILKMILCopyEntity(entity, &copy) == zilkmil::kResultOk ? copy : 0;
}

int Ps_PartitionCopier::CopyAssembly(int assembly) {
  // Each tree is copied with a memory of its own: what a failure deletes is this tree's, and the
  // source assemblies an earlier copy deleted are forgotten with their tags.
  delete state_;
  state_ = new Ps_PartitionCopyState();
  waiting_.clear();
  state_->placeholder = Ps_MakePlaceholderBody();
  if (state_->placeholder == 0) return 0;
  const int copy = CopyAssemblyTree(assembly);
  if (copy == 0 || state_->failed) {
    DropPartialCopy();
    return 0;
  }
  return MoveParts() ? copy : 0;
}

void Ps_PartitionCopier::DropPartialCopy() {
  if (state_ == nullptr) return;
  ZILKDynamicArray<int> made;
  state_->assemblies.ResetCursor();
  int key = 0, value = 0;
  while (state_->assemblies.GetNext(key, value)) made.Add(value);
  if (!made.IsEmpty()) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, made.Count(), made.begin());
  if (!state_->transforms.IsEmpty()) {
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, state_->transforms.Count(),
                         state_->transforms.begin());
  }
  if (state_->placeholder != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &state_->placeholder);
  delete state_;
  state_ = nullptr;
}

int Ps_PartitionCopier::CopyAssemblyTree(int assembly) {
  int known = 0;
  if (state_ != nullptr && state_->assemblies.Get(assembly, known)) return known;
  const int copy = EmptyCopyOf(assembly);
  FillWaiting();
  return copy;
}

int Ps_PartitionCopier::CopyInstance(int newAssembly, int instance) {
  const int made = PlaceCopy(newAssembly, instance);
  FillWaiting();
  return made;
}

void Ps_PartitionCopier::Fill(int assembly, int copy) {
  Ps_KernelArray<int> instances;
  if (PS_KERNEL_CALL(ZILKMILAssemblyGetInstances, assembly, instances.count(), instances.out()) !=
      zilkmil::kResultOk) {
    state_->failed = true;
    return;
  }
  for (int i = 0; i < instances.Count(); ++i) {
    if (PlaceCopy(copy, instances[i]) == 0) state_->failed = true;
  }
  instances.Release();
  // Before the source tree goes: the copy takes the assembly's names, layers and the rest.
  if (!Ps_AttribTransfer::CopyAttributes(assembly, copy)) state_->failed = true;
}

void Ps_PartitionCopier::FillWaiting() {
  while (!waiting_.empty()) {
    const std::pair<int, int> next = waiting_.back();
    waiting_.pop_back();
    Fill(next.first, next.second);
  }
}

int Ps_PartitionCopier::EmptyCopyOf(int assembly) {
  if (state_ == nullptr) return 0;
  int copy = 0;
  if (state_->assemblies.Get(assembly, copy)) return copy;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &copy) != zilkmil::kResultOk) {
    state_->failed = true;
    return 0;
  }
  // Recorded first, so that a failure further down deletes this assembly with the others.
  (void)state_->assemblies.Insert(assembly, copy);  // a new key: no clash
  waiting_.emplace_back(assembly, copy);
  return copy;
}

int Ps_PartitionCopier::PlaceCopy(int newAssembly, int instance) {
  if (state_ == nullptr || state_->placeholder == 0) return 0;
  ZILKMILInstanceDef old;
  if (ZILKMILInstanceGetData(instance, &old) != zilkmil::kResultOk) return 0;
  int partClass = zilkmil::kClassNone;
  if (ZILKMILEntityGetClass(old.part, &partClass) != zilkmil::kResultOk) return 0;
  ZILKMILInstanceDef def;
  if (old.transform != 0) {
    // An instance without its transform would put its part at the origin.
    ZILKMILMorphDef morph;
    if (PS_KERNEL_CALL(ZILKMILTransformGetData, old.transform, &morph) != zilkmil::kResultOk ||
        PS_KERNEL_CALL(ZILKMILCreateTransform, &morph, &def.transform) != zilkmil::kResultOk) {
      return 0;
    }
    state_->transforms.Add(def.transform);
  }
  def.assembly = newAssembly;
  const bool body = partClass == zilkmil::kClassBody;
  if (body) {
    def.part = state_->placeholder;
    state_->bodies.Add(old.part);
  } else {
    // Placed while still empty: the kernel's check that the placement closes no loop then has
    // nothing to walk below it.
    def.part = EmptyCopyOf(old.part);
  }
  if (def.part == 0) return 0;
  int made = 0;
  if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &def, &made) != zilkmil::kResultOk) return 0;
  if (body) state_->pairs.Add({made, old.part});
  // The instance keeps its name and the rest of its attributes.
  if (!Ps_AttribTransfer::CopyAttributes(instance, made)) return 0;
  return made;
}

bool Ps_PartitionCopier::MoveParts() {
  if (state_ == nullptr || state_->failed) return false;
  ZILKDynamicArray<int> copied;
  state_->assemblies.ResetCursor();
  int key = 0, value = 0;
  while (state_->assemblies.GetNext(key, value)) copied.Add(key);
  if (!copied.IsEmpty()) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, copied.Count(), copied.begin());
  bool moved = true;
  state_->bodies.ResetCursor();
  int body = 0;
  while (state_->bodies.GetNext(body)) {
    if (ZILKMILBodyChangePartition(body, target_) != zilkmil::kResultOk) moved = false;
  }
  for (const Ps_PartitionCopyState::InstancePart& pair : state_->pairs) {
    if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, pair.instance, pair.body) != zilkmil::kResultOk)
      moved = false;
  }
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &state_->placeholder);
  state_->placeholder = 0;
  return moved;
}
