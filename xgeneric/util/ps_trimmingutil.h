// Ps_TrimmingUtil: giving a face a new surface, remaking the pcurves of its tolerant edges.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_TrimmingUtil {
 public:
  // Attaches the surface to the face, keeping the face's sense (or flipping it) and deleting the
  // old surface. 0: attached; 70: attached with the session's checks off; 157: nothing attached
  // (no surface, the surface failed its check, the face has no loops, or a pcurve could not be
  // made); any other value is the kernel's refusal. Callers bracket it with a milestone: a
  // failure after the old geometry was taken off leaves the face so.
  [[nodiscard]] static ZILKMILResult AttachFaceSurface(int face, int surface, bool keepSense,
                                                       bool rejectSelfIntersecting);
};
