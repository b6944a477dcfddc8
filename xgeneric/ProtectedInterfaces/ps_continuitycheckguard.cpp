// The continuity check switched for one scope and put back as it was.
#include "ProtectedInterfaces/ps_continuitycheckguard.h"

#include "zilkmil/zilkmil_session.h"

Ps_ContinuityCheckGuard::Ps_ContinuityCheckGuard(bool value) {
  saved_ = ZILKMILSessionIsContinuityCheckEnabled();
  ZILKMILSessionSetContinuityCheckFlag(value ? 1 : 0);
}

Ps_ContinuityCheckGuard::~Ps_ContinuityCheckGuard() {
  ZILKMILSessionSetContinuityCheckFlag(saved_);
}
