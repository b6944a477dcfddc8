// General topology switched for one scope and put back as it was.
#include "ProtectedInterfaces/ps_generaltplgyguard.h"

#include "zilkmil/zilkmil_session.h"

Ps_GeneralTplgyGuard::Ps_GeneralTplgyGuard(bool value) {
  saved_ = ZILKMILSessionIsGeneralTplgyEnabled();
  ZILKMILSessionSetGeneralTplgyFlag(value ? 1 : 0);
}

Ps_GeneralTplgyGuard::~Ps_GeneralTplgyGuard() {
  ZILKMILSessionSetGeneralTplgyFlag(saved_);
}
