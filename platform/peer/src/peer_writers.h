// Writing what a peer document received: a .brep or a STEP file, each to a temporary file beside
// the target (under a name no other file has), renamed over it only when the write succeeded.
#pragma once

#include <string>

#include "zilkbase/zilp_result.h"
#include "zilkpeer/zilk_peer_document.h"

struct ZILKPeerShapes;

// The deepest assembly structure a STEP file is written with; a deeper one is refused with
// kInvalidInput and one error line (a .brep takes any depth).
constexpr int kPeerStepMaxNesting = ZILKPeerDocument::kStepMaxNesting;

// `metres` is the length of the shapes' unit in metres (the STEP file's unit).
ZILPResult PeerWriteBRep(const ZILKPeerShapes& shapes, const std::string& path);
ZILPResult PeerWriteStep(const ZILKPeerShapes& shapes, double metres, const std::string& path);
