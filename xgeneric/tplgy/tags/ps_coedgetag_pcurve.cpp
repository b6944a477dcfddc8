// Coedge tag: the coedge's curve in its face's parameter space, from the trim
// curves recorded on it or from a projection of its edge curve onto the face
// surface.
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basepcurve.h"
#include "geom/ps_pcurvetag.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
const Ps_SurfaceTag* SurfaceOf(int surface) {
  return Ps_TagPointer<Ps_SurfaceTag>(surface);
}

bool AnalyticWithoutPCurves(int surface) {
  return SurfaceOf(surface)->IsAnalytic() &&
         !Ps_OptionIsOn(ZILKOptionName::XGeneric_PCurvesForAnalyticSurf);
}

// The tags of a list of pieces as the merge takes them.
ZILKDynamicArray<int> AsTags(const ZILKDynamicArray<int64_t>& pieces) {
  ZILKDynamicArray<int> tags;
  for (int64_t piece : pieces) tags.Add(static_cast<int>(piece));
  return tags;
}

// A merged toolkit 2D B-spline as the toolkit's 2D curve (identity map); null when empty.
ZILKCurve2DHandle AsCurve(const ZILKBSCurve2DHandle& merged) {
  if (!merged.IsValid()) return ZILKCurve2DHandle();
  return ZILKCurve2D::Create(ZILKBaseCurve2DHandle(merged), Gk_LinMap());
}

// The kernel's coedge geometry: its curve, interval and sense; false without a
// curve. A missing curve is a fault unless the coedge holds its own pcurve (a
// coedge at a pole, whose edge has no curve).
bool CoedgeGeometry(int coedge, int& curve, ZILKMILDomain& interval, ZILKMILLogical& sense,
                    int& curveClass, bool holdsPCurve) {
  ZILKMILVector start, end;
  curve = 0;
  sense = 1;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILCoedgeGetGeom, coedge, ZILKMILLogical(1),
                                              &curve, &curveClass, &start, &end, &interval, &sense);
  if (result == zilkmil::kResultOk && curve == 0 && !holdsPCurve)
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  return result == zilkmil::kResultOk && curve != 0;
}

// The pcurve the kernel holds for the coedge on the face surface (as a kernel pcurve
// entity); 0 when it holds none there.
int HeldPCurve(int coedge, int surface) {
  int own = 0;
  if (ZILKMILCoedgeGetCurve(coedge, &own) != zilkmil::kResultOk || own == 0) return 0;
  int ownClass = zilkmil::kClassNone;
  if (ZILKMILEntityGetClass(own, &ownClass) != zilkmil::kResultOk ||
      ownClass != zilkmil::kClassPCurve)
    return 0;
  ZILKMILPCurveDef def;
  if (ZILKMILPCurveGetData(own, &def) != zilkmil::kResultOk || def.surface != surface) return 0;
  return own;
}

// The tolerance of the coedge's edge: 0 for an accurate edge, and when it cannot be read.
double EdgeTolerance(int coedge) {
  int edge = 0;
  double tolerance = 0.0;
  if (ZILKMILCoedgeGetEdge(coedge, &edge) != zilkmil::kResultOk || edge == 0) return 0.0;
  if (ZILKMILEdgeGetTolerance(edge, &tolerance) != zilkmil::kResultOk) return 0.0;
  return tolerance;
}

