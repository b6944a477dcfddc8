// Edge tag: queries and tolerance repairs of one kernel edge.
#include "tplgy/tags/ps_edgetag.h"

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_curvetag.h"
#include "gk/gk_def.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_taglist.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

// Answers questions about one kernel edge and repairs its tolerance. The object holds no data,
// since its address is the kernel tag, so each query asks the kernel again. Curve, interval and
// direction come from ReadGeometry, and the curve and domain getters run the optional tolerance
// reset before it. SetToleranceFromGaps builds on those getters: it samples the curve, measures
// the samples against the adjoining faces and offers the kernel growing tolerances until one is
// taken.
int Ps_EdgeTag::GetTag() const {
  return Ps_TagValue(this);
}

// The curve is zeroed and the sense preset to 1 before the call, so callers that drop the result
// read no curve and a forward edge when the kernel writes nothing.
bool Ps_EdgeTag::ReadGeometry(int edge, int& curve, Gk_Domain& interval, bool& forward) {
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain domain;
  ZILKMILLogical sense = 1;
  curve = 0;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, ZILKMILLogical(1),
                                              &curve, &curveClass, &start, &end, &domain, &sense);
  interval = Gk_Domain(domain.low, domain.high, Gk_Def::FuzzReal);
  forward = sense == 1;
  return result == zilkmil::kResultOk;
}

// Runs ahead of GetCurveTag and GetDomain, so these const getters can change the kernel edge.
// IsForward and direct calls of ReadGeometry do not come through here.
void Ps_EdgeTag::ResetPrecision() const {
  if (!Ps_OptionIsOn(Ps_OptionDoc::EdgeResetPrecision)) return;
  const int edge = GetTag();
  int curve = 0;
  ZILKMILLogical sense = 1;
  if (ZILKMILEdgeGetOrientedCurve(edge, &curve, &sense) != zilkmil::kResultOk || curve != 0) return;
  int vertices[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, vertices);
  if (vertices[0] == 0 || vertices[1] == 0) return;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    int status = 0;
    // A nonzero status counts as a failure just as an error code does; either one raises the
    // rollback error flag before the bracket closes.
    if (PS_KERNEL_CALL(ZILKMILEdgeResetTolerance, edge, &status) != zilkmil::kResultOk ||
        status != 0)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}

int Ps_EdgeTag::GetCurveTag() const {
  ResetPrecision();
  int curve = 0;
  Gk_Domain interval;
  bool forward = true;
  // An edge without geometry reads as no curve.
  (void)ReadGeometry(GetTag(), curve, interval, forward);
  return curve;
}

Gk_Domain Ps_EdgeTag::GetDomain() const {
  ResetPrecision();
  int curve = 0;
  Gk_Domain interval;
  bool forward = true;
  // An edge without geometry reads as an empty interval.
  (void)ReadGeometry(GetTag(), curve, interval, forward);
  // An interval of 2 to 5 on a reversed edge is handed out as -5 to -2, so the parameter grows
  // along the edge. Code that evaluates the curve must negate it back first.
  return forward ? interval : -interval;
}

bool Ps_EdgeTag::IsForward() const {
  int curve = 0;
  Gk_Domain interval;
  bool forward = true;
  // An edge without geometry reads as forward.
  (void)ReadGeometry(GetTag(), curve, interval, forward);
  return forward;
}

Ps_VertexTag* Ps_EdgeTag::GetStartVertex() const {
  int vertices[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, GetTag(), vertices);
  return Ps_TagPointer<Ps_VertexTag>(vertices[0]);
}

Ps_VertexTag* Ps_EdgeTag::GetEndVertex() const {
  int vertices[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, GetTag(), vertices);
  return Ps_TagPointer<Ps_VertexTag>(vertices[1]);
}

ZILKDynamicArray<Ps_CoedgeTag*> Ps_EdgeTag::GetCoedges() const {
  Ps_KernelArray<int> coedges;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCoedges, GetTag(), coedges.count(), coedges.out());
  return Ps_TagList<Ps_CoedgeTag>(coedges);
}

Ps_CoedgeTag* Ps_EdgeTag::GetCoedgeAt(int index) const {
  // The whole list is fetched for one entry; to walk all coedges, call GetCoedges once instead.
  Ps_KernelArray<int> coedges;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCoedges, GetTag(), coedges.count(), coedges.out());
  return Ps_TagPointer<Ps_CoedgeTag>(Ps_TagAt(coedges, index));
}

int Ps_EdgeTag::GetNumberOfCoedges() const {
  int n = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCoedges, GetTag(), &n, nullptr);
  return n;
}

Ps_CoedgeTag* Ps_EdgeTag::GetFirstCoedge() const {
  int coedge = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFirstCoedge, GetTag(), &coedge);
  return Ps_TagPointer<Ps_CoedgeTag>(coedge);
}

