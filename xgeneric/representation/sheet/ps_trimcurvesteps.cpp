// The shared steps of the 2D-curve routes: embedding, the straight-segment test, clean-up.
#include "representation/sheet/ps_trimcurvesteps.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_def.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_records.h"

ZILKMILResult Ps_EmbedInSurface(int curve, int surface, Ps_KernelArray<int>& spCurves) {
  spCurves.Release();
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = PS_KERNEL_CALL_EXPECTING(ZILKMILCurveEmbedOnSurface, curve, surface, spCurves.count(),
                                      spCurves.out());
  });
  bracket.Close();
  if (bracket.Failed()) {
    // Going back to the milestone took away whatever the call made; without one, what it made is
    // deleted here: nothing is handed on from a failed bracket.
    if (!bracket.RolledBack() && result == zilkmil::kResultOk)
      Ps_DeleteCurves(spCurves.Count(), spCurves.Data());
    spCurves.Release();
    return zilkmil::kResultFailure;
  }
  return result;
}

ZILKMILResult Ps_EmbedInSurfaceBox(int curve, int surface, double tolerance,
                                   Ps_KernelArray<int>& spCurves) {
  spCurves.Release();
  if (!(tolerance > 0.0)) return zilkmil::kResultEmbedFailed;
  int inside = 0;
  double moved = 0.0;
  // A curve that strays farther, or is no parameter-plane B-spline, stays refused.
  const ZILKMILResult brought = PS_KERNEL_CALL_EXPECTING(ZILKMILCurveBringIntoSurfaceBox, curve,
                                                         surface, tolerance, &inside, &moved);
  if (brought != zilkmil::kResultOk || inside == 0) return zilkmil::kResultEmbedFailed;
  const ZILKMILResult result = Ps_EmbedInSurface(inside, surface, spCurves);
  // Its shape lives on in the SP-curves, when they were made.
  Ps_DeleteCurves(1, &inside);
  return result;
}

ZILKMILResult Ps_ProjectOnSurface(int curve, const ZILKMILDomain& interval, int surface,
                                  double tolerance, Ps_KernelArray<int>& pcurves) {
  // The projection follows the curve's own direction: the coedge's direction is the curve's,
  // as it was imported.
  constexpr int kMethod = 0;
  constexpr ZILKMILLogical kAlongCurve = 1;
  pcurves.Release();
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result =
        PS_KERNEL_CALL_EXPECTING(ZILKMILCreatePCurveFromCurveAndSurface, curve, interval, surface,
                                 kMethod, kAlongCurve, tolerance, pcurves.count(), pcurves.out());
  });
  bracket.Close();
  if (bracket.Failed()) {
    // As for an embedding: nothing is handed on from a failed bracket.
    if (!bracket.RolledBack() && result == zilkmil::kResultOk)
      Ps_DeleteCurves(pcurves.Count(), pcurves.Data());
    pcurves.Release();
    return zilkmil::kResultFailure;
  }
  return result;
}

bool Ps_IsSingleStraightSegment(int curve) {
  ZILKMILBSplCrvDef def;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILGetBSplineCurve, curve, &def) != zilkmil::kResultOk)
    return false;
  const bool single = def.degree == 1 && def.n_knots == 2;
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  return single;
}

int Ps_FirstGeometryFault(int curve) {
  const ZILKMILGeomCheckOpt options;
  Ps_KernelFaults faults;
  ZILKMILResult checked =
      PS_KERNEL_CALL(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out());
  static_cast<void>(checked);  // a check that could not run reports no fault
  return faults.IsEmpty() ? 0 : faults[0].code;
}

bool Ps_BreaksTangentInside(int curve, const ZILKMILDomain& interval) {
  Ps_KernelArray<double> breaks;
  // A curve that is no B-spline has no knot to break at: the kernel declines to look.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILFindG1DiscontinuityOnBSplineCurve, curve, breaks.count(),
                               breaks.out()) != zilkmil::kResultOk)
    return false;
  for (int i = 0; i < breaks.Count(); ++i) {
    if (breaks[i] > interval.low + Gk_Def::FuzzReal && breaks[i] < interval.high - Gk_Def::FuzzReal)
      return true;
  }
  return false;
}

void Ps_DeleteCurves(int count, const int* curves) {
  for (int i = 0; i < count; ++i) {
    const int tag = curves[i];
    if (tag != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
  }
}

void Ps_DeleteCurves(const std::vector<int>& curves) {
  Ps_DeleteCurves(static_cast<int>(curves.size()), curves.data());
}

ZILKPolygon2D Ps_LineFitSamples(const ZILKBSplineDef2D& curve, const Gk_Domain& domain,
                                int knotCount) {
  constexpr int kFewest = 10, kMost = 15;
  const int n = std::clamp(knotCount, kFewest, kMost);
  ZILKPolygon2D samples;
  for (int i = 0; i < n; ++i) samples.append(curve.eval(domain.locate(double(i) / (n - 1))));
  return samples;
}
