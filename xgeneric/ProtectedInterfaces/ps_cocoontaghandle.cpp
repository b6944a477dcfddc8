// The cocoon handle and the region callback base.
#include "ps_cocoontaghandle.h"

#include "ps_callbacksupport.h"

Ps_CocoonTagHandle::~Ps_CocoonTagHandle() = default;

Ps_CallbackSupport::~Ps_CallbackSupport() = default;
