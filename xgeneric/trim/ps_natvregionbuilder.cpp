// The native region builder: the face subset by the kernel, the regions built from its trim
// curves or from the face's edges.
#include "trim/ps_natvregionbuilder.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basecurve.h"
#include "geom/ps_basepcurve.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_curvetag.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_linmap.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_vertextag.h"
#include "trim/ps_facesubsetcall.h"
#include "trim/ps_natvregion.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

const Gk_LinMap kIdentity(1.0, 0.0, true, false);
const Gk_LinMap kReversal(-1.0, -0.0, true, true);

ZILKPoint3D PointOf(const Ps_VertexTag* vertex) {
  return vertex != nullptr ? vertex->GetPoint() : ZILKPoint3D();
}

// The boundary loop closed into the loop list, turned round when the surface runs against the
// face; the boundary starts again empty.
void CloseBoundary(Gk_JordonList& boundary, Ps_JordonLoops& loops, bool forward) {
  if (!forward) std::reverse(boundary.begin(), boundary.end());
  loops.push_back(boundary);
  boundary.clear();
}

Gk_RegionHandle MakeRegion(Ps_FaceTag* face, const Ps_NatvRegionBuilder::Frame& frame,
                           const Ps_JordonLoops& loops) {
  return Gk_RegionHandle(new Ps_NatvRegion(face, frame.surface, loops, frame.uRange, frame.vRange));
}

// How far the trim curves [first, last) reach in the surface's parameters: the sum of the sides
// of the box of points along their 2D curves. A periodic 2D curve may keep its domain a period
// away from the trim interval: it is then read over its domain.
double LoopReach(const ZILKMILSurfaceTrimDataDef& trim, int first, int last) {
  constexpr int kSamples = 8;
  double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
  for (int i = first; i < last; ++i) {
    ZILKMILPCurveDef def;
    if (PS_KERNEL_CALL(ZILKMILPCurveGetData, trim.curves[i], &def) != zilkmil::kResultOk ||
        def.curve_2d == 0)
      continue;
    const ZILKMILDomain& d = trim.intervals[i];
    double shift = 0.0;
    ZILKMILDomain own;
    if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, def.curve_2d, &own) == zilkmil::kResultOk &&
        (d.low < own.low || d.high > own.high))
      shift = own.low - d.low;
    for (int k = 0; k <= kSamples; ++k) {
      ZILKMILVector uv;
      if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, def.curve_2d,
                         shift + d.low + (d.high - d.low) * k / kSamples, 0,
                         &uv) != zilkmil::kResultOk)
        continue;
      low[0] = std::min(low[0], uv.x), high[0] = std::max(high[0], uv.x);
      low[1] = std::min(low[1], uv.y), high[1] = std::max(high[1], uv.y);
    }
  }
  return high[0] < low[0] ? 0.0 : (high[0] - low[0]) + (high[1] - low[1]);
}

// A region's first loop is its outer one, while the face's subsetting hands the loops out in the
// face's order, where a hole may come first (the kernel calls a face's first loop its outer one
// whatever it bounds). The loop reaching furthest in the surface's parameters encloses the others:
// it is moved to the front when it reaches further than the first, the others keep their order.
void PutOuterLoopFirst(Ps_JordonLoops& loops, const std::vector<double>& reaches) {
  if (loops.size() < 2 || reaches.size() != loops.size()) return;
  const size_t outer =
      static_cast<size_t>(std::max_element(reaches.begin(), reaches.end()) - reaches.begin());
  if (!(reaches[outer] > reaches[0])) return;
  std::rotate(loops.begin(), loops.begin() + static_cast<std::ptrdiff_t>(outer),
              loops.begin() + static_cast<std::ptrdiff_t>(outer) + 1);
}