// The projection's one significant piece: the longest, unless another piece
// reaches 2 % of it.
int SignificantPiece(const Ps_KernelArray<int>& pieces) {
  if (pieces.Count() == 1) return pieces[0];
  std::vector<double> lengths;
  int longest = -1;
  for (int i = 0; i < pieces.Count(); ++i) {
    ZILKMILDomain domain;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, pieces[i], &domain);
    double length = 0.0;
    if (PS_KERNEL_CALL(ZILKMILGetCurveLength, pieces[i], domain, &length) != zilkmil::kResultOk)
      return 0;
    lengths.push_back(length);
    if (longest < 0 || length > lengths[longest]) longest = i;
  }
  int significant = 0;
  for (double length : lengths)
    if (Gk_Func::lesseq(0.02 * lengths[longest], length, Gk_Def::FuzzReal)) ++significant;
  return significant >= 2 ? 0 : pieces[longest];
}
// A copy of a 2D B-spline with every knot put through the map; the curve itself
// when the copy cannot be made (a periodic curve is tried once more as an open
// one).
int RemapKnots(int curve, const Gk_LinMap& map) {
  ZILKMILBSplCrvDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetBSplineCurve, curve, &def);
  for (int i = 0; i < def.n_knots && def.knot != nullptr; ++i) def.knot[i] = map.apply(def.knot[i]);
  int result = curve;
  if (ZILKMILCreateBSplineCurve(&def, &result) == zilkmil::kResultBadPeriodicity) {
    def.is_periodic = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILCreateBSplineCurve, &def, &result);
  }
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  return result;
}

// A coedge whose edge has no curve (a pole) has nothing to project: its image is
// the pcurve the kernel holds for it, which runs along the edge, turned to run the
// coedge's way and put onto the coedge's parameters. 0 when it cannot be made.
int RemapHeldPCurve(const Ps_CoedgeTag* coedge, int held, ZILKMILLogical sense) {
  ZILKMILPCurveDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILPCurveGetData, held, &def);
  if (def.curve_2d == 0) return 0;
  // The held pcurve's basis belongs to the kernel pcurve: work on a curve of our own.
  int own = 0;
  if (sense != 0) {
    PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, def.curve_2d, &own);
  } else {
    PS_KERNEL_CALL_DROPPED(ZILKMILReverseCurve, def.curve_2d, &own);
  }
  if (own == 0) return 0;
  const Ps_EdgeTag* edge = coedge->GetEdge();
  Gk_Domain target = edge != nullptr ? edge->GetDomain() : Gk_Domain();
  if (!coedge->IsForward()) target = -target;
  const Gk_Domain source = Ps_TagPointer<Ps_PCurveTag>(own)->GetDomain();
  if (!(target.high() > target.low()) || !(source.high() > source.low())) {
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &own);
    return 0;
  }
  // Already on the coedge's parameters (a forward coedge): nothing to remap.
  if (source.isSame(target, Gk_Def::FuzzKnot)) return own;
  int remapped = RemapKnots(own, source.mapTo(target));
  // A curve left on its own parameters would not follow the coedge's: none then.
  if (remapped == own) remapped = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &own);
  return remapped;
}
}  // namespace

ZILKCurve2DHandle Ps_CoedgeTag::GetPCurve() const {
  bool found = false;
  ZILKCurve2DHandle recorded = GetAttribPCurve(found);
  if (found) return recorded;
  const int curve = ProjectPCurve();
  if (curve == 0) return ZILKCurve2DHandle();
  return ZILKCurve2D::Create(
      ZILKBaseCurve2DHandle(new Ps_BasePCurve(Ps_TagPointer<Ps_PCurveTag>(curve))), Gk_LinMap());
}

