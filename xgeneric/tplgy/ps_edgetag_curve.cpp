// Edge tag: the edge's curve handed to the toolkit. The curve object over a kernel curve is not
// in this library yet: until it is, no curve is handed out.
#include "ps_edgetag.h"

ZILKCurve3DHandle Ps_EdgeTag::GetCurve() const {
  return ZILKCurve3DHandle();
}

ZILKCurve3DHandle Ps_EdgeTag::GetOrientedCurve() const {
  return ZILKCurve3DHandle();
}