// The jordon of trim curve i.
Gk_JordonHandle TrimJordon(const Ps_NatvRegionBuilder::Frame& frame,
                           const Ps_NatvRegionBuilder::TrimCurves& curves, int i,
                           bool withPCurves) {
  const int trimCurve = curves.trim->curves[i];
  const int model = curves.modelCurves != nullptr ? curves.modelCurves[i] : 0;
  const ZILKMILDomain interval =
      curves.modelIntervals != nullptr ? curves.modelIntervals[i] : ZILKMILDomain{};
  Ps_CoedgeTag* const coedge =
      Ps_TagPointer<Ps_CoedgeTag>(curves.coedges != nullptr ? curves.coedges[i] : 0);

  ZILKPoint3D start, end;
  bool edgeForward = true, coedgeForward = true;
  if (coedge != nullptr) {
    start = PointOf(coedge->GetStartVertex());
    end = PointOf(coedge->GetEndVertex());
    const Ps_EdgeTag* edge = coedge->GetEdge();
    edgeForward = edge != nullptr ? edge->IsForward() : true;
    coedgeForward = coedge->IsForward();
  } else if (model != 0) {
    start = Ps_TagPointer<Ps_CurveTag>(model)->Evaluate(interval.low);
    end = Ps_TagPointer<Ps_CurveTag>(model)->Evaluate(interval.high);
  }
  ZILKMILLogical isCurve = 0;
  if (model != 0) PS_KERNEL_CALL_DROPPED(ZILKMILEntityIsCurve, model, &isCurve);
  Gk_Domain domain(interval.low, interval.high, Gk_Def::FuzzKnot);

  // The 2D curve only when the jordon carries it: its adapter owns the kernel 2D curve, which
  // would otherwise be made only to go again.
  ZILKCurve2DHandle pcurve;
  if (withPCurves) {
    ZILKMILPCurveDef def;
    PS_KERNEL_CALL_DROPPED(ZILKMILPCurveGetData, trimCurve, &def);
    if (def.curve_2d != 0)
      pcurve = ZILKCurve2D::Create(
          ZILKBaseCurve2DHandle(new Ps_BasePCurve(Ps_TagPointer<Ps_PCurveTag>(def.curve_2d))),
          frame.forward ? kIdentity : kReversal);
  }
  ZILKCurve3DHandle curve;
  if (isCurve != 0) {
    const Gk_LinMap& map = edgeForward != coedgeForward ? kReversal : kIdentity;
    curve = ZILKCurve3D::Create(
        ZILKBaseCurve3DHandle(new Ps_BaseCurve(Ps_TagPointer<Ps_CurveTag>(model), domain)), map);
    domain.apply(map);
  }
  return Gk_JordonHandle(new Gk_Jordon(curve, domain, start, end, frame.surface, pcurve, coedge));
}

}  // namespace

Ps_NatvRegionBuilder::Frame Ps_NatvRegionBuilder::MakeFrame(int surface, bool forward) {
  Frame frame;
  frame.forward = forward;
  frame.surface = Gk_Surface3::Create(
      Gk_BaseSurface3Handle(new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface), Gk_Span())),
      forward, Gk_BiLinMap(Gk_LinMapExt(true), Gk_LinMapExt(false)));
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, surface, &u, &v);
  frame.uRange = Gk_Domain(u.low, u.high, Gk_Def::FuzzReal);
  frame.uRange.setEndCondition(u.low_kind != 0, u.high_kind != 0);
  frame.vRange = Gk_Domain(v.low, v.high, Gk_Def::FuzzReal);
  frame.vRange.setEndCondition(v.low_kind != 0, v.high_kind != 0);
  return frame;
}

Gk_RegionList Ps_NatvRegionBuilder::FromTrimCurves(Ps_FaceTag* face, const Frame& frame,
                                                   const TrimCurves& curves, bool withPCurves) {
  Gk_RegionList regions;
  const ZILKMILSurfaceTrimDataDef* trim = curves.trim;
  const int n = trim != nullptr && trim->curves != nullptr ? trim->n_curves : 0;
  if (n == 0) return regions;
  const auto loopOf = [trim](int i) {
    return trim->loop_numbers != nullptr ? trim->loop_numbers[i] : 0;
  };
  const auto setOf = [trim](int i) {
    return trim->set_numbers != nullptr ? trim->set_numbers[i] : 0;
  };
  int loop = loopOf(0);
  int set = setOf(0);
  Gk_JordonList boundary;
  Ps_JordonLoops loops;
  std::vector<double> reaches;  // of the region's loops so far
  int loopStart = 0;            // the first trim curve of the boundary being gathered
  const auto closeLoop = [&](int end) {
    CloseBoundary(boundary, loops, frame.forward);
    reaches.push_back(trim->intervals != nullptr ? LoopReach(*trim, loopStart, end) : 0.0);
    loopStart = end;
  };
  const auto closeRegion = [&]() {
    PutOuterLoopFirst(loops, reaches);
    regions.push_back(MakeRegion(face, frame, loops));
    loops.clear();
    reaches.clear();
  };
  for (int i = 0; i < n; ++i) {
    if (loopOf(i) != loop) {
      closeLoop(i);
      loop = loopOf(i);
    }
    if (setOf(i) != set) {
      // A new set is a new region: the boundary of the set before belongs to that set's region,
      // also when the loop number goes on.
      if (!boundary.empty()) closeLoop(i);
      closeRegion();
      set = setOf(i);
    }
    boundary.push_back(TrimJordon(frame, curves, i, withPCurves));
  }
  closeLoop(n);
  closeRegion();
  return regions;
}

