// Rollback milestones: made in the current partition, recorded per partition in the session
// object, gone back to when the work of a bracket failed.
#include "ProtectedInterfaces/ps_rollback.h"

#include <csignal>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_session.h"

// Zero means no base milestone is recorded. InitBaseMileStone fills it when the session opens, and
// DeleteMileStones reads it at the last stop to decide whether the recorded milestones are
// deleted.
int Ps_Rollback::s_baseMileStone = 0;
unsigned char Ps_Rollback::s_kernelOperation = 0;

bool Ps_Rollback::IsEnabled() {
  ZILKMILLogical enabled = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetRollbackStatus, &enabled);
  return enabled == 1;
}

int Ps_Rollback::MakeMileStone() {
  int partition = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetCurrentPartition, &partition);
  int milestone = 0;
  // A refused call and a zero tag both answer 0 before anything is pushed, so this path never
  // stacks a 0, the value GetLastMileStone gives for an empty stack.
  if (PS_KERNEL_CALL(ZILKMILPartitionMakeMilestone, partition, &milestone) != zilkmil::kResultOk ||
      milestone == 0) {
    return 0;
  }
  Ps_System::Instance.AddMileStone(milestone, partition);
  return milestone;
}

void Ps_Rollback::RollbackToMileStone(int milestone) {
  Ps_KernelArray<int> created, deleted, modified;
  PS_KERNEL_CALL_QUIET(ZILKMILMilestoneGoto, milestone, created.count(), created.out(),
                       deleted.count(), deleted.out(), modified.count(), modified.out());
}

void Ps_Rollback::RollbackToLastMileStone() {
  RollbackToMileStone(Ps_System::Instance.GetLastMileStone());
}

void Ps_Rollback::InitBaseMileStone() {
  int partition = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetCurrentPartition, &partition);
  ZILKMILLogical isInitial = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILPartitionGetMilestone, partition, &s_baseMileStone, &isInitial);
}

void Ps_Rollback::DeleteMileStones() {
  if (s_baseMileStone != 0) Ps_System::Instance.DeleteAllMileStones();
}

bool& Ps_Rollback::GetErrorStatus() {
  return ZILKMILGlobals::getRollbackErrorStatus();
}

int& Ps_Rollback::GetBaseMileStone() {
  return s_baseMileStone;
}

// The flag holds no depth, so the answer tells the caller what to restore: the outer Lock gets
// false and unlocks later, a nested one gets true and must leave the flag set.
bool Ps_Rollback::Lock() {
  const bool previous = s_kernelOperation != 0;
  s_kernelOperation = 1;
  return previous;
}

void Ps_Rollback::Unlock() {
  s_kernelOperation = 0;
}

bool Ps_Rollback::IsLocked() {
  return s_kernelOperation != 0;
}

void Ps_Rollback::OnSignal(int signal) {
  // Some platforms reset a signal to its default action on delivery, so the handler installs
  // itself again first.
  std::signal(signal, &Ps_Rollback::OnSignal);
  // Set before the abort request, so that an open bracket's Failed() is true and its Close goes
  // back to the milestone.
  GetErrorStatus() = true;
  int status = 0;
  const int mode = 2;
  PS_KERNEL_CALL_QUIET(ZILKMILAbortLastOperation, &status, &mode);
}
