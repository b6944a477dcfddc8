// The healer's splits where curves break their tangents: the kernel's split of a whole body, and
// the healer's own split of a wire's B-spline edges, each piece re-made as a B-spline.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// An edge's curve and its interval.
struct CrEdgeCurve {
  int curve = 0;
  ZILKMILDomain interval;
};

// The edge's curve and interval, read under rollback; false when the kernel refuses or the edge
// has no curve.
bool ReadEdgeCurve(int edge, CrEdgeCurve& out) {
  ZILKMILResult result = zilkmil::kResultFailure;
  CrEdgeCurve read;
  Ps_RollbackBracket step;
  step.RunLocked([&] { result = Ps_EdgeCurveAndInterval(edge, read.curve, read.interval); });
  step.Close();
  if (result != zilkmil::kResultOk || step.Failed() || read.curve == 0) return false;
  out = read;
  return true;
}

// The period of a periodic B-spline curve; 0 for any other curve.
double Period(int curve) {
  ZILKMILBSplCrvDef record;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineCurve, curve, &record) != zilkmil::kResultOk) return 0.0;
  double period = 0.0;
  if (record.is_periodic == 1 && record.n_knots > 1 && record.knot != nullptr)
    period = record.knot[record.n_knots - 1] - record.knot[0];
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, record);
  return period > 0.0 ? period : 0.0;
}

// The tangent breaks of a B-spline curve in increasing order. The kernel gives a periodic
// curve's breaks within its first period (the seam last): they are moved by whole periods into
// the period that begins at `low`, where an edge over [low, low + period] meets them.
std::vector<double> CrTangentBreaks(int curve, double low, double period) {
  Ps_KernelArray<double> breaks;
  PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, curve, breaks.count(),
                         breaks.out());
  std::vector<double> sorted(breaks.Data(), breaks.Data() + breaks.Count());
  if (period > 0.0) {
    for (double& t : sorted) {
      t -= std::floor((t - low) / period) * period;
      // A break a rounding below `low` is the break at `low`.
      if (low + period - t <= ps_healercurve::kCoincident) t -= period;
    }
  }
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// Splits the edge at the curve's point at t, giving the new edge; false when the point lies on
// one of the edge's vertices or off the edge, cannot be made, or the kernel refuses the split.
bool EtchEdgeAt(int edge, int curve, double t, int& newEdge) {
  ZILKMILVector position;
  if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve, t, 0, &position) != zilkmil::kResultOk)
    return false;
  // A point on one of the edge's vertices would cut off a piece of no length.
  int at = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeContainsVector, edge, position, &at) != zilkmil::kResultOk ||
      at != edge)
    return false;
  ZILKMILPointDef def;
  def.position = position;
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) != zilkmil::kResultOk) return false;
  int vertex = 0;
  newEdge = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeEtchPoint, edge, point, &vertex, &newEdge) != zilkmil::kResultOk) {
    ps_healercurve::DeleteGeometry(point);
    return false;
  }
  return true;
}

// The edge's curve replaced by the B-spline of `curve` over [low, high] within the tolerance;
// false when none could be made or the edge refused it (the edge then keeps its curve).
bool RemakeAsBSpline(int edge, int curve, double low, double high, double tolerance) {
  if (!(high > low)) return false;
  int bspline = 0;
  ZILKMILLogical exact = 0;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineOfCurve, curve, ZILKMILDomain{low, high}, 0, 0, tolerance,
                     &bspline, &exact) != zilkmil::kResultOk)
    return false;
  return ps_healercurve::PutCurveOnEdge(edge, bspline, true, false) == zilkmil::kResultOk;
}

// Splits one edge of a wire at the tangent breaks of its B-spline curve.
void SplitEdgeAtTangentBreaks(int edge) {
  CrEdgeCurve current;
  if (!ReadEdgeCurve(edge, current)) return;
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, current.curve, &curveClass);
  if (curveClass != zilkmil::kClassBSplineCurve) return;

  const double period = Period(current.curve);
  if (CrTangentBreaks(current.curve, current.interval.low, period).empty()) return;
  // A periodic edge has no end to count pieces from: it gets a vertex at its start first, unless
  // one stands there already.
  if (period > 0.0) {
    int ignored = 0;
    if (EtchEdgeAt(edge, current.curve, current.interval.low, ignored) &&
        !ReadEdgeCurve(edge, current))
      return;
  }

  const std::vector<double> breaks = CrTangentBreaks(current.curve, current.interval.low, period);
  if (breaks.empty()) return;
  const double low = current.interval.low;
  const double high = current.interval.high;
  size_t first = 0;
  size_t end = breaks.size();
  if (std::fabs(breaks.front() - low) <= ps_healercurve::kCoincident) ++first;
  if (end > first && std::fabs(breaks.back() - high) <= ps_healercurve::kCoincident) --end;

  int piece = edge;
  double previous = low;
  for (size_t i = first; i < end; ++i) {
    const double t = breaks[i];
    if (!(t > previous) || !(t < current.interval.high)) continue;
    int newEdge = 0;
    if (!EtchEdgeAt(piece, current.curve, t, newEdge)) break;
    // The edge keeps the part before the break when it runs along its curve; otherwise the new
    // edge holds it.
    CrEdgeCurve kept;
    int before = piece;
    int after = newEdge;
    if (ReadEdgeCurve(piece, kept) && kept.interval.low > previous + ps_healercurve::kCoincident)
      std::swap(before, after);
    RemakeAsBSpline(before, current.curve, previous, t, ps_healercurve::kCoincident);
    if (after == 0 || !ReadEdgeCurve(after, current)) return;
    piece = after;
    previous = t;
  }
  RemakeAsBSpline(piece, current.curve, previous, current.interval.high,
                  ps_healercurve::kLastPieceTolerance);
}

}  // namespace

ZILKMILResult Ps_Healer::SplitAtG1Discontinuity(int body) {
  int type = -1;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, body, &type);
  if (type == zilkmil::kBodyTypeWire && Ps_OptionValue(Ps_OptionDoc::MakeG1, true) &&
      !Ps_OptionValue(Ps_OptionDoc::SplitenOnWire, true))
    return zilkmil::kResultOk;
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILBodySplitAtG1Discontinuity, body);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (result == zilkmil::kResultOk && step.Failed()) result = zilkmil::kResultFailure;
  return result;
}

ZILKMILResult Ps_Healer::SplitEdgeBodyAtG1Discontinuity(int edge) {
  int body = 0;
  const ZILKMILResult found = PS_KERNEL_CALL(ZILKMILEdgeGetBody, edge, &body);
  if (found != zilkmil::kResultOk) return found;
  return SplitAtG1Discontinuity(body);
}

bool Ps_Healer::SplitWireEdgesAtG1Discontinuities() {
  int type = -1;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, Body, &type);
  if (type != zilkmil::kBodyTypeWire) return false;
  // The list is taken before the first split: the pieces a split makes are split already.
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, Body, edges.count(), edges.out());
  const std::vector<int> list(edges.Data(), edges.Data() + edges.Count());
  edges.Release();
  for (const int edge : list) SplitEdgeAtTangentBreaks(edge);
  return true;
}
