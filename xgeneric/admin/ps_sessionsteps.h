// The connector's own steps at session start and stop, handed to the session object, which lies
// below the modules these steps reach.
#pragma once

#include "ProtectedInterfaces/ps_system.h"

// The steps of the attribute definitions, the options and the document's layer statics.
const Ps_SessionSteps& ConnectorSessionSteps();
