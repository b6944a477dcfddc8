// Default handling of the curve callbacks' definitions.
#include "gk/zilkcurvecallback.h"

#include "gk/zilkbscurvedef.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilkicurvedef.h"
#include "gk/zilklinedef.h"

// Routes curve definitions that have no handling of their own to a single default per dimension,
// which counts them. An intersection curve is first turned into a B-spline and offered to that
// overload; with too few samples or parameters out of order it has no spline and goes straight to
// the default.
void ZILKCurveCallback3D::doCallback(const ZILKICurveDef3D& def) {
  if (!def.isDefined()) {
    doDefaultCallback();
    return;
  }
  doCallback(ZILKBSCurveDef3D(def.bspline()));
}
void ZILKCurveCallback3D::doCallback(const ZILKBSCurveDef3D&) {
  doDefaultCallback();
}
void ZILKCurveCallback3D::doCallback(const ZILKEllipseDef3D&) {
  doDefaultCallback();
}
void ZILKCurveCallback3D::doCallback(const ZILKLineDef3D&) {
  doDefaultCallback();
}
void ZILKCurveCallback3D::doDefaultCallback() {
  countDefault();
}

void ZILKCurveCallback2D::doCallback(const ZILKBSCurveDef2D&) {
  doDefaultCallback();
}
void ZILKCurveCallback2D::doCallback(const ZILKEllipseDef2D&) {
  doDefaultCallback();
}
void ZILKCurveCallback2D::doCallback(const ZILKLineDef2D&) {
  doDefaultCallback();
}
void ZILKCurveCallback2D::doDefaultCallback() {
  countDefault();
}
