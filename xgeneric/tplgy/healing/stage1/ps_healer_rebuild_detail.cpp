// The face rebuilds' sheet boundaries and sheet deletion.
#include "tplgy/healing/stage1/ps_healer_rebuild_detail.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerrebuild {

namespace {

// The pcurve and then what it is built on, as far as nothing else uses it (the kernel refuses
// to delete geometry in use, and that stays).
void DeletePCurveIfUnused(int pcurve) {
  // Plain kernel reads, neither reported nor taking an abort: this runs in a destructor, where a
  // refused read only means less to delete.
  int pcurveClass = 0;
  if (ZILKMILEntityGetClass(pcurve, &pcurveClass) != zilkmil::kResultOk ||
      pcurveClass != zilkmil::kClassPCurve)
    return;
  // A refused read leaves the record's tags at their default, 0.
  ZILKMILPCurveDef def;
  if (ZILKMILPCurveGetData(pcurve, &def) != zilkmil::kResultOk) def = ZILKMILPCurveDef();
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &pcurve);
  if (def.curve_2d != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &def.curve_2d);
}

}  // namespace

TrimBoundary::TrimBoundary(int surface) {
  if (surface != 0) PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, surface, &surface_);
}

TrimBoundary::~TrimBoundary() {
  for (const int pcurve : pcurves_) DeletePCurveIfUnused(pcurve);
  if (surface_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface_);
}

int TrimBoundary::MakeSheet(const ZILKDynamicArray<int>& edges) {
  if (surface_ == 0) return 0;
  if (!Ps_Healer::CollectEdgePCurves(edges, surface_, pcurves_, intervals_, loopNumbers_,
                                     setNumbers_))
    return 0;
  return Make();
}

int TrimBoundary::MakeSheetInRanges(const ZILKDynamicArray<int>& edges,
                                    const ZILKDynamicArray<ZILKMILDomain>& ranges) {
  if (surface_ == 0) return 0;
  if (!Ps_Healer::CollectEdgePCurvesInRanges(edges, surface_, ranges, pcurves_, intervals_,
                                             loopNumbers_, setNumbers_))
    return 0;
  return Make();
}

int TrimBoundary::Make() {
  ZILKMILSurfaceTrimDataDef trim;
  trim.n_curves = pcurves_.Count();
  trim.curves = pcurves_.begin();
  trim.intervals = intervals_.begin();
  trim.loop_numbers = loopNumbers_.begin();
  trim.set_numbers = setNumbers_.begin();
  int sheet = 0;
  if (!Ps_Healer::MakeSheetFromTrimmedPCurves(trim, surface_, sheet)) return 0;
  return sheet;
}

void DeleteSheet(int sheet) {
  Ps_DeleteSheetWithGeometry(sheet);
}

}  // namespace ps_healerrebuild