ZILKCurve2DHandle Ps_CoedgeTag::GetAttribPCurve(bool& found) const {
  bool present = false;
  ZILKDynamicArray<int64_t> pieces = GetAttribCurves(present);
  bool forward = GetAttribSense(present);
  ZILKDynamicArray<double> intervals = GetAttribIntervals(found);

  if (Ps_OptionIsOn(Ps_OptionDoc::ExposeDegeneracies) && pieces.Count() > 1) {
    const int surface = GetFaceSurfaceTag(GetTag());
    ZILKDynamicArray<int64_t> kept;
    ZILKDynamicArray<double> keptIntervals;
    for (int k = 0; k < pieces.Count(); ++k) {
      const bool haveInterval = 2 * k + 1 < intervals.Count();
      bool degenerate = false;
      if (haveInterval && surface != 0 && pieces[k] != 0) {
        const int piece = static_cast<int>(pieces[k]);
        const ZILKPoint3D a =
            SurfaceOf(surface)->Evaluate(Ps_PCurveTag::Evaluate(piece, intervals[2 * k]));
        const ZILKPoint3D b =
            SurfaceOf(surface)->Evaluate(Ps_PCurveTag::Evaluate(piece, intervals[2 * k + 1]));
        degenerate = a.IsWithinTolerance(b, Gk_Def::FuzzReal);
      }
      if (degenerate) continue;
      kept.Add(pieces[k]);
      if (haveInterval) {
        keptIntervals.Add(intervals[2 * k]);
        keptIntervals.Add(intervals[2 * k + 1]);
      }
    }
    pieces = kept;
    intervals = keptIntervals;
  }

  if (found) {
    ZILKCurve2DHandle merged =
        AsCurve(Ps_PCurveTag::GetMergedBSpline(AsTags(pieces), intervals, GetDomain(), forward));
    if (!merged.IsValid()) found = false;
    return merged;
  }

  if (!Ps_OptionIsOn(ZILKOptionName::XGeneric_UseNativeRegion)) return ZILKCurve2DHandle();
  found = true;
  ZILKDynamicArray<double> projected;
  ZILKDynamicArray<int64_t> piece = ProjectNativeRegionPCurve(projected, found);
  if (!found) return ZILKCurve2DHandle();
  ZILKCurve2DHandle merged =
      AsCurve(Ps_PCurveTag::GetMergedBSpline(AsTags(piece), projected, GetDomain(), false));
  if (!merged.IsValid()) found = false;
  return merged;
}

ZILKDynamicArray<int64_t> Ps_CoedgeTag::ProjectNativeRegionPCurve(
    ZILKDynamicArray<double>& intervals, bool& found) const {
  intervals.Clear();
  ZILKDynamicArray<int64_t> pieces;
  const int surface = GetFaceSurfaceTag(GetTag());
  if (surface == 0 || SurfaceOf(surface)->IsAnalytic() ||
      SurfaceOf(surface)->NeedsApproximation()) {
    found = false;
    return pieces;
  }
  const Ps_EdgeTag* edge = GetEdge();
  const Gk_Domain domain = GetDomain();
  const int curve = edge != nullptr ? edge->GetCurveTag() : 0;
  if (curve == 0) {
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    found = false;
    return pieces;
  }
  const ZILKMILLogical sense = IsForward() == edge->IsForward() ? 1 : 0;
  Ps_KernelArray<int> pcurves;
  // A curve that does not lie on the surface is not projected: no surprise, nothing found.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILCreatePCurveFromCurveAndSurface, curve,
                               ZILKMILDomain{domain.low(), domain.high()}, surface, 0, sense, 1e-8,
                               pcurves.count(), pcurves.out()) != zilkmil::kResultOk)
    pcurves.Release();
  if (pcurves.Count() == 0) {
    found = false;
    return pieces;
  }
  ZILKMILPCurveDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILPCurveGetData, pcurves[0], &def);
  pieces.Add(def.curve_2d);
  intervals.Add(domain.low());
  intervals.Add(domain.high());
  return pieces;
}

