// The clash-driven splits' sheets: a trimmed sheet from a chain of edges on a copy of the face's
// surface, and their deletion with what the kernel would leave behind of them.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer_clashsplit_detail.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

template <class T>
void ReverseList(ZILKDynamicArray<T>& list) {
  std::reverse(list.begin(), list.end());
}

// A pcurve the collector projected onto the surface copy goes with its 2D curve; one that
// bounds a face of the body (an SP-curve taken as it stands) lies on another surface and stays.
void DropPCurve(int pcurve, int surfaceCopy) {
  ZILKMILPCurveDef def;
  if (PS_KERNEL_CALL(ZILKMILPCurveGetData, pcurve, &def) != zilkmil::kResultOk ||
      def.surface != surfaceCopy)
    return;
  if (PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &pcurve) == zilkmil::kResultOk && def.curve_2d != 0)
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &def.curve_2d);
}

}  // namespace

namespace ps_healerclashsplit {

bool SheetOfEdges(const ZILKDynamicArray<int>& edges, int surface, bool reversed, int& sheet) {
  sheet = 0;
  if (edges.IsEmpty() || surface == 0) return false;
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, surface, &copy) != zilkmil::kResultOk || copy == 0)
    return false;
  ZILKDynamicArray<int> pcurves;
  ZILKDynamicArray<ZILKMILDomain> intervals;
  ZILKDynamicArray<int> loopNumbers;
  ZILKDynamicArray<int> setNumbers;
  bool made = false;
  if (Ps_Healer::CollectEdgePCurves(edges, copy, pcurves, intervals, loopNumbers, setNumbers) &&
      !pcurves.IsEmpty()) {
    if (reversed) {
      ReverseList(pcurves);
      ReverseList(intervals);
      ReverseList(loopNumbers);
      ReverseList(setNumbers);
    }
    ZILKMILSurfaceTrimDataDef trim;
    trim.n_curves = pcurves.Count();
    trim.curves = pcurves.begin();
    trim.intervals = intervals.begin();
    trim.loop_numbers = loopNumbers.begin();
    trim.set_numbers = setNumbers.begin();
    int built = 0;
    made = Ps_Healer::MakeSheetFromTrimmedPCurves(trim, copy, built) && built != 0;
    if (made) sheet = built;
  }
  for (const int pcurve : pcurves) DropPCurve(pcurve, copy);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
  return made;
}

void DeleteSheetIfMade(int sheet) {
  if (sheet != 0) Ps_DeleteSheetWithGeometry(sheet);
}

void CsMadeBodies::Forget(int body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

void CsMadeBodies::Delete(int body) {
  Forget(body);
  DeleteSheetIfMade(body);
}

void CsMadeBodies::DeleteAll() {
  // Newest first: a body made from another goes before it.
  for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) DeleteSheetIfMade(*it);
  bodies_.clear();
}

}  // namespace ps_healerclashsplit
