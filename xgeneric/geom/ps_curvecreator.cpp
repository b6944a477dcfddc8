// The curve creator: translate, then attach the new curve to the edge.
#include "geom/ps_curvecreator.h"

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
// Compared with the first number of the kernel version only.
constexpr int kFirstVersionAttachingDegenerate = 15;
}

Ps_CurveCreator::Ps_CurveCreator(int edge, const ZILKMorph3D& morph, Gk_Domain domain)
    : Ps_CurveTranslator(morph, domain, false), edge_(edge) {}

// The base translator must run first: it leaves the new kernel curve in curve_, which is then
// attached. The other two overloads follow the same order.
void Ps_CurveCreator::doCallback(const ZILKBSCurveDef3D& def) {
  Ps_CurveTranslator::doCallback(def);
  AttachCurve(curve_);
}

void Ps_CurveCreator::doCallback(const ZILKEllipseDef3D& def) {
  Ps_CurveTranslator::doCallback(def);
  AttachCurve(curve_);
}

void Ps_CurveCreator::doCallback(const ZILKLineDef3D& def) {
  Ps_CurveTranslator::doCallback(def);
  AttachCurve(curve_);
}

void Ps_CurveCreator::AttachCurve(int curve) {
  // Both guards live to the end of the method, so they cover the geometry check as well as the
  // attachment.
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  ZILKMILGeomCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, curve, &options, &n, &faults);
  bool degenerate = false;
  // A null fault array skips the loop, whatever the count says. Other fault codes are ignored and
  // do not stop the attachment.
  for (int i = 0; faults != nullptr && i < n; ++i)
    degenerate = degenerate || faults[i].code == zilkmil::kFaultGeomDegenerate;
  // The kernel allocated the array, so it goes back to the kernel; the flag already holds what is
  // needed from it.
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  ZILKMILNativeSystemVersion version;
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetNativeVersion, &version);
  // With a degenerate curve, version 14 returns here and version 15 goes on to attach; a curve
  // without that fault is attached under either.
  if (degenerate && version.value[0] < kFirstVersionAttachingDegenerate) return;
  const int curves[1] = {curve};
  const ZILKMILResult attached = ZILKMILEdgeAttachCurves(1, &edge_, curves);
  // A pending abort is dealt with before a failed attachment is reported as an assertion.
  Gk_ErrMgr::checkAbort();
  if (attached != zilkmil::kResultOk) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
}
