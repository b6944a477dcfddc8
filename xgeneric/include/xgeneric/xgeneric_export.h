// The export mark of the connector library: its entry points and the classes of its public headers
// (the layer objects, the public layer interface, the manufacturing and PMI transfer interface and
// the attribute singletons behind it). The modules' own classes stay inside; tests and benchmarks
// reach them through the static xgeneric_inner, built from the same objects.
#pragma once

#include "zilkbase/zilkbase_export.h"

#define XGENERIC_API ZILK_VISIBLE
