// The export mark of the translation framework: the classes and functions of its public headers
// (zilkbase/zilkbase_export.h says how the marks work).
#pragma once

#include "zilkbase/zilkbase_export.h"

#define DRAVO_API ZILK_VISIBLE
