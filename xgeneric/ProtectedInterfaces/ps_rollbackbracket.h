// Ps_RollbackBracket: the scope around model-changing work. It makes a milestone when rollback
// is enabled, goes back to it when the work failed, and pops exactly the milestone it made.
#pragma once

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_session.h"

class Ps_RollbackBracket {
 public:
  // Clears the rollback error status and makes this bracket's milestone.
  Ps_RollbackBracket();
  // Closes the bracket when the owner did not (also while an abort passes through).
  ~Ps_RollbackBracket() { Close(); }
  Ps_RollbackBracket(const Ps_RollbackBracket&) = delete;
  Ps_RollbackBracket& operator=(const Ps_RollbackBracket&) = delete;

  // Runs the work. An error raised by the geometry kernel or anything unexpected marks the work
  // as failed (the latter after cleaning up the kernel session) and the caller goes on; an abort
  // request closes the bracket, the model going back to the milestone, and is passed on.
  template <class Work>
  void Run(Work&& work);
  // The same for work that changes the model through the kernel: the kernel-operation flag is set
  // while the work runs and put back as it was found on every way out (failure and abort too), so
  // that a nested locked run leaves the outer one locked.
  template <class Work>
  void RunLocked(Work&& work);

  // Goes back to this bracket's milestone when the work failed, then pops it. Runs once. The
  // bracket's verdict is kept for Failed(); the rollback status is left for the work of an
  // enclosing bracket and cleared when no bracket is open any more.
  void Close();

  // True when the work of this bracket failed (raised, or the kernel set the rollback status);
  // after Close, what was found then.
  bool Failed() const { return failed_ || (!closed_ && Ps_Rollback::GetErrorStatus()); }
  // The milestone this bracket made; 0 when rollback was disabled or the kernel made none.
  int GetMileStone() const { return milestone_; }
  bool RolledBack() const { return rolledBack_; }

 private:
  int milestone_ = 0;
  bool failed_ = false;
  bool closed_ = false;
  bool rolledBack_ = false;
};

// Keeps the rollback status of the work around a scope: what the scope's brackets leave in it
// (a try that is always taken back, a refusal handled here) is not that work's failure.
class Ps_KeepErrorStatus {
 public:
  Ps_KeepErrorStatus() = default;
  ~Ps_KeepErrorStatus() { Ps_Rollback::GetErrorStatus() = status_; }
  Ps_KeepErrorStatus(const Ps_KeepErrorStatus&) = delete;
  Ps_KeepErrorStatus& operator=(const Ps_KeepErrorStatus&) = delete;

 private:
  const bool status_ = Ps_Rollback::GetErrorStatus();
};

template <class Work>
void Ps_RollbackBracket::Run(Work&& work) {
  try {
    work();
  } catch (const Gk_Exception&) {
    failed_ = true;
    Ps_Rollback::GetErrorStatus() = true;
  } catch (const Gk_ErrMgr::AbortValue&) {
    failed_ = true;
    Ps_Rollback::GetErrorStatus() = true;
    Close();
    throw Gk_ErrMgr::AbortValue(0);
  } catch (...) {
    failed_ = true;
    Ps_Rollback::GetErrorStatus() = true;
    PS_KERNEL_CALL_QUIET(ZILKMILCleanUpSession);
  }
}

template <class Work>
void Ps_RollbackBracket::RunLocked(Work&& work) {
  // Unlocks before the bracket's handlers run, so that a failure or an abort never leaves the
  // flag set behind it.
  struct LockScope {
    const bool wasLocked = Ps_Rollback::Lock();
    ~LockScope() {
      if (!wasLocked) Ps_Rollback::Unlock();
    }
  };
  Run([&] {
    const LockScope lock;
    work();
  });
}
