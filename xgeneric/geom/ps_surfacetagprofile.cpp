// The curve adapter made for the curves that surface definitions refer to.
#include "geom/ps_surfacetagprofile.h"

#include <new>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basecurve.h"
#include "gk/gk_def.h"

// The adapter stands for the empty domain: the curve's own range wherever a range is asked of it.
ZILKBaseCurve3DHandle Ps_NewProfileCurve(int curve) {
  if (curve == 0) return ZILKBaseCurve3DHandle();
  return ZILKBaseCurve3DHandle(new (std::nothrow) Ps_BaseCurve(
      Ps_TagPointer<Ps_CurveTag>(curve), Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot, Gk_Domain::kNoEnd)));
}
