// ZILKMIL geometry functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