int Ps_CoedgeTag::ProjectPCurve() const {
  const int coedge = GetTag();
  const int surface = GetFaceSurfaceTag(coedge);
  if (surface == 0) return 0;
  if (AnalyticWithoutPCurves(surface)) return 0;
  if (SurfaceOf(surface)->NeedsApproximation()) return 0;

  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  const int held = HeldPCurve(coedge, surface);
  if (!CoedgeGeometry(coedge, curve, interval, sense, curveClass, held != 0))
    return held != 0 ? RemapHeldPCurve(this, held, sense) : 0;

  // Asked first at the edge's own tolerance (0, the session precision, for an accurate edge),
  // the kernel answers with the 2D curve the coedge holds when that lies within it, and projects
  // to that accuracy otherwise; looser projections are the fallback when that one fails.
  const double edgeTolerance = EdgeTolerance(coedge);
  Ps_KernelArray<int> pieces;
  for (double tolerance : {edgeTolerance, 1e-4, 1e-3}) {
    if (tolerance != edgeTolerance && !(tolerance > edgeTolerance)) continue;
    pieces.Release();
    // A refused projection is tried looser: no surprise.
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILCreatePCurveFromCurveAndSurface, curve, interval, surface,
                                 0, sense, tolerance, pieces.count(),
                                 pieces.out()) != zilkmil::kResultOk) {
      pieces.Release();
      continue;
    }
    if (pieces.Count() != 0) break;
  }
  // A tolerant edge may lie too far off its surface for any projection: the 2D curve the coedge
  // holds is then its image.
  if (pieces.Count() == 0) return held != 0 ? RemapHeldPCurve(this, held, sense) : 0;
  // The projection's pieces go on every path: the answer is a remapped copy.
  auto dropPieces = [&pieces]() {
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, pieces.Count(), pieces.Data());
    pieces.Release();
  };
  const int chosen = SignificantPiece(pieces);
  ZILKMILPCurveDef pcurve;
  if (chosen != 0) PS_KERNEL_CALL_DROPPED(ZILKMILPCurveGetData, chosen, &pcurve);
  const int basis = pcurve.curve_2d;
  if (basis == 0) {
    dropPieces();
    return 0;
  }
  const Ps_EdgeTag* edge = GetEdge();
  Gk_Domain target = edge != nullptr ? edge->GetDomain() : Gk_Domain();
  if (!IsForward()) target = -target;
  const Gk_Domain source = Ps_TagPointer<Ps_PCurveTag>(basis)->GetDomain();
  const int result = RemapKnots(basis, source.mapTo(target));
  dropPieces();
  // A basis that could not be put onto the coedge's parameters is no answer: its
  // parameters are the projection's, not the coedge's, and it went with its piece.
  return result != basis ? result : 0;
}

ZILKCurve2DHandle Ps_CoedgeTag::GetPCurve2() const {
  bool found = false;
  ZILKCurve2DHandle recorded = GetAttribPCurve(found);
  if (found) return recorded;
  const int coedge = GetTag();
  const int surface = GetFaceSurfaceTag(coedge);
  if (surface != 0 && AnalyticWithoutPCurves(surface)) return ZILKCurve2DHandle();

  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  if (ZILKMILCoedgeGetGeom(coedge, 1, &curve, &curveClass, &start, &end, &interval, &sense) !=
          zilkmil::kResultOk ||
      curveClass != zilkmil::kClassSPCurve)
    return ZILKCurve2DHandle();

  ZILKWarning::Printf("Found an SPCurve from PS\n");
  int edge = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetEdge, coedge, &edge);
  int status = -1;
  if (PS_KERNEL_CALL(ZILKMILEdgeResetTolerance, edge, &status) != zilkmil::kResultOk) status = -1;
  if (status == 2) {
    ZILKWarning::Printf(
        "Accurate curve not created from SPCurve geometry due to near tangent "
        "surfaces\n");
  } else if (status != 0) {
    ZILKWarning::Printf("Accurate curve not created from SPCurve geometry\n");
  } else {
    double tolerance = 0.0;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetTolerance, edge, &tolerance);
    ZILKWarning::Printf("Accurate curve created from SPCurve geometry\n");
    int newCurve = 0;
    int newClass = zilkmil::kClassNone;
    ZILKMILLogical edgeSense = 1;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetGeometry, edge, 1, &newCurve, &newClass, &start, &end,
                           &interval, &edgeSense);
    switch (newClass) {
      case zilkmil::kClassLine:
        ZILKWarning::Printf("line created\n");
        break;
      case zilkmil::kClassCircle:
        ZILKWarning::Printf("circle created\n");
        break;
      case zilkmil::kClassEllipse:
        ZILKWarning::Printf("ellipse created\n");
        break;
      case zilkmil::kClassBSplineCurve:
        ZILKWarning::Printf("bcurve created\n");
        break;
      case zilkmil::kClassSPCurve:
        ZILKWarning::Printf("spcurve created\n");
        break;
      case zilkmil::kClassTrimmedCurve:
        ZILKWarning::Printf("trcurve created\n");
        break;
      case zilkmil::kClassIntersectionCurve:
        ZILKWarning::Printf("icurve created\n");
        break;
      default:
        ZILKWarning::Printf("unknown curve created\n");
        break;
    }
  }
  return ZILKCurve2DHandle();
}
