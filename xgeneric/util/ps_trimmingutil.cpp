// Attaching a new surface to a face, with pcurves for the edges whose geometry lives in their
// coedges.
#include "util/ps_trimmingutil.h"

#include <algorithm>
#include <cmath>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "util/ps_facecoedgecurves.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
constexpr ZILKMILResult kNothingAttached = zilkmil::kResultFailure;
// First derivatives at the two ends of a closed curve agree to this fraction of their size.
constexpr double kTangentFuzz = 1.0e-9;

// The surface's check: degenerate geometry is never taken, self-intersecting only when allowed.
bool SurfaceAcceptable(int surface, bool rejectSelfIntersecting) {
  ZILKMILGeomCheckOpt options;
  Ps_KernelArray<ZILKMILCheckError> faults;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, surface, &options, faults.count(), faults.out());
  for (int i = 0; i < faults.Count(); ++i) {
    if (faults[i].code == zilkmil::kFaultGeomDegenerate) return false;
    if (faults[i].code == zilkmil::kFaultGeomSelfIntersects && rejectSelfIntersecting) return false;
  }
  return true;
}

// Takes the face's surface off and puts the new one on with the given sense; a kernel that
// refuses is asked again with its checks off (70). A second refusal leaves the face without a
// surface: the caller's milestone takes it back.
ZILKMILResult ExchangeSurface(int face, int surface, bool keepSense, int& oldSurface) {
  ZILKMILLogical sense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, face, &oldSurface, &sense);
  if (const ZILKMILResult r = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, face)) return r;
  const ZILKMILLogical newSense = keepSense ? sense : ZILKMILLogical(sense == 1 ? 0 : 1);
  if (ZILKMILFacesAttachSurfaces(1, &face, &surface, &newSense) == zilkmil::kResultOk)
    return zilkmil::kResultOk;
  ZILKMILResult result = zilkmil::kResultOk;
  {
    Ps_ContinuityCheckGuard continuity(false);
    Ps_SelfIntersectionCheckGuard selfIntersection(false);
    result = PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &face, &surface, &newSense);
  }
  return result == zilkmil::kResultOk ? zilkmil::kResultAcceptedWithChecksOff : result;
}
}  // namespace

ZILKMILResult Ps_TrimmingUtil::AttachFaceSurface(int face, int surface, bool keepSense,
                                                 bool rejectSelfIntersecting) {
  if (surface == 0) return kNothingAttached;
  try {
    if (!SurfaceAcceptable(surface, rejectSelfIntersecting)) return kNothingAttached;
    Ps_KernelArray<int> loops;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
    if (loops.Count() == 0) return kNothingAttached;

    Ps_FaceCoedgeCurves curves;
    if (const ZILKMILResult r = curves.Prepare(face, surface)) return r;
    if (const ZILKMILResult r = curves.Apply()) return r;
    int oldSurface = 0;
    const ZILKMILResult attached = ExchangeSurface(face, surface, keepSense, oldSurface);
    if (attached != zilkmil::kResultOk && attached != zilkmil::kResultAcceptedWithChecksOff) {
      curves.Leave();
      return attached;
    }
    curves.Commit();
    if (oldSurface != 0 && oldSurface != surface)
      PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &oldSurface);
    return attached;
  } catch (const Gk_ErrMgr::AbortValue&) {
    throw;
  } catch (...) {
    return kNothingAttached;
  }
}

bool Ps_TrimmingUtil::IsCurveClosed(int curve) {
  if (curve == 0) return false;
  ZILKMILDomain domain{};
  if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &domain) != zilkmil::kResultOk) return false;
  ZILKMILVector low[2], high[2];
  if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve, domain.low, 1, low) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve, domain.high, 1, high) != zilkmil::kResultOk)
    return false;
  // Equal within rounding: the kernel evaluates the two ends through different spans, so a
  // closed curve (a circle at 0 and 2 pi) rarely compares bit for bit.
  const auto near = [](const ZILKMILVector& a, const ZILKMILVector& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
  };
  const double speed =
      std::max(std::sqrt(low[1].x * low[1].x + low[1].y * low[1].y + low[1].z * low[1].z), 1.0);
  return near(low[0], high[0], Gk_Def::FuzzPos) && near(low[1], high[1], kTangentFuzz * speed);
}
