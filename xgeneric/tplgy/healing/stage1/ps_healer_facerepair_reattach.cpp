// The healer's surface re-attachment of a face: the face's own surface taken off and put on again
// with the session's checks off, and the pcurves of its curveless edges made again on it.
#include <iterator>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The tolerances a new pcurve is asked with, each ten times the one before.
constexpr double kRaPCurveTolerances[] = {1e-6, 1e-5, 1e-4, 1e-3};

void DeleteUnused(int count, const int* entities) {
  if (count > 0 && entities != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, count, entities);
}

// A new pcurve of the coedge's curve on the surface: the first try that gives exactly one piece
// ends the tries; when none does, the last try is taken if it succeeded (its first piece). The
// pieces not taken are deleted. `last` gets the result of the last request; 0 when none was made.
int MakePCurve(int curve, const ZILKMILDomain& interval, ZILKMILLogical sense, int surface,
               ZILKMILResult& last) {
  int made = 0;
  for (const double tolerance : kRaPCurveTolerances) {
    Ps_KernelArray<int> pieces;
    last = PS_KERNEL_CALL(ZILKMILCreatePCurveFromCurveAndSurface, curve, interval, surface, 0,
                          sense, tolerance, pieces.count(), pieces.out());
    const bool oneOnly = last == zilkmil::kResultOk && pieces.Count() == 1;
    const bool lastTry = tolerance == kRaPCurveTolerances[std::size(kRaPCurveTolerances) - 1];
    if ((oneOnly || lastTry) && last == zilkmil::kResultOk && pieces.Count() > 0) {
      made = pieces[0];
      DeleteUnused(pieces.Count() - 1, pieces.Data() + 1);
      break;
    }
    DeleteUnused(pieces.Count(), pieces.Data());
  }
  return made;
}

// Puts the new pcurve on the coedge in place of its old one, in a bracket: a refused attach
// gives the coedge its old pcurve back. The new pcurve is deleted when it did not take, the old
// one when nothing uses it any more. The result of the last kernel call.
ZILKMILResult ReplaceCoedgePCurve(int coedge, int oldCurve, int pcurve) {
  ZILKMILResult result = zilkmil::kResultOk;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, coedge);
    if (result != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    // The pcurve runs over its own whole domain.
    result = PS_KERNEL_CALL(ZILKMILCoedgesAttachCurves, 1, &coedge, &pcurve);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  const bool stood = !step.Failed();
  if (stood && result == zilkmil::kResultOk) {
    // The kernel refuses the deletion while anything still refers to the old pcurve.
    if (oldCurve != 0 && oldCurve != pcurve) DeleteUnused(1, &oldCurve);
  } else {
    DeleteUnused(1, &pcurve);
    if (result == zilkmil::kResultOk) result = zilkmil::kResultFailure;
  }
  return result;
}

// The pcurves of the face's curveless edges made again on the surface. A coedge whose pcurve
// cannot be made keeps the one it has. A failing curve query ends the walk with its result;
// otherwise the result of the last kernel call.
ZILKMILResult RemakeCurvelessPCurves(int face, int surface) {
  Ps_KernelArray<int> loops;
  ZILKMILResult last = PS_KERNEL_CALL(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
  for (int l = 0; l < loops.Count(); ++l) {
    Ps_KernelArray<int> coedges;
    last = PS_KERNEL_CALL(ZILKMILLoopGetCoedges, loops[l], coedges.count(), coedges.out());
    for (int c = 0; c < coedges.Count(); ++c) {
      int edge = 0, curve = 0;
      last = PS_KERNEL_CALL(ZILKMILCoedgeGetEdge, coedges[c], &edge);
      if (last != zilkmil::kResultOk) continue;
      last = PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve);
      if (last != zilkmil::kResultOk) return last;
      if (curve != 0) continue;

      int held = 0;
      int heldClass = zilkmil::kClassNone;
      ZILKMILVector start{}, end{};
      ZILKMILDomain interval{};
      ZILKMILLogical sense = 1;
      last = PS_KERNEL_CALL(ZILKMILCoedgeGetGeom, coedges[c], ZILKMILLogical(1), &held, &heldClass,
                            &start, &end, &interval, &sense);
      if (last != zilkmil::kResultOk || held == 0) continue;
      const int pcurve = MakePCurve(held, interval, sense, surface, last);
      if (pcurve == 0) continue;
      last = ReplaceCoedgePCurve(coedges[c], held, pcurve);
    }
  }
  return last;
}

}  // namespace

ZILKMILResult Ps_Healer::ReattachFaceSurface(int face) {
  int surface = 0;
  ZILKMILLogical sense = 1;
  const ZILKMILResult read = PS_KERNEL_CALL(ZILKMILFaceGetOrientedSurface, face, &surface, &sense);
  if (read != zilkmil::kResultOk) return read;

  // Both checks off while the surface goes on again and the pcurves are made, and back as they
  // were on every way out.
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const Ps_ContinuityCheckGuard continuity(false);

  ZILKMILResult result = zilkmil::kResultOk;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, face);
    // The sense read is the sense to attach with: both mean the face's normal runs with its
    // surface's normal.
    if (result == zilkmil::kResultOk)
      result = PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &face, &surface, &sense);
    // A refusal would leave the face without a surface: the detach goes back too.
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (step.Failed()) return result != zilkmil::kResultOk ? result : zilkmil::kResultFailure;

  return RemakeCurvelessPCurves(face, surface);
}
