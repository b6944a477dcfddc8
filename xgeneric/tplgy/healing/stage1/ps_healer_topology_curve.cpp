// The healer's repair of a curve the body check finds faulty at a point: a trimmed curve's edges
// are re-curved over the longer piece of their interval beside the point; any other curve is
// detached from its face edges, collapsed when it folds back on itself, or, as the only curve of
// a wire, closed at the point into a replacement wire body.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "gk/gk_def.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The kept piece must be at least this share of the edge's length to replace it.
constexpr double kLeastKeptShare = 0.75;
// Tolerance of the B-spline made from the kept piece.
constexpr double kKeptPieceTolerance = 1e-6;
// A parametrisation of this form uses its parameter directly: no period applies.
constexpr int kFormDirect = 1;

// The curve record a B-spline query filled, released with the kernel's own call.
class BSplineRecord {
 public:
  BSplineRecord() = default;
  BSplineRecord(const BSplineRecord&) = delete;
  BSplineRecord& operator=(const BSplineRecord&) = delete;
  ~BSplineRecord() {
    if (filled_) PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def_);
  }
  [[nodiscard]] bool Read(int curve) {
    filled_ = PS_KERNEL_CALL(ZILKMILGetBSplineCurve, curve, &def_) == zilkmil::kResultOk;
    return filled_;
  }
  ZILKMILBSplCrvDef& Def() { return def_; }

 private:
  ZILKMILBSplCrvDef def_;
  bool filled_ = false;
};

// The fault parameter brought into the edge's interval by whole periods of a periodic basis:
// raised while below the interval, else lowered while beyond it. A period that is not a positive
// number moves nothing.
double IntoInterval(double t, const ZILKMILDomain& interval, const ZILKMILParamDef& param) {
  if (param.form == kFormDirect) return t;
  const double period = param.high - param.low;
  if (!(period > 0.0) || !std::isfinite(period) || !std::isfinite(t)) return t;
  if (t < interval.low) {
    while (t < interval.low) t += period;
  } else {
    while (t > interval.high) t -= period;
  }
  return t;
}

// The piece of the edge's interval kept beside the fault parameter: the whole interval when the
// parameter lies outside it, else the longer side.
ZILKMILDomain KeptPiece(double t, const ZILKMILDomain& interval) {
  if (t < interval.low || t > interval.high) return interval;
  if (interval.high - t > t - interval.low) return ZILKMILDomain{t, interval.high};
  return ZILKMILDomain{interval.low, t};
}

// The edge re-curved by a B-spline of the basis over the piece kept beside the parameter; true
// when the new curve stands on the edge.
bool RecurveEdge(Ps_Healer& healer, int edge, int basis, double t) {
  ZILKMILDomain interval;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetDomain, edge, &interval) != zilkmil::kResultOk) return false;
  ZILKMILParamDef param;
  if (PS_KERNEL_CALL(ZILKMILGetCurveParametrization, basis, &param) != zilkmil::kResultOk)
    return false;
  const ZILKMILDomain kept = KeptPiece(IntoInterval(t, interval, param), interval);
  double whole = 0.0, piece = 0.0;
  if (PS_KERNEL_CALL(ZILKMILGetCurveLength, basis, interval, &whole) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILGetCurveLength, basis, kept, &piece) != zilkmil::kResultOk ||
      !(piece >= kLeastKeptShare * whole))
    return false;
  int bspline = 0;
  ZILKMILLogical exact = 0;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineOfCurve, basis, kept, 0, 0, kKeptPieceTolerance, &bspline,
                     &exact) != zilkmil::kResultOk ||
      bspline == 0)
    return false;

  Ps_RollbackBracket step;
  step.Run([&] {
    PS_KERNEL_CALL_DROPPED(ZILKMILTplgyDeleteGeom, edge);
    if (PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &edge, &bspline) != zilkmil::kResultOk)
      Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (step.Failed()) {
    // The edge has its old curve back; the B-spline made for it is nobody's.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &bspline);
    return false;
  }
  int vertex = 0;
  if (Ps_Healer::EdgeHasFault(edge, vertex, zilkmil::kFaultVertexNotOnCurve) && vertex != 0)
    healer.FixVertexTolerance(vertex);
  return true;
}

// The edge's curve detached and its tolerance reset in one step, undone when the reset fails.
void DetachCurve(int edge) {
  Ps_RollbackBracket step;
  step.Run([&] {
    PS_KERNEL_CALL_DROPPED(ZILKMILTplgyDeleteGeom, edge);
    int status = 0;
    if (PS_KERNEL_CALL(ZILKMILEdgeResetTolerance, edge, &status) != zilkmil::kResultOk ||
        status != 0)
      Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
}

bool HasFaces(int edge) {
  int faces = 0;
  // A null array asks for the count only.
  if (PS_KERNEL_CALL(ZILKMILEdgeGetFaces, edge, &faces, nullptr) != zilkmil::kResultOk) return true;
  return faces > 0;
}

bool HasTrimmedOwner(int curve) {
  Ps_KernelArray<int> owners;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetGeometryOwners, curve, owners.count(), owners.out());
  for (int i = 0; i < owners.Count(); ++i) {
    int ownerClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, owners[i], &ownerClass);
    if (ownerClass == zilkmil::kClassTrimmedCurve) return true;
  }
  return false;
}

