// Ps_TrimmingUtil: giving a face a new surface, remaking the pcurves of its tolerant edges; the
// mass properties the body utilities judge faces and sheets by.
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

  // The amount (area of a face or sheet, volume of a solid) and the periphery (boundary length of
  // a face or sheet, surface area of a solid) of one entity, asked of the kernel under a rollback
  // milestone. False, with both outputs -1, when the kernel refused or the call raised.
  static bool GetMassProps(const int* entity, double* amount, double* periphery);

  // The same request with the kernel's answer: its result (the outputs -1 unless it is 0), and
  // *raised set when the call raised instead of answering. reportErrors is passed on as the
  // request's error flag.
  [[nodiscard]] static ZILKMILResult MeasureEntity(int entity, bool reportErrors, double* amount,
                                                   double* periphery, bool* raised);
};