Gk_RegionList Ps_NatvRegionBuilder::FromEdges(Ps_FaceTag* face, const Frame& frame) {
  Ps_JordonLoops loops;
  for (const Ps_LoopTag* loop : face->GetLoops()) {
    Gk_JordonList boundary;
    for (Ps_CoedgeTag* coedge : loop->GetCoedges()) {
      const Ps_EdgeTag* edge = coedge->GetEdge();
      if (edge == nullptr) continue;
      boundary.push_back(Gk_JordonHandle(new Gk_Jordon(
          edge->GetOrientedCurve(), edge->GetDomain(), PointOf(coedge->GetStartVertex()),
          PointOf(coedge->GetEndVertex()), frame.surface, ZILKCurve2DHandle(), coedge)));
    }
    CloseBoundary(boundary, loops, frame.forward);
  }
  Gk_RegionList regions;
  regions.push_back(MakeRegion(face, frame, loops));
  return regions;
}

Gk_RegionList BuildNativeRegions(Ps_FaceTag* face) {
  ZILKMILOutputTrimmedSurfaceOpt options;
  int oriented = 0;
  ZILKMILLogical orientedSense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, face->GetTag(), &oriented, &orientedSense);
  if (oriented != 0) {
    int surfaceClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, oriented, &surfaceClass);
    options.blend_handling = surfaceClass == zilkmil::kClassBlendSurface ? 0 : 3;
  }
  const int reported = face->GetSurfaceTag();
  const bool approximate =
      reported != 0 && Ps_TagPointer<Ps_SurfaceTag>(reported)->NeedsApproximation();
  const bool bsurf = Ps_OptionIsOn(ZILKOptionName::XGeneric_TrimSurf_Bsurf);
  if (bsurf || approximate) {
    options.trim_kind = 0;
    options.non_rational = bsurf ? 1 : 0;
    options.surface_tolerance = 1e-6;
  } else {
    options.trim_kind = 1;
  }
  options.want_pcurves = 1;
  options.keep_coedges = 1;
  options.want_model_curves = 1;
  options.pcurve_tolerance = 1e-6;
  options.curve_kind = 0;

  // Tried at growing tolerances; each attempt's arrays go before the next one.
  Ps_FaceSubsetCall call;
  ZILKMILResult result = call.Run(face->GetTag(), options);
  for (double f : {1e-5, 1e-4, 1e-3}) {
    if (result == zilkmil::kResultOk) break;
    options.pcurve_tolerance = f;
    if (bsurf || approximate) options.surface_tolerance = f;
    result = call.Run(face->GetTag(), options);
  }
  if (result != zilkmil::kResultOk) {
    Gk_ErrMgr::doAssert("the face's surface could not be subset", __FILE__, __LINE__);
    return Gk_RegionList();
  }
  using Builder = Ps_NatvRegionBuilder;
  const Builder::Frame frame = Builder::MakeFrame(call.GetSurface(), call.IsForward());
  if (call.Count() == 0) return Builder::FromEdges(face, frame);
  Builder::TrimCurves curves;
  curves.trim = &call.GetTrimData();
  curves.modelCurves = call.GetModelCurves();
  curves.modelIntervals = call.GetModelIntervals();
  curves.coedges = call.GetCoedges();
  Gk_RegionList regions = Builder::FromTrimCurves(face, frame, curves, bsurf);
  call.Release();
  return regions;
}
