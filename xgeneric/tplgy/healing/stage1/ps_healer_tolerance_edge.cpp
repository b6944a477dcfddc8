// The healer's edge tolerance repairs: a tolerance grown until the edge check accepts the edge's
// curves, and the kernel's edge repair with a tolerance grown from the edge's distance to its
// faces where that repair does not stand.
#include <algorithm>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Each try of the edge-tolerance growth doubles the tolerance.
constexpr double kGrowthStep = 2.0;
// An edge whose curve lies within this of its faces lies on them.
constexpr double kOnFaces = 1e-7;
// The tolerance tries after a failed edge repair: twice the start, then five times the last,
// four at most.
constexpr double kRepairFirstStep = 2.0;
constexpr double kRepairStep = 5.0;
constexpr int kRepairTries = 4;

// Sets the edge's tolerance; the entities whose tolerance changed with it are not needed. A
// refusal is what the caller's larger tries are for: none is reported, the caller judges the last.
ZILKMILResult SetEdgeTolerance(int edge, double tolerance) {
  Ps_KernelArray<int> changed;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeSetTolerance, edge, tolerance, changed.count(),
                                  changed.out());
}

// The deviation of the two SP-curves of an edge used by two coedges; 0 when the edge has not
// exactly two coedges or they are not both SP-curves, -1 when nothing could be measured (the
// edge's own tolerance and the minimum then lead).
double CoedgeDeviation(Ps_Healer& healer, int edge) {
  Ps_KernelArray<int> coedges;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCoedges, edge, coedges.count(), coedges.out());
  if (coedges.Count() != 2) return 0.0;
  int curves[2] = {0, 0};
  int classes[2] = {zilkmil::kClassNone, zilkmil::kClassNone};
  ZILKMILDomain intervals[2];
  for (int i = 0; i < 2; ++i) {
    ZILKMILVector start, end;
    ZILKMILLogical sense = 1;
    PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetGeom, coedges[i], 1, &curves[i], &classes[i], &start,
                           &end, &intervals[i], &sense);
  }
  if (classes[0] != zilkmil::kClassSPCurve || classes[1] != zilkmil::kClassSPCurve) return 0.0;
  // A failed distance query only leaves its samples out of the deviation.
  double deviation = -1.0;
  healer.GetCurveCurveDeviation(curves[0], intervals[0], curves[1], intervals[1], deviation);
  return deviation;
}

}  // namespace

bool Ps_Healer::FixEdgeTolerance(int edge) {
  double tolerance = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetTolerance, edge, &tolerance);
  double t = std::max({CoedgeDeviation(*this, edge), tolerance, MinTolerance});
  if (!(MaxEdgeTolerance > t)) return false;

  const Ps_EdgeCheckOptions oneFault = Ps_EdgeCheckOptions().Limit(1);
  for (; t < MaxEdgeTolerance; t *= kGrowthStep) {
    Ps_RollbackBracket step;
    step.Run([&] {
      // A refused set shows in the check after it, which decides.
      ps_healertolerance::TrySetEdgeTolerance(edge, t);
      Ps_KernelFaults faults;
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeCheck, edge, oneFault.Data(), faults.count(), faults.out());
      if (!faults.IsEmpty() && faults[0].code == zilkmil::kFaultEdgeOffPCurves)
        Ps_Rollback::GetErrorStatus() = true;
    });
    step.Close();
    if (!step.Failed()) return true;
  }
  return false;
}

ZILKMILResult Ps_Healer::EdgeRepair(int edge, bool useMinimum) {
  // The kernel's own repair, undone when it fails or leaves the edge unusable.
  ZILKMILResult result = zilkmil::kResultOk;
  bool faultsLeft = false;
  bool stood = false;
  {
    Ps_KernelTrack track;
    Ps_RollbackBracket step;
    step.Run([&] {
      ZILKMILEdgeRepairOpt options;
      options.repair_tolerance = 1;
      options.max_tolerance = MaxEdgeTolerance;
      // A refused repair is undone and the tolerance grown instead (below): no surprise.
      result = PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeRepair, 1, &edge, &options, track.out());
      if (result != zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        result = zilkmil::kResultFailure;
        return;
      }
      Ps_KernelFaults faults;
      const ZILKMILResult checked =
          PS_KERNEL_CALL(ZILKMILEdgeCheck, edge, Ps_EdgeCheckOptions().Limit(1).Data(),
                         faults.count(), faults.out());
      if (checked == zilkmil::kResultNotAnEntity || faults.Has(zilkmil::kFaultSPCurveInvalid) ||
          (faults.Has(zilkmil::kFaultEdgeNeedsCurve) && BodyType == zilkmil::kBodyTypeWire)) {
        Ps_Rollback::GetErrorStatus() = true;
        result = zilkmil::kResultFailure;
        return;
      }
      faultsLeft = !faults.IsEmpty();
    });
    step.Close();
    // A repair undone because something failed inside the step did not stand, whatever result
    // it had before.
    stood = result == zilkmil::kResultOk && !step.Failed();
  }
  if (stood) return faultsLeft ? zilkmil::kResultFailure : zilkmil::kResultOk;
  if (result == zilkmil::kResultOk) result = zilkmil::kResultFailure;

  int curve = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCurve, edge, &curve);
  if (curve == 0) return zilkmil::kResultFailure;
  ZILKMILDomain interval;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetDomain, edge, &interval);
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());

  // How far the curve strays from its faces' surfaces; a face whose sampling failed counts with
  // the samples taken before, and its failure becomes the result.
  double deviation = 0.0;
  for (int f = 0; f < faces.Count(); ++f) {
    double fromFace = 0.0;
    const ZILKMILResult measured = GetCurveFaceDeviation(curve, interval, faces[f], fromFace);
    if (measured != zilkmil::kResultOk) result = measured;
    deviation = std::max(deviation, fromFace);
  }

  double start = MinTolerance;
  if (faces.Count() > 0 && deviation > kOnFaces) {
    start = deviation;
  } else if (!useMinimum) {
    return zilkmil::kResultOk;  // the edge lies on its faces
  }
  start = std::max(start, MinTolerance);
  if (!(start < MaxEdgeTolerance)) return result;

  double t = kRepairFirstStep * start;
  for (int attempt = 0; attempt < kRepairTries && t < MaxEdgeTolerance; ++attempt) {
    Ps_RollbackBracket step;
    step.Run([&] { result = SetEdgeTolerance(edge, t); });
    step.Close();
    if (result == zilkmil::kResultOk) break;
    t *= kRepairStep;
  }
  return result;
}
