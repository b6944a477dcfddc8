// The self-intersection check switched for one scope and put back as it was.
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"

#include "zilkmil/zilkmil_session.h"

Ps_SelfIntersectionCheckGuard::Ps_SelfIntersectionCheckGuard(bool value) {
  saved_ = ZILKMILSessionIsSelf_X_CheckEnabled();
  ZILKMILSessionSetSelf_X_CheckFlag(value ? 1 : 0);
}

Ps_SelfIntersectionCheckGuard::~Ps_SelfIntersectionCheckGuard() {
  ZILKMILSessionSetSelf_X_CheckFlag(saved_);
}
