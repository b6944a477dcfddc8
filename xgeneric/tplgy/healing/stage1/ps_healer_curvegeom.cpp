// The stage-1 healer's curve-geometry repair of wire and mixed bodies.
#include "tplgy/healing/shared/ps_curvegeomrepair.h"
#include "tplgy/healing/stage1/ps_healer.h"

Ps_PostProcessUtil::BodyList Ps_Healer::FixCurveGeomErrors(Ps_BodyTag* body) {
  return Ps_FixCurveGeomErrors(body);
}