// True when one end of the edge lies at the position (to the real-number fuzz).
bool EndAt(int edge, const ZILKMILVector& position) {
  int ends[2];
  if (!ps_healertopology::EdgeVertices(edge, ends)) return false;
  for (const int vertex : ends)
    if (vertex != 0 &&
        Gk_Func::equal(ps_healertopology::VertexDistanceOrFar(vertex, position), 0.0))
      return true;
  return false;
}

// A trimmed curve: the edges of its basis re-curved beside the point, else a fold collapsed.
void FixTrimmedCurveAtPoint(Ps_Healer& healer, int curve, const ZILKMILVector& point) {
  bool repaired = false;
  ZILKMILTrimCurveDef trimmed;
  if (PS_KERNEL_CALL(ZILKMILGetTrimCurveData, curve, &trimmed) == zilkmil::kResultOk) {
    const Ps_SelfIntersectionCheckGuard selfIntersectionOff(false);
    const int basis = trimmed.basis_curve;
    double t = 0.0;
    if (PS_KERNEL_CALL(ZILKMILInvertCurve, basis, point, &t) == zilkmil::kResultOk) {
      Ps_KernelArray<int> edges;
      PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveEdges, basis, edges.count(), edges.out());
      for (int i = 0; i < edges.Count(); ++i)
        if (RecurveEdge(healer, edges[i], basis, t)) repaired = true;
    }
  }
  if (repaired) return;
  if (healer.CollapseFoldedCurve(curve)) return;
}

// Any other curve: detached from its face edges, a fold collapsed, or a wire closed at the point.
void FixPlainCurveAtPoint(Ps_Healer& healer, int curve, int curveClass,
                          const ZILKMILVector& point) {
  const bool detach = !HasTrimmedOwner(curve);
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILGetCurveEdges, curve, edges.count(), edges.out()) != zilkmil::kResultOk)
    return;
  // Face edges let the curve go at once. An edge without faces keeps it unless a replacement
  // wire is made below: a wire is never left with edges that have no curve.
  if (detach)
    for (int i = 0; i < edges.Count(); ++i)
      if (HasFaces(edges[i])) DetachCurve(edges[i]);
  if (healer.CollapseFoldedCurve(curve)) return;

  // The only curve of a wire, open where the point is one of its ends: closed there.
  if (curveClass != zilkmil::kClassBSplineCurve || healer.BodyType != zilkmil::kBodyTypeWire)
    return;
  int bodyEdges = 0;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, healer.Body, &bodyEdges, nullptr) != zilkmil::kResultOk ||
      bodyEdges > 1)
    return;
  BSplineRecord record;
  if (!record.Read(curve) || record.Def().is_closed) return;
  if (edges.Count() == 0 || !EndAt(edges[0], point)) return;

  ZILKMILBSplCrvDef& def = record.Def();
  if (def.vertex == nullptr || def.n_vertices < 2 || def.vertex_dim < 1) return;
  const int dim = def.vertex_dim;
  for (int k = 0; k < dim; ++k) def.vertex[(def.n_vertices - 1) * dim + k] = def.vertex[k];
  def.is_closed = 1;
  int closed = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateBSplineCurve, &def, &closed) != zilkmil::kResultOk || closed == 0)
    return;

  int wire = 0;
  Ps_RollbackBracket step;
  step.Run([&] {
    if (detach)
      for (int i = 0; i < edges.Count(); ++i)
        if (!HasFaces(edges[i])) DetachCurve(edges[i]);
    // Each detach ran in a step of its own, undone there when its reset failed; what decides this
    // step is the wire alone.
    Ps_Rollback::GetErrorStatus() = false;
    ZILKMILDomain domain;
    if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, closed, &domain) != zilkmil::kResultOk ||
        PS_KERNEL_CALL(ZILKMILCreateWireBodyFromCurve, closed, domain, &wire) !=
            zilkmil::kResultOk ||
        wire == 0)
      Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (step.Failed()) {
    // Made before the step, the closed curve outlives its rollback: nothing uses it.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &closed);
    return;
  }
  healer.ReplacementBody = wire;
}

}  // namespace

void Ps_Healer::FixCurveAtPoint(int curve, const ZILKMILVector& point) {
  ZILKMILLogical isCurve = 0;
  if (PS_KERNEL_CALL(ZILKMILEntityIsCurve, curve, &isCurve) != zilkmil::kResultOk || !isCurve)
    return;
  int curveClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, curve, &curveClass) != zilkmil::kResultOk ||
      curveClass == zilkmil::kClassIntersectionCurve)
    return;
  if (curveClass == zilkmil::kClassTrimmedCurve)
    FixTrimmedCurveAtPoint(*this, curve, point);
  else
    FixPlainCurveAtPoint(*this, curve, curveClass, point);
}
