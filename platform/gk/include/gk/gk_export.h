// The export mark of the geometry-kernel library: the classes and functions of its public headers
// (zilkbase/zilkbase_export.h says how the marks work). Its Open CASCADE adapter stays inside.
#pragma once

#include "zilkbase/zilkbase_export.h"

#define GK_API ZILK_VISIBLE
