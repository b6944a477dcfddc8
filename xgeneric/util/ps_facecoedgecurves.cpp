// Moving a face's coedge geometry onto a new surface: pcurves made first, the coedges changed
// only when every one could be made, and put back when a later step fails.
#include "util/ps_facecoedgecurves.h"

#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
constexpr double kFirstProjectionTolerance = 1.0e-6;
constexpr double kLastProjectionTolerance = 1.0e-2;

// Points of two surfaces at the same parameters this close are one point.
constexpr double kSamePoint = 1.0e-8;
// Where the surfaces are compared, as fractions of the face's ranges: away from the simple
// fractions at which a conversion's parameters often meet the old ones (the quarter points of
// a circle made rational) while differing in between.
constexpr double kSampleFractions[] = {0.0, 0.173, 0.419, 0.631, 0.857, 1.0};

void DeleteFree(int entity) {
  if (entity != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

// Whether the new surface gives the old one's points at the old one's parameters across the
// face: the pcurves held in the old parameters are then still right.
bool SameParameters(int face, int oldSurface, int newSurface) {
  if (oldSurface == 0) return false;
  if (oldSurface == newSurface) return true;
  ZILKMILSpan span{};
  if (ZILKMILFaceGetSpan(face, &span) != zilkmil::kResultOk) return false;
  for (const double fu : kSampleFractions) {
    for (const double fv : kSampleFractions) {
      const ZILKMILUVPoint uv{span.u_low + fu * (span.u_high - span.u_low),
                              span.v_low + fv * (span.v_high - span.v_low)};
      ZILKMILVector a{}, b{};
      if (ZILKMILEvaluateSurface(oldSurface, uv, 0, 0, 0, &a) != zilkmil::kResultOk ||
          ZILKMILEvaluateSurface(newSurface, uv, 0, 0, 0, &b) != zilkmil::kResultOk)
        return false;
      if (std::fabs(a.x - b.x) > kSamePoint || std::fabs(a.y - b.y) > kSamePoint ||
          std::fabs(a.z - b.z) > kSamePoint)
        return false;
    }
  }
  return true;
}
// Whether the edge bounds the face on both sides (two of the face's coedges run along it).
bool IsSeam(int face, int edge) {
  Ps_KernelArray<int> coedges;
  if (ZILKMILEdgeGetCoedges(edge, coedges.count(), coedges.out()) != zilkmil::kResultOk)
    return false;
  int inFace = 0;
  for (int i = 0; i < coedges.Count(); ++i) {
    int loop = 0, owner = 0;
    if (ZILKMILCoedgeGetLoop(coedges[i], &loop) == zilkmil::kResultOk &&
        ZILKMILLoopGetFace(loop, &owner) == zilkmil::kResultOk && owner == face)
      ++inFace;
  }
  return inFace > 1;
}
}  // namespace

ZILKMILResult Ps_ProjectCurveOnSurface(int curve, const ZILKMILDomain& interval,
                                       ZILKMILLogical sense, int surface, int& pcurve) {
  pcurve = 0;
  ZILKMILResult last = zilkmil::kResultOk;
  for (double tolerance = kFirstProjectionTolerance;
       tolerance <= kLastProjectionTolerance * (1.0 + 1e-9); tolerance *= 10.0) {
    const bool lastTolerance = tolerance * 10.0 > kLastProjectionTolerance * (1.0 + 1e-9);
    Ps_KernelArray<int> pieces;
    last = ZILKMILCreatePCurveFromCurveAndSurface(curve, interval, surface, 0, sense, tolerance,
                                                  pieces.count(), pieces.out());
    if (pieces.Count() == 1 && (last == zilkmil::kResultOk || lastTolerance)) {
      pcurve = pieces[0];
      return zilkmil::kResultOk;
    }
    if (pieces.Count() > 0)
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, pieces.Count(), pieces.Data());
  }
  return last != zilkmil::kResultOk ? last : zilkmil::kResultFailure;
}

