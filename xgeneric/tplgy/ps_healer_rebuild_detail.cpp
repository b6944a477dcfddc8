// The face rebuilds' sheet boundaries and sheet deletion.
#include "tplgy/ps_healer_rebuild_detail.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/ps_healer.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerrebuild {

namespace {

// The pcurve and then what it is built on, as far as nothing else uses it (the kernel refuses
// to delete geometry in use, and that stays).
void RbDeletePCurve(int pcurve) {
  // The tag's class is checked first, so a tag that does not name a pcurve is left alone.
  int pcurveClass = 0;
  PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass, pcurve, &pcurveClass);
  if (pcurveClass != zilkmil::kClassPCurve) return;
  // A refused read leaves the record's tags at their default, 0.
  ZILKMILPCurveDef def;
  // The definition has to be read while the pcurve exists, because its 2D curve can no longer be
  // found from the tag after the deletion.
  PS_KERNEL_CALL_QUIET(ZILKMILPCurveGetData, pcurve, &def);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &pcurve);
  // The 2D curve goes after the pcurve that uses it. The surface in the record is left alone here;
  // the destructor deletes surface_ once, after all the pcurves.
  if (def.curve_2d != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &def.curve_2d);
}

}  // namespace

// Works on a copy, so the pcurves are laid on a surface of this object's own and the caller's
// surface is never deleted here.
TrimBoundary::TrimBoundary(int surface) {
  if (surface != 0) PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, surface, &surface_);
}

// The pcurves go before the surface they lie on. Geometry that a finished sheet still uses is
// refused by the kernel, so a sheet handed out outlives this object.
TrimBoundary::~TrimBoundary() {
  for (const int pcurve : pcurves_) RbDeletePCurve(pcurve);
  if (surface_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface_);
}

// Answers 0 when there is no surface, no pcurves could be collected or the trimming failed.
// Pcurves already in the list by then are left to the destructor.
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

// The record only points into the four member arrays, which run in parallel: with 4 pcurves,
// entries 0 to 3 of each belong together. They must not change until the sheet is made.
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
  // Collected before the sheet is deleted, since its faces, loops and coedges are the only way to
  // them.
  std::vector<int> bases;
  {
    Ps_KernelArray<int> faces;
    PS_KERNEL_CALL_QUIET(ZILKMILBodyGetFaces, sheet, faces.count(), faces.out());
    for (int f = 0; f < faces.Count(); ++f) {
      Ps_KernelArray<int> loops;
      PS_KERNEL_CALL_QUIET(ZILKMILFaceGetLoops, faces[f], loops.count(), loops.out());
      for (int l = 0; l < loops.Count(); ++l) {
        Ps_KernelArray<int> coedges;
        PS_KERNEL_CALL_QUIET(ZILKMILLoopGetCoedges, loops[l], coedges.count(), coedges.out());
        for (int c = 0; c < coedges.Count(); ++c) {
          int curve = 0;
          PS_KERNEL_CALL_QUIET(ZILKMILCoedgeGetCurve, coedges[c], &curve);
          int curveClass = 0;
          PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass, curve, &curveClass);
          if (curve == 0 || curveClass != zilkmil::kClassPCurve) continue;
          // A refused read leaves the record's tags at their default, 0.
          ZILKMILPCurveDef def;
          PS_KERNEL_CALL_QUIET(ZILKMILPCurveGetData, curve, &def);
          // Each base is kept once: four coedges on one surface, each with its own 2D curve, give
          // five entries, not eight.
          for (const int base : {def.curve_2d, def.surface})
            if (base != 0 && std::find(bases.begin(), bases.end(), base) == bases.end())
              bases.push_back(base);
        }
      }
    }
  }
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &sheet);
  // Only after the sheet is gone can its bases be free. One call for each lets a refused base stay
  // without holding back the others.
  for (const int base : bases) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &base);
}

}  // namespace ps_healerrebuild
