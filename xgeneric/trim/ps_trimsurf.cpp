// Face surface subsetting: the tolerance ladder, the grouping of the trim curves by trim loop,
// and the records of the trim curves on the coedges.
#include "trim/ps_trimsurf.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "trim/ps_facesubsetcall.h"
#include "util/attributes/ps_attent.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// A double option of the session; the default when it is not registered.
double TrimOption(const wchar_t* key, double fallback) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  double value = fallback;
  // A failed read returns the fallback itself, whatever the read left in value.
  if (option == nullptr || option->GetValue(value).IsFailure()) return fallback;
  return value;
}

}  // namespace

// Sets the options once, then repeats the kernel call at ten times the tolerance until it succeeds
// or passes maxTol. The defaults give at most three attempts: 1e-6, 1e-5 and 1e-4.
bool Ps_TrimSurf::SubsetFaceSurface(Ps_FaceTag* face) {
  const int surface = face->GetSurfaceTag();
  const bool approximate =
      surface != 0 && Ps_TagPointer<Ps_SurfaceTag>(surface)->NeedsApproximation();
  const bool bsurf = Ps_OptionIsOn(ZILKOptionName::XGeneric_TrimSurf_Bsurf);
  const bool nonRational = Ps_OptionIsOn(ZILKOptionName::XGeneric_TrimSurf_Bsurf_NonRational);
  const double minTol = TrimOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf_MinTol, 1e-6);
  const double maxTol = TrimOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf_MaxTol, 1e-4);
  const double pcurveMinTol =
      TrimOption(ZILKOptionName::XGeneric_TrimSurf_Bsurf_SpCurveMinTol, 1e-6);

  ZILKMILOutputTrimmedSurfaceOpt options;
  // A surface that needs approximation takes kind 0 even with the option off.
  options.trim_kind = (bsurf || approximate) ? 0 : 1;
  options.non_rational = nonRational ? 1 : 0;
  options.want_pcurves = 1;
  if (surface != 0) {
    int surfaceClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
    options.blend_handling = surfaceClass == zilkmil::kClassBlendSurface ? 0 : 3;
  }
  options.curve_kind = 0;
  options.want_model_curves = 1;

  // Every attempt runs under its own milestone; a failed one leaves the session as it was and
  // hands its arrays back before the next attempt (the call object releases them on each run).
  Ps_FaceSubsetCall call;
  double tolerance = minTol;
  double pcurveTolerance = pcurveMinTol;
  // Starting as a failure lets the loop begin; when minTol is above maxTol no attempt runs and the
  // method returns false.
  ZILKMILResult result = zilkmil::kResultFailure;
  while (tolerance <= maxTol && result != zilkmil::kResultOk) {
    options.surface_tolerance = tolerance;
    options.pcurve_tolerance = pcurveTolerance;
    Ps_RollbackBracket bracket;
    bracket.Run([&] { result = call.Run(face->GetTag(), options); });
    if (bracket.Failed()) {
      // The milestone takes back what the attempt made; what it handed out goes too.
      result = zilkmil::kResultFailure;
      call.Release();
    }
    bracket.Close();
    tolerance *= 10.0;
    // The test comes before the multiplication, so this tolerance can end above maxTol: with a
    // maxTol of 1e-4, 2e-5 becomes 2e-4 and then stays there.
    if (pcurveTolerance < maxTol) pcurveTolerance *= 10.0;
  }
  // Both members are set before the result is checked, so a caller must look at the return value
  // before using the surface.
  newSurface_ = call.GetSurface();
  surfaceSense_ = call.IsForward();
  if (result != zilkmil::kResultOk || call.Count() == 0) return false;
  // The curves, coedges and intervals are copied into the groups here, so this has to come before
  // the release of the kernel's arrays.
  const bool oneSet = StoreTrimCurves(call.GetTrimData(), call.GetCoedges());
  call.Release();
  return oneSet;
}

