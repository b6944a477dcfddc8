// Shapes made ready for the STEP writer where it would only approximate a surface: a torus whose
// tube crosses its axis (minor radius above the major) is written by the engine as a surface of
// revolution of a profile approximated to its tolerance in the shape's own unit (a tenth of a
// micrometre on a shape in metres). Such a face goes to the writer on the surface of revolution of
// the torus's meridian circle, the same surface at the same parameters, which it writes exactly.
#pragma once

#include "peer_shapes.h"

// The shapes with every face on such a torus put on its surface of revolution, bodies of the
// assembly's definitions too, and the face attributes on the faces made; the same shapes where
// none has one.
ZILKPeerShapes PeerStepReadyShapes(const ZILKPeerShapes& shapes);
