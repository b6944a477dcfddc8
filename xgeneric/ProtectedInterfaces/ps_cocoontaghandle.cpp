// The cocoon handle and the region callback base.
#include "ProtectedInterfaces/ps_cocoontaghandle.h"

#include "ProtectedInterfaces/ps_callbacksupport.h"

Ps_CocoonTagHandle::~Ps_CocoonTagHandle() = default;

Ps_CallbackSupport::~Ps_CallbackSupport() = default;
