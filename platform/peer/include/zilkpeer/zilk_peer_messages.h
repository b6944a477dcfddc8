// Where the engine's own messages go: its readers and writers report through the engine's
// process-wide messenger, which prints on the standard output by default.
#pragma once

#include "zilkpeer/zilkpeer_export.h"

// Moves the engine's messages from the standard output to the error output, at the level each
// printer had, for programs whose standard output carries their results. Printers of other kinds
// (a file, a program's own) stay as they are. Harmless when done already.
ZILKPEER_API void ZILKPeerSendEngineMessagesToErrorOutput();