bool Ps_TrimSurf::StoreTrimCurves(const ZILKMILSurfaceTrimDataDef& trim, const int* coedges) {
  const int n = trim.curves != nullptr ? trim.n_curves : 0;
  if (n == 0) return false;
  const auto loopOf = [&trim](int i) {
    return trim.loop_numbers != nullptr ? trim.loop_numbers[i] : 0;
  };
  const auto setOf = [&trim](int i) {
    return trim.set_numbers != nullptr ? trim.set_numbers[i] : 0;
  };
  ZILKDynamicArray<int> curves, groupCoedges;
  ZILKDynamicArray<Gk_Domain> intervals;
  bool oneSet = true;
  for (int i = 0; i < n; ++i) {
    // Only neighbours are compared: loop numbers 0, 0, 1 give groups of two and one, while 0, 1, 0
    // give three groups.
    if (i > 0 && loopOf(i) != loopOf(i - 1)) {
      trimCurves_.Add(curves);
      trimCoedges_.Add(groupCoedges);
      trimIntervals_.Add(intervals);
      curves = ZILKDynamicArray<int>();
      groupCoedges = ZILKDynamicArray<int>();
      intervals = ZILKDynamicArray<Gk_Domain>();
    }
    curves.Add(trim.curves[i]);
    // An entry is added even without a coedge, because RecordCoedgeCurves reads the three arrays
    // of a group with one index.
    groupCoedges.Add(coedges != nullptr ? coedges[i] : 0);
    const ZILKMILDomain d = trim.intervals != nullptr ? trim.intervals[i] : ZILKMILDomain{};
    intervals.Add(Gk_Domain(d.low, d.high, Gk_Def::FuzzKnot));
    if (setOf(i) != setOf(0)) oneSet = false;
  }
  // No change of number follows the last group, so it is stored here; n is above zero, so it is
  // not empty.
  trimCurves_.Add(curves);
  trimCoedges_.Add(groupCoedges);
  trimIntervals_.Add(intervals);
  return oneSet;
}

// Picks the group by position where one or two groups exist or the loop is outer, and otherwise by
// coedge tag, then leaves the recording to RecordCoedgeCurves.
bool Ps_TrimSurf::RecordLoopCurves(Ps_LoopTag* loop) {
  const ZILKDynamicArray<Ps_CoedgeTag*> coedges = loop->GetCoedges();
  if (coedges.IsEmpty()) {
    Gk_ErrMgr::doAssert("a loop without coedges has no trim curves", __FILE__, __LINE__);
    return false;
  }
  const int groups = trimCurves_.Count();
  int group = -1;
  if (groups == 1) {
    group = 0;
  } else if (groups == 2) {
    group = loop->IsOuter() ? 0 : 1;
  } else if (loop->IsOuter()) {
    group = 0;
  } else {
    // The first coedge is enough to identify the group: if its tag is 40 and the groups hold 10
    // 11, 30 and 40 41, group 2 is taken.
    const int first = coedges[0]->GetTag();
    for (int g = 0; g < groups && group < 0; ++g)
      for (int coedge : trimCoedges_[g])
        if (coedge == first) {
          group = g;
          break;
        }
  }
  // The upper bound matters when no groups are stored: an outer loop still gets group 0 above and
  // is turned away here.
  if (group < 0 || group >= groups) {
    Gk_ErrMgr::doAssert("no trim loop stands for the loop", __FILE__, __LINE__);
    return false;
  }
  return RecordCoedgeCurves(loop, group);
}

bool Ps_TrimSurf::RecordCoedgeCurves(Ps_LoopTag* loop, int group) {
  const ZILKDynamicArray<int> curves = trimCurves_[group];
  const ZILKDynamicArray<int> groupCoedges = trimCoedges_[group];
  const ZILKDynamicArray<Gk_Domain> intervals = trimIntervals_[group];
  const ZILKDynamicArray<Ps_CoedgeTag*> coedges = loop->GetCoedges();
  ZILKHashList<int> used;
  for (const Ps_CoedgeTag* coedge : coedges) {
    const int tag = coedge->GetTag();
    ZILKDynamicArray<int> integers;
    ZILKDynamicArray<double> doubles;
    // The sense leads the integers and the curve tags follow, with a low and high pair per curve
    // in the doubles. Forward sense with curves 7 and 9 over 0 to 1 and 1 to 2 gives 1, 7, 9 and
    // 0, 1, 1, 2.
    integers.Add(surfaceSense_ ? 1 : 0);
    for (int k = 0; k < curves.Count(); ++k) {
      if (groupCoedges[k] != tag) continue;
      integers.Add(curves[k]);
      doubles.Add(intervals[k].low());
      doubles.Add(intervals[k].high());
      used.Add(curves[k]);
    }
    // A count of one means that only the sense was added, so nothing is written for this coedge
    // and the loop goes on to the next.
    if (integers.Count() == 1) {
      Gk_ErrMgr::doAssert("a coedge without trim curves", __FILE__, __LINE__);
      continue;
    }
    if (Ps_AttEnt::SetIntegers(tag, integers)) {
      if (!Ps_AttEnt::SetDoubles(tag, doubles))
        Gk_ErrMgr::doAssert("the trim intervals of a coedge were not recorded", __FILE__, __LINE__);
    }
  }
  // Several curves may stand for one coedge, so a surplus alone does not prove that a curve is
  // unused; the used list decides.
  if (curves.Count() > coedges.Count()) {
    ZILKDynamicArray<int> unused;
    for (int curve : curves)
      if (!used.Contains(curve)) unused.Add(curve);
    // When no curve matched a coedge, the unused count equals the group's count and the whole
    // group is kept. The empty test also guards taking the address of the first element.
    if (!unused.IsEmpty() && unused.Count() != curves.Count())
      PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, unused.Count(), &unused[0]);
  }
  return true;
}