bool Ps_EdgeTag::IsWireEdge() const {
  ZILKMILEdgeTypeDef type;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetEdgeType, GetTag(), &type);
  return type.n_faces == 0;
}

double Ps_EdgeTag::GetDistanceToCurve(ZILKPoint3D point) const {
  int curve = 0;
  ZILKMILLogical sense = 1;
  // Asks for the curve directly rather than through GetCurveTag, so measuring a distance does not
  // trigger the tolerance reset.
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetOrientedCurve, GetTag(), &curve, &sense);
  if (curve == 0) return 0.0;
  ZILKMILGeomRangeVectorOpt options;
  options.have_guess = 0;
  options.tolerance = Gk_Def::FuzzPos;
  int rangeResult = 0;
  ZILKMILRangeSingleReport report;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeomGetMinDistanceFromVector, curve,
                         ZILKMILVector{point[0], point[1], point[2]}, &options, &rangeResult,
                         &report);
  return report.distance;
}

namespace {
// The face a coedge's loop bounds; 0 for no coedge.
int FaceOfCoedge(const Ps_CoedgeTag* coedge) {
  // Accepting null lets SetToleranceFromGaps pass in a missing partner coedge without a test of
  // its own.
  if (coedge == nullptr) return 0;
  const Ps_LoopTag* loop = coedge->GetLoop();
  if (loop == nullptr) return 0;
  return Ps_TagValue(loop->GetFace());
}

// Face 0 adds no gap, so an edge with a single face is measured against that face alone.
double DistanceToFace(int face, const ZILKPoint3D& point) {
  return face != 0 ? Ps_TagPointer<Ps_FaceTag>(face)->GetDistanceToSurface(point) : 0.0;
}

}  // namespace

// Returns false without touching the edge when it has no curve or no coedge, as there is then
// nothing to measure.
bool Ps_EdgeTag::SetToleranceFromGaps() {
  const int edge = GetTag();
  const int curve = GetCurveTag();
  if (curve == 0) return false;
  const Ps_CoedgeTag* first = GetFirstCoedge();
  if (first == nullptr) return false;
  const int face1 = FaceOfCoedge(first);
  const int face2 = FaceOfCoedge(first->GetOutPartner());

  Gk_Domain domain = GetDomain();
  if (!IsForward()) domain = -domain;  // back into the curve's own parameters

  // The divisor 19.0 below is this count less one, which makes the fractions run from 0 to 1 with
  // both ends sampled. Change the two together.
  constexpr int kSamples = 20;
  double length = -1.0;  // no previous sample yet
  double gap = 0.0;
  ZILKPoint3D previous;
  for (int i = 0; i < kSamples; ++i) {
    const ZILKPoint3D point = Ps_TagPointer<Ps_CurveTag>(curve)->Evaluate(domain.locate(i / 19.0));
    if (length < 0.0) {
      length = 0.0;
    } else {
      // The length is the sum of 19 chords, which cannot exceed the true curve length, so the
      // limit derived from it errs on the small side.
      length += std::sqrt((point.x() - previous.x()) * (point.x() - previous.x()) +
                          (point.y() - previous.y()) * (point.y() - previous.y()) +
                          (point.z() - previous.z()) * (point.z() - previous.z()));
    }
    previous = point;
    const double d1 = DistanceToFace(face1, point);
    const double d2 = DistanceToFace(face2, point);
    if (d1 > gap) gap = d1;
    if (d2 > gap) gap = d2;
  }
  if (gap <= 1e-8) return true;

  double tolerance = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetTolerance, edge, &tolerance);
  // A tolerance that already covers the gap is kept; this method does not lower it.
  if (tolerance >= gap) return true;

  // With length 2 the limit is 0.02 and the step 0.002. A gap of 0.005 is tried as 0.005, 0.007
  // and so on up to 0.019; a gap of 0.05 starts at the limit and gets a single try.
  const double limit = length / 100.0;
  double candidate = gap > limit ? limit : gap;
  // The floor can lift the candidate above the limit: length 0.0005 gives a limit of 0.000005, so
  // the loop is not entered and the answer is false.
  if (candidate < 1e-5) candidate = 1e-5;
  const double step = limit / 10.0;
  // A step of 0 (an edge of no length) would never pass the limit.
  // The steps add up in floating point: the last one may land a rounding error past the limit.
  while (candidate <= limit * (1.0 + 1e-12) && step > 0.0) {
    int n = 0;
    int* changed = nullptr;
    const ZILKMILResult result = ZILKMILEdgeSetTolerance(edge, candidate, &n, &changed);
    // The kernel allocates this array, so it is released on each pass, before the result is looked
    // at, whether or not the tolerance was taken.
    if (changed != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, changed);
    if (result == zilkmil::kResultOk) return true;
    candidate += step;
  }
  return false;
}
