// The cocoon handle and the region callback base.
#include "ps_callbacksupport.h"
#include "ps_cocoontaghandle.h"

Ps_CocoonTagHandle::~Ps_CocoonTagHandle() = default;

Ps_CallbackSupport::~Ps_CallbackSupport() = default;
