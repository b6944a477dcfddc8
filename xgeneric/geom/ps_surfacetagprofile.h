// The toolkit curve that a surface definition refers to for a kernel curve (the profile of a
// spun or swept surface, the spine of a blend).
#pragma once

#include "gk/zilkbasecurve3d.h"

// A new curve adapter over the kernel curve, standing for the curve's whole range; an empty
// handle when the curve is 0 or no adapter can be made.
ZILKBaseCurve3DHandle Ps_NewProfileCurve(int curve);
