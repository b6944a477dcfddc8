// The rollback bracket: one milestone made, gone back to on failure, and popped, all by the same
// bracket, so that the milestone stack stays balanced whatever the work did.
#include "ProtectedInterfaces/ps_rollbackbracket.h"

#include "ProtectedInterfaces/ps_system.h"

Ps_RollbackBracket::Ps_RollbackBracket() {
  Ps_Rollback::GetErrorStatus() = false;
  if (Ps_Rollback::IsEnabled()) milestone_ = Ps_Rollback::MakeMileStone();
}

void Ps_RollbackBracket::Close() {
  if (closed_) return;
  closed_ = true;
  if (Failed()) failed_ = true;
  if (milestone_ == 0) return;  // no milestone made: nothing to go back to or pop
  if (failed_) {
    Ps_Rollback::RollbackToMileStone(milestone_);
    rolledBack_ = true;
  }
  if (Ps_System::Instance.GetLastMileStone() == milestone_) Ps_System::Instance.PopMileStone();
}
