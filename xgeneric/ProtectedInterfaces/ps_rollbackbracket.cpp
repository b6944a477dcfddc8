// The rollback bracket: one milestone made, gone back to on failure, and popped, all by the same
// bracket, so that the milestone stack stays balanced whatever the work did.
#include "ProtectedInterfaces/ps_rollbackbracket.h"

#include "ProtectedInterfaces/ps_system.h"

namespace {
// The brackets open now (made and not yet closed).
int s_openBrackets = 0;
}  // namespace

Ps_RollbackBracket::Ps_RollbackBracket() {
  Ps_Rollback::GetErrorStatus() = false;
  if (Ps_Rollback::IsEnabled()) milestone_ = Ps_Rollback::MakeMileStone();
  // Counted once made: an abort taken in the kernel calls above leaves no bracket to close.
  ++s_openBrackets;
}

void Ps_RollbackBracket::Close() {
  if (closed_) return;
  if (Failed()) failed_ = true;
  closed_ = true;
  --s_openBrackets;
  if (milestone_ != 0) {
    if (failed_) {
      Ps_Rollback::RollbackToMileStone(milestone_);
      rolledBack_ = true;
    }
    if (Ps_System::Instance.GetLastMileStone() == milestone_) Ps_System::Instance.PopMileStone();
  }
  // The status belongs to the work of the open brackets: an inner bracket's failure stays for
  // the work around it to read (as it always has), but once the last bracket closes no work owns
  // it, and a failure left set would fail the next caller's first check of it. Failed() keeps
  // answering for this bracket.
  if (s_openBrackets == 0) Ps_Rollback::GetErrorStatus() = false;
}
