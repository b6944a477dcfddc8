// The one record of the kernel call in progress; idle until the first guarded call.
#include "ProtectedInterfaces/ps_activeapicall.h"

Ps_ActiveApiCall Ps_ActiveApiCall::Instance;
