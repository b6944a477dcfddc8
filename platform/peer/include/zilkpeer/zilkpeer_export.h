// The export mark of the peer connector: the classes of its public headers (zilkbase/
// zilkbase_export.h says how the marks work). Its Open CASCADE code, the engine's templates and
// inline functions it instantiates included, stays inside.
#pragma once

#include "zilkbase/zilkbase_export.h"

#define ZILKPEER_API ZILK_VISIBLE
