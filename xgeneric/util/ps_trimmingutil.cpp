// Attaching a new surface to a face, with pcurves for the edges whose geometry lives in their
// coedges.
#include "util/ps_trimmingutil.h"

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
constexpr ZILKMILResult kNothingAttached = zilkmil::kResultFailure;

// The surface's check: degenerate geometry is never taken, self-intersecting only when allowed.
bool SurfaceAcceptable(int surface, bool rejectSelfIntersecting) {
  ZILKMILGeomCheckOpt options;
  Ps_KernelArray<ZILKMILCheckError> faults;
  PS_KERNEL_CALL_QUIET(ZILKMILGeometryCheck, surface, &options, faults.count(), faults.out());
  for (int i = 0; i < faults.Count(); ++i) {
    if (faults[i].code == zilkmil::kFaultGeomDegenerate) return false;
    if (faults[i].code == zilkmil::kFaultGeomSelfIntersects && rejectSelfIntersecting) return false;
  }
  return true;
}

// Puts a pcurve of the coedge's curve on the new surface in place of the coedge's own geometry.
ZILKMILResult RemakeCoedgeCurve(int coedge, int surface) {
  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetGeom, coedge, ZILKMILLogical(1), &curve, &curveClass,
                         &start, &end, &interval, &sense);
  PS_KERNEL_CALL_DROPPED(ZILKMILTplgyDeleteGeom, coedge);

  Ps_KernelArray<int> pcurves;
  ZILKMILResult result = zilkmil::kResultOk;
  for (double tolerance = 1e-6; tolerance <= 0.0100001; tolerance *= 10.0) {
    pcurves.Release();
    result = ZILKMILCreatePCurveFromCurveAndSurface(curve, interval, surface, 0, sense, tolerance,
                                                    pcurves.count(), pcurves.out());
    if (result == zilkmil::kResultOk && pcurves.Count() == 1) break;
  }
  if (pcurves.Count() != 1) return result != zilkmil::kResultOk ? result : kNothingAttached;

  const int pcurve = pcurves[0];
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, pcurve, &domain);
  if (PS_KERNEL_CALL(ZILKMILCoedgesAttachCurves, 1, &coedge, &pcurve) == zilkmil::kResultOk &&
      curve != 0)
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &curve);
  return zilkmil::kResultOk;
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

    for (int i = 0; i < loops.Count(); ++i) {
      Ps_KernelArray<int> coedges;
      PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetCoedges, loops[i], coedges.count(), coedges.out());
      for (int j = 0; j < coedges.Count(); ++j) {
        int edge = 0;
        PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetEdge, coedges[j], &edge);
        int curve = 0;
        if (const ZILKMILResult r = PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve)) return r;
        if (curve != 0) continue;
        if (const ZILKMILResult r = RemakeCoedgeCurve(coedges[j], surface)) return r;
      }
    }

    int oldSurface = 0;
    ZILKMILLogical sense = 1;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, face, &oldSurface, &sense);
    if (const ZILKMILResult r = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, face)) return r;
    const ZILKMILLogical newSense = keepSense ? sense : ZILKMILLogical(sense == 1 ? 0 : 1);

    bool checksOff = false;
    if (ZILKMILFacesAttachSurfaces(1, &face, &surface, &newSense) != zilkmil::kResultOk) {
      Ps_ContinuityCheckGuard continuity(false);
      Ps_SelfIntersectionCheckGuard selfIntersection(false);
      if (const ZILKMILResult r =
              PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &face, &surface, &newSense))
        return r;
      checksOff = true;
    }
    if (oldSurface != 0 && oldSurface != surface)
      PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &oldSurface);
    return checksOff ? zilkmil::kResultAcceptedWithChecksOff : zilkmil::kResultOk;
  } catch (const Gk_ErrMgr::AbortValue&) {
    throw;
  } catch (...) {
    return kNothingAttached;
  }
}
