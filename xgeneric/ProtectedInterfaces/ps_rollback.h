// Ps_Rollback: the primitives of rollback milestones (enabled, make, roll back, base milestone,
// the kernel-operation flag and the signal handler).
#pragma once

class Ps_Rollback {
 public:
  // Asked of the kernel through the kernel-call guard.
  static bool IsEnabled();
  // Makes a milestone in the current partition, records it and pushes it. Answers the milestone,
  // or 0 when the kernel made none (nothing is then recorded or pushed).
  static int MakeMileStone();
  // Goes back to the milestone on top of the stack; the stack is not changed here.
  static void RollbackToLastMileStone();
  // Goes back to a given milestone (the rollback bracket names its own).
  static void RollbackToMileStone(int milestone);
  // Records the current partition's latest milestone as the base milestone (first start).
  static void InitBaseMileStone();
  // Deletes every recorded milestone when a base milestone was recorded (last stop).
  static void DeleteMileStones();

  // The kernel interface's rollback error status: true when the work of the current bracket
  // failed.
  static bool& GetErrorStatus();
  static int& GetBaseMileStone();

  // The kernel-operation flag: set right before a kernel call that may be aborted.
  static bool Lock();
  static void Unlock();
  static bool IsLocked();

  // A signal handler that marks the current work as failed and asks the kernel to abort it. The
  // connector installs it nowhere; a host may.
  static void OnSignal(int signal);

 private:
  static int s_baseMileStone;
  static unsigned char s_kernelOperation;
};
