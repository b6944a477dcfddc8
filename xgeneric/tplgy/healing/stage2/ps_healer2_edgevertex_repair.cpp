// The stage-2 healer's edge repair: the kernel's own repair where it stands, otherwise an edge
// tolerance grown from the distance between the edge's curve and its faces; with the distance
// measures it is built on.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A curve closer than this to every face surface lies on them.
constexpr double kOnFaces = 1e-7;
// The tolerance tries after a failed kernel repair: twice the deviation, then five times the
// last, four at most.
constexpr double kFirstStep = 2.0;
constexpr double kStep = 5.0;
constexpr int kTries = 4;

// True when the edge is still there and still has its geometry after a repair the kernel
// reported as done. A query that cannot say so counts as no.
bool EdgeStillWhole(int edge) {
  if (!Ps_IsAlive(edge)) return false;
  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  // A refused read leaves the presets, which say "no geometry".
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetGeometry, edge, 0, &curve, &curveClass, &start, &end,
                         &interval, &sense);
  return !(curve == 0 && curveClass == zilkmil::kClassNone);
}

}  // namespace

ZILKMILResult Ps_Healer2::GetDistanceToGeometry(ZILKMILVector point, const int& geometry,
                                                double& distance) {
  const ZILKMILGeomRangeVectorOpt options;
  ZILKMILRangeSingleReport report;
  int found = -1;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILGeomGetMinDistanceFromVector, geometry, point,
                                              &options, &found, &report);
  distance = report.distance;
  return result;
}

ZILKMILResult Ps_Healer2::GetCurveDeviationFromFace(const int& curve, ZILKMILDomain interval,
                                                    const int& face, double& deviation) {
  return Ps_Healer::GetCurveFaceDeviation(curve, interval, face, deviation);
}

ZILKMILResult Ps_Healer2::EdgeRepair(int edge) {
  ZILKMILResult result = zilkmil::kResultOk;
  {
    Ps_KernelTrack track;
    Ps_RollbackBracket step;
    step.RunLocked([&] {
      ZILKMILEdgeRepairOpt options;
      options.repair_tolerance = 1;
      options.max_tolerance = MaxEdgeTolerance;
      options.deep = Ps_OptionIsOn(Ps_OptionDoc::DeepHealing) ? 1 : 0;
      // A refused repair is undone and the tolerance grown instead (below): no surprise.
      result = PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeRepair, 1, &edge, &options, track.out());
      if (result != zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
      // A "success" that took the edge or its curve away is no repair.
      if (!EdgeStillWhole(edge)) {
        result = zilkmil::kResultFailure;
        Ps_Rollback::GetErrorStatus() = true;
      }
    });
    step.Close();
    // A step that failed inside (an exception) is undone whatever result it had.
    if (result == zilkmil::kResultOk && step.Failed()) result = zilkmil::kResultFailure;
  }
  if (result == zilkmil::kResultOk) return zilkmil::kResultOk;

  int curve = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCurve, edge, &curve);
  if (curve == 0) return zilkmil::kResultFailure;
  ZILKMILDomain interval;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetDomain, edge, &interval);
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());

  ZILKMILResult pending = zilkmil::kResultOk;
  double deviation = 0.0;
  for (int f = 0; f < faces.Count(); ++f) {
    double fromFace = 0.0;
    pending = GetCurveDeviationFromFace(curve, interval, faces[f], fromFace);
    deviation = std::max(deviation, fromFace);
  }
  // On its faces, or not measured at all: a sampling that failed says so rather than "repaired".
  if (deviation <= kOnFaces) return pending;

  deviation = std::max(deviation, MinEdgeTolerance);
  double tolerance = kFirstStep * deviation;
  for (int attempt = 0; attempt < kTries && tolerance < MaxEdgeTolerance; ++attempt) {
    Ps_RollbackBracket step;
    step.Run([&] {
      // A refused tolerance is tried larger; the caller judges the last answer.
      Ps_KernelArray<int> changed;
      pending = PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeSetTolerance, edge, tolerance, changed.count(),
                                         changed.out());
    });
    step.Close();
    if (pending == zilkmil::kResultOk) break;
    tolerance *= kStep;
  }
  return pending;
}
