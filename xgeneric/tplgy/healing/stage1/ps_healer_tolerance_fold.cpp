// The healer's collapse of a folded curve: a B-spline edge of a sheet that runs out and comes
// back along itself to where it began encloses nothing, so its vertices are merged and it goes.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "gk/gk_def.h"
#include "gk/zilkpoint3d.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Two points of the fold test closer than this are one point.
constexpr double kSamePoint = 10.0 * Gk_Def::FuzzPos;

ZILKPoint3D PointOf(const ZILKMILVector& v) {
  return ZILKPoint3D(v.x, v.y, v.z);
}

// The curve's point at a fraction of the interval; false when it cannot be evaluated.
bool PointAt(int curve, const ZILKMILDomain& interval, double fraction, ZILKPoint3D& point) {
  ZILKMILVector value;
  if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve,
                     interval.low + fraction * (interval.high - interval.low), 0,
                     &value) != zilkmil::kResultOk)
    return false;
  point = PointOf(value);
  return true;
}

}  // namespace

bool Ps_Healer::CollapseFoldedCurve(int curve) {
  if (BodyType != zilkmil::kBodyTypeSheet) return false;
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  if (curveClass != zilkmil::kClassBSplineCurve) return false;
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveEdges, curve, edges.count(), edges.out());
  if (edges.Count() != 1) return false;
  const int edge = edges[0];

  // It must end where it begins.
  int vertices[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, vertices);
  ZILKMILVector first, second;
  if (!ps_healertolerance::VertexPosition(vertices[0], first) ||
      !ps_healertolerance::VertexPosition(vertices[1], second) ||
      !PointOf(first).IsWithinTolerance(PointOf(second), kSamePoint))
    return false;

  // Its way out and its way back meet: the quarter points are one point, and the curve turns
  // about at its middle.
  ZILKMILDomain interval;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetDomain, edge, &interval) != zilkmil::kResultOk) return false;
  ZILKPoint3D quarter, middle, threeQuarters;
  if (!PointAt(curve, interval, 0.25, quarter) || !PointAt(curve, interval, 0.75, threeQuarters) ||
      !PointAt(curve, interval, 0.5, middle))
    return false;
  if (!quarter.IsWithinTolerance(threeQuarters, kSamePoint)) return false;
  ZILKPoint3D out = middle - quarter;
  ZILKPoint3D back = threeQuarters - middle;
  out.Normalize();
  back.Normalize();
  if (Gk_Func::equal(out * back, 1.0, Gk_Def::FuzzPos)) return false;

  // The first vertex goes with the edge; the second remains and gets the tolerance it needs.
  if (PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, edge, vertices[0]) != zilkmil::kResultOk)
    return false;
  FixVertexTolerance(vertices[1]);
  return true;
}
