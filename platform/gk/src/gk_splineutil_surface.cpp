// Gk_SplineUtil::correctSrfCoincidentVertices: coincident control points of B-spline nets.
#include "gk/gk_bsplnetutil.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkbsplineutil.h"

// Merges coincident poles on a copy of the net, so an invalid input or a failed merge returns the
// caller's net unchanged, without reporting which happened.
ZILKBSplineNetDef3D Gk_SplineUtil::correctSrfCoincidentVertices(const ZILKBSplineNetDef3D& def,
                                                                double tol) {
  if (!def.isValid()) return def;
  ZILKBSplineNetDef3D out = def;
  if (Gk_BSplNetUtil::mergeCoincidentPoles(out, tol).IsFailure()) return def;
  return out;
}
