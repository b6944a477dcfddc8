// Ps_TrimmingUtil: giving a face a new surface, remaking the pcurves of its tolerant edges; the
// mass properties the body utilities judge faces and sheets by; cutting the face surfaces of a
// body down to their faces.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_BodyTag;

class Ps_TrimmingUtil {
 public:
  // Attaches the surface to the face, keeping the face's sense (or flipping it) and deleting the
  // old surface. 0: attached; 70: attached with the session's checks off; 157: nothing attached
  // (no surface, the surface failed its check, the face has no loops, or a pcurve could not be
  // made); any other value is the kernel's refusal. The pcurves of tolerant edges are remade on
  // the surface; pcurves held by exact edges are in the old surface's parameters and are
  // dropped when the surface gives other points at their parameters. A pcurve that cannot be
  // made refuses the surface before anything changed; a refusal of the surface itself leaves the
  // face without one, so callers bracket the call with a milestone.
  [[nodiscard]] static ZILKMILResult AttachFaceSurface(int face, int surface, bool keepSense,
                                                       bool rejectSelfIntersecting);

  // True when the curve ends where it starts with the same first derivative; false for tag 0.
  static bool IsCurveClosed(int curve);

  // Cuts every B-spline, offset, swept and spun face surface of the body down to its face's
  // parameter range and attaches the rebuilt surface, one face at a time inside its own rollback
  // bracket: a face whose attach is refused keeps its surface and the rebuilt one is deleted.
  // Defined with the topology tags (tplgy/document/ps_trimfacesurfaces.cpp), which it needs.
  static void TrimFaceSurfaces(Ps_BodyTag* body);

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
