// The trim route as the topology creators fall back on it. The trim creator is not part of this
// library yet: the stand-in reads the stitch choice the trim route will take, says through the
// "ErrorMsg" observable that nothing was made of the body, and hands back the creator's cocoon
// as it is (the B-rep importer then reports the body as not imported and leaves nothing of it).
#pragma once

#include "ProtectedInterfaces/ps_cocoontaghandle.h"

// Whether the trim route sews its sheets: never when a failed body is to be exploded
// (XGeneric_Import_ExplodeIfFailed), else as
// XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch says (on when it is not registered).
bool Ps_TrimRouteStitches();

// The stand-in: the message, and a new handle on `cocoon`.
Ps_CocoonTagHandle Ps_TrimRouteStandIn(const Ps_CocoonTagHandle& cocoon);
