// Ps_Healer: the first-stage healing of bodies; here its repair of the curve geometry of wire and
// mixed bodies.
#pragma once

#include "tplgy/ps_postprocessutil.h"

class Ps_BodyTag;

class Ps_Healer {
 public:
  // The bodies that replace a wire or mixed body, chosen by the first fault of its check: a
  // vertex off its curve (6) remakes the wire as a B-spline, crossing edges (11) split it into
  // its edges, a curve crossing itself (26) cuts it at the crossing, a tangent break (31) cuts
  // the faulty edge at its breaks; every body made gets the body's attributes. A body outside the
  // size box whose first fault is 16 gives an empty list (it is to be dropped); any other body,
  // fault or failed check gives the body alone, as does the option
  // XGeneric_FixCurveGeomErrors when it is registered and off. The body is never deleted here.
  [[nodiscard]] static Ps_PostProcessUtil::BodyList FixCurveGeomErrors(Ps_BodyTag* body);
};