Ps_FaceCoedgeCurves::~Ps_FaceCoedgeCurves() {
  if (committed_) return;
  for (const Move& m : plan_) DeleteFree(m.pcurve);
}

ZILKMILResult Ps_FaceCoedgeCurves::Prepare(int face, int surface) {
  int oldSurface = 0;
  ZILKMILLogical oldSense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, face, &oldSurface, &oldSense);
  const bool keepHeld = SameParameters(face, oldSurface, surface);
  Ps_KernelArray<int> loops;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
  if (result != zilkmil::kResultOk) return result;
  for (int l = 0; l < loops.Count(); ++l) {
    Ps_KernelArray<int> coedges;
    result = PS_KERNEL_CALL(ZILKMILLoopGetCoedges, loops[l], coedges.count(), coedges.out());
    if (result != zilkmil::kResultOk) return result;
    for (int c = 0; c < coedges.Count(); ++c) {
      int edge = 0, curve = 0;
      result = PS_KERNEL_CALL(ZILKMILCoedgeGetEdge, coedges[c], &edge);
      if (result == zilkmil::kResultOk) result = PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve);
      if (result != zilkmil::kResultOk) return result;
      if (curve != 0) {
        // A seam edge needs a pcurve on each side, which no projection can tell apart; its held
        // pcurves run along the period's ends, which a surface closed there keeps.
        if (keepHeld || IsSeam(face, edge)) continue;
        int held = 0;
        if (ZILKMILCoedgeGetCurve(coedges[c], &held) == zilkmil::kResultOk && held != 0)
          plan_.push_back(Move{coedges[c], held, 0});
        continue;
      }
      Move m;
      m.coedge = coedges[c];
      int curveClass = 0;
      ZILKMILVector start{}, end{};
      ZILKMILDomain interval{};
      ZILKMILLogical sense = 1;
      result = PS_KERNEL_CALL(ZILKMILCoedgeGetGeom, m.coedge, ZILKMILLogical(1), &m.oldCurve,
                              &curveClass, &start, &end, &interval, &sense);
      if (result == zilkmil::kResultOk && m.oldCurve == 0) result = zilkmil::kResultFailure;
      if (result == zilkmil::kResultOk)
        result = Ps_ProjectCurveOnSurface(m.oldCurve, interval, sense, surface, m.pcurve);
      if (result != zilkmil::kResultOk) return result;
      plan_.push_back(m);
    }
  }
  return zilkmil::kResultOk;
}

ZILKMILResult Ps_FaceCoedgeCurves::Apply() {
  for (const Move& m : plan_) {
    ZILKMILResult result = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, m.coedge);
    if (result == zilkmil::kResultOk) {
      moved_.push_back(m);
      if (m.pcurve != 0)
        result = PS_KERNEL_CALL(ZILKMILCoedgesAttachCurves, 1, &m.coedge, &m.pcurve);
    }
    if (result != zilkmil::kResultOk) {
      Restore();
      return result;
    }
  }
  return zilkmil::kResultOk;
}

void Ps_FaceCoedgeCurves::Restore() {
  bool restored = true;
  for (const Move& m : moved_) {
    if (PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, m.coedge) != zilkmil::kResultOk ||
        (m.oldCurve != 0 && PS_KERNEL_CALL(ZILKMILCoedgesAttachCurves, 1, &m.coedge, &m.oldCurve) !=
                                zilkmil::kResultOk))
      restored = false;
  }
  moved_.clear();
  if (!restored)
    ZILKWarning::Printf("A face whose coedge curves could not be moved did not get all back.");
}

void Ps_FaceCoedgeCurves::Commit() {
  committed_ = true;
  for (const Move& m : plan_) DeleteFree(m.oldCurve);
}

int Ps_FaceCoedgeCurves::NumberProjected() const {
  int n = 0;
  for (const Move& m : plan_) n += m.pcurve != 0 ? 1 : 0;
  return n;
}

int Ps_FaceCoedgeCurves::NumberDropped() const {
  return static_cast<int>(plan_.size()) - NumberProjected();
}
