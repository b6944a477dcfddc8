// The face rebuilds' collectors: boundary edges, whole or in part, turned into pcurves on the
// surface of the sheet to be made, appended to the lists of a trim-data record.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// An SP-curve shorter than this bounds nothing worth keeping.
constexpr double kShortestSPCurve = 1e-5;
// The projection tolerances: from the first, ten times larger per try up to the last.
constexpr double kFirstProjectionTolerance = 1e-6;
constexpr double kLastProjectionTolerance = 1e-2;
constexpr double kProjectionStep = 10.0;

// The four lists a collector appends to, one entry each per pcurve.
struct TrimCollectLists {
  ZILKDynamicArray<int>& pcurves;
  ZILKDynamicArray<ZILKMILDomain>& intervals;
  ZILKDynamicArray<int>& loopNumbers;
  ZILKDynamicArray<int>& setNumbers;

  // Every boundary a collector gathers is one loop of one face.
  void Add(int pcurve, const ZILKMILDomain& interval) {
    pcurves.Add(pcurve);
    intervals.Add(interval);
    loopNumbers.Add(1);
    setNumbers.Add(1);
  }
};

// The geometry an edge offers the collectors.
struct TrimEdgeGeometry {
  int curve = 0;
  int curveClass = 0;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
};

// Drops the pcurves of a projection try that is not kept.
void TrimDeleteProjection(const Ps_KernelArray<int>& pcurves) {
  if (pcurves.Count() > 0)
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, pcurves.Count(), pcurves.Data());
}

// The full parameter interval of a pcurve: that of its 2D curve, which runs over the same
// parameters (the kernel's domain query takes curves, not pcurves).
ZILKMILDomain TrimPCurveDomain(int pcurve) {
  ZILKMILDomain domain;
  ZILKMILPCurveDef def;
  if (PS_KERNEL_CALL(ZILKMILPCurveGetData, pcurve, &def) == zilkmil::kResultOk)
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, def.curve_2d, &domain);
  return domain;
}

// Projects the curve over the interval onto the surface, from the first tolerance up, and
// appends the pcurves of the last try, each with its own full interval. Pcurves of earlier tries
// that gave more than one are deleted, so that only what is appended stays in the session.
void TrimAppendProjection(const TrimEdgeGeometry& geometry, int surface, TrimCollectLists& lists) {
  // An edge without a curve (at a pole) has nothing to project.
  if (geometry.curve == 0) return;
  Ps_KernelArray<int> last;
  for (double tolerance = kFirstProjectionTolerance; tolerance <= kLastProjectionTolerance;
       tolerance *= kProjectionStep) {
    TrimDeleteProjection(last);
    last.Release();
    const ZILKMILResult result =
        PS_KERNEL_CALL(ZILKMILCreatePCurveFromCurveAndSurface, geometry.curve, geometry.interval,
                       surface, 0, geometry.sense, tolerance, last.count(), last.out());
    if (result == zilkmil::kResultOk && last.Count() == 1) break;
  }
  for (int i = 0; i < last.Count(); ++i) lists.Add(last[i], TrimPCurveDomain(last[i]));
}

// Appends the edge's trimming pcurves: an SP-curve as it stands over the interval unless it is
// too short, any other curve through its projection.
void TrimAppendEdge(const TrimEdgeGeometry& geometry, int surface, TrimCollectLists& lists) {
  if (geometry.curveClass != zilkmil::kClassSPCurve) {
    TrimAppendProjection(geometry, surface, lists);
    return;
  }
  double length = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveLength, geometry.curve, geometry.interval, &length);
  if (length < kShortestSPCurve) return;
  lists.Add(geometry.curve, geometry.interval);
}

// The geometry of the edge's first coedge; false when the edge has no coedge to read.
bool TrimFirstCoedgeGeometry(int edge, TrimEdgeGeometry& geometry) {
  int coedge = 0;
  {
    Ps_KernelArray<int> coedges;
    if (PS_KERNEL_CALL(ZILKMILEdgeGetCoedges, edge, coedges.count(), coedges.out()) !=
            zilkmil::kResultOk ||
        coedges.Count() == 0)
      return false;
    coedge = coedges[0];
  }
  ZILKMILVector start;
  ZILKMILVector end;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetGeom, coedge, 1, &geometry.curve, &geometry.curveClass,
                         &start, &end, &geometry.interval, &geometry.sense);
  return true;
}

}  // namespace

bool Ps_Healer::CollectEdgePCurves(ZILKDynamicArray<int> edges, const int& surface,
                                   ZILKDynamicArray<int>& pcurves,
                                   ZILKDynamicArray<ZILKMILDomain>& intervals,
                                   ZILKDynamicArray<int>& loopNumbers,
                                   ZILKDynamicArray<int>& setNumbers) {
  TrimCollectLists lists{pcurves, intervals, loopNumbers, setNumbers};
  for (const int edge : edges) {
    TrimEdgeGeometry geometry;
    if (!TrimFirstCoedgeGeometry(edge, geometry)) return false;
    TrimAppendEdge(geometry, surface, lists);
  }
  return true;
}

bool Ps_Healer::CollectEdgePCurvesInRanges(ZILKDynamicArray<int> edges, const int& surface,
                                           const ZILKDynamicArray<ZILKMILDomain>& ranges,
                                           ZILKDynamicArray<int>& pcurves,
                                           ZILKDynamicArray<ZILKMILDomain>& intervals,
                                           ZILKDynamicArray<int>& loopNumbers,
                                           ZILKDynamicArray<int>& setNumbers) {
  // Every edge needs its range: a short list would be read past its end.
  if (ranges.Count() < edges.Count()) return false;
  TrimCollectLists lists{pcurves, intervals, loopNumbers, setNumbers};
  for (int i = 0; i < edges.Count(); ++i) {
    TrimEdgeGeometry geometry;
    ZILKMILVector start;
    ZILKMILVector end;
    if (PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edges[i], 1, &geometry.curve, &geometry.curveClass,
                       &start, &end, &geometry.interval, &geometry.sense) != zilkmil::kResultOk)
      return false;
    geometry.interval = ranges[i];
    TrimAppendEdge(geometry, surface, lists);
  }
  return true;
}
