// Edge tag: the edge's curve handed to the toolkit, in its own direction or along the edge.
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basecurve.h"
#include "geom/ps_curvetag.h"
#include "tplgy/tags/ps_edgetag.h"

// An edge without curve has nothing to hand out: a curve object over the null entity would call
// curve tag members on it.
ZILKCurve3DHandle Ps_EdgeTag::GetCurve() const {
  const int curveTag = GetCurveTag();
  if (curveTag == 0) return ZILKCurve3DHandle();
  Gk_Domain domain = GetDomain();
  int curve = 0;
  Gk_Domain interval;
  bool forward = true;
  // An edge without geometry reads as no curve.
  (void)ReadGeometry(GetTag(), curve, interval, forward);
  // A reversed edge's domain is negated: back into the curve's own parameters.
  if (!forward) domain.apply(Gk_LinMap(-1.0, -0.0, true, true));
  return ZILKCurve3D::Create(
      ZILKBaseCurve3DHandle(new Ps_BaseCurve(Ps_TagPointer<Ps_CurveTag>(curveTag), domain)));
}

ZILKCurve3DHandle Ps_EdgeTag::GetOrientedCurve() const {
  const int curveTag = GetCurveTag();
  if (curveTag == 0) return ZILKCurve3DHandle();
  Gk_LinMap map;  // identity
  Gk_Domain domain = GetDomain();
  int curve = 0;
  Gk_Domain interval;
  bool forward = true;
  // An edge without geometry reads as no curve.
  (void)ReadGeometry(GetTag(), curve, interval, forward);
  if (!forward) {
    // The base curve over the curve's own parameters, seen through the negation so that it runs
    // along the edge.
    map = Gk_LinMap(-1.0, -0.0, true, true);
    domain.apply(map);
  }
  return ZILKCurve3D::Create(
      ZILKBaseCurve3DHandle(new Ps_BaseCurve(Ps_TagPointer<Ps_CurveTag>(curveTag), domain)), map);
}
