// The lengths of a translation into a peer document: the source's unit against the document's.
#pragma once

#include "zilkbase/zilp_result.h"

class ZILKDocument;
class ZILKPeerDocument;

// Works out the scale from the source's lengths into the document's, gives the document its unit
// and records the length of that unit in metres (the unit a STEP file is written in). A source
// that publishes no unit is taken as it is; a STEP document keeps the source's own unit, a .brep
// takes millimetres. Fails only when the document refuses the unit.
[[nodiscard]] ZILPResult PeerTakeLengths(ZILKDocument* source, ZILKPeerDocument& document,
                                         double& scale);
