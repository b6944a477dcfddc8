// Body preparation for B-spline targets: face surfaces converted, or subset to the trimmed
// extent with substitute surfaces recorded on the faces.
#include "tplgy/tags/ps_bodybsplineprep.h"

#include <memory>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "tplgy/tags/ps_bodytaghealer.h"
#include "tplgy/tags/ps_facesurfacesubsetter.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_periodicfacesplit.h"
#include "util/attributes/ps_attent.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil.h"

namespace {
// The one subsetter shared by the whole process, null until Install sets it. Nothing here deletes
// it, so whoever installs a subsetter must keep it alive for as long as it stays installed.
Ps_FaceSurfaceSubsetter* g_subsetter = nullptr;

// A range test on the kernel's class codes: every code from the B-spline surface up to the blend
// surface passes, so it depends on how those codes are numbered.
bool IsConvertedClass(int surfaceClass) {
  return surfaceClass >= zilkmil::kClassBSplineSurface &&
         surfaceClass <= zilkmil::kClassBlendSurface;
}
}  // namespace

Ps_FaceSurfaceSubsetter* Ps_FaceSurfaceSubsetter::Installed() {
  return g_subsetter;
}

// Hands back the subsetter that was installed before, so that a caller can put it back later.
// Passing null uninstalls, after which SubsetFaceSurfaces answers not implemented.
Ps_FaceSurfaceSubsetter* Ps_FaceSurfaceSubsetter::Install(Ps_FaceSurfaceSubsetter* subsetter) {
  Ps_FaceSurfaceSubsetter* const before = g_subsetter;
  g_subsetter = subsetter;
  return before;
}

ZILPResult Ps_BodyBSplinePrep::ToBSpline(int body, bool noSplit, bool conversion,
                                         bool classesOnly) {
  // On this path noSplit, conversion and classesOnly have no effect; the options read in
  // SubsetFaceSurfaces decide instead.
  if (Ps_OptionIsOn(ZILKOptionName::XGeneric_UseNativeRegion)) {
    const ZILPResult subset = SubsetFaceSurfaces(body);
    Ps_OptionDoc::SplinePhase.setOver();
    return subset;
  }
  ZILPResult result;
  // A split that failed was rolled back; the faces are converted as they are, and the caller
  // learns of the failure.
  if (!noSplit && Ps_PeriodicFaceSplit::SplitPeriodicFaces(body, false, 2) != zilkmil::kResultOk)
    result = zilk_result::kFailure;
  // One flag is handed to each conversion and read once after the loop to decide on healing.
  bool changed = false;
  {
    // Fetched only after the split, which can change the body's faces. The inner scope ends the
    // array's life before the healer runs.
    Ps_KernelArray<int> faces;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
    Ps_OptionDoc::SplinePhase.setMax(faces.Count());
    for (int i = 0; i < faces.Count(); ++i) {
      Ps_FaceTag* const face = Ps_TagPointer<Ps_FaceTag>(faces[i]);
      if (classesOnly) {
        int surface = 0;
        PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, faces[i], &surface);
        int surfaceClass = zilkmil::kClassSurface;
        PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
        if (IsConvertedClass(surfaceClass)) {
          face->ConvertToBSpline(conversion, changed);
          changed = false;  // faces converted by class are not healed afterwards
        }
      } else {
        face->ConvertToBSpline(conversion, changed);
      }
      Ps_OptionDoc::SplinePhase.setDone(i);
    }
  }
  // Healing runs at most once, for the whole body. With classesOnly the flag is cleared after each
  // conversion, so this step is then skipped.
  if (changed) result &= Ps_BodyTagHealer::Heal(body);
  Ps_OptionDoc::SplinePhase.setOver();
  return result;
}

ZILPResult Ps_BodyBSplinePrep::SubsetFaceSurfaces(int body) {
  Ps_FaceSurfaceSubsetter* const subsetter = Ps_FaceSurfaceSubsetter::Installed();
  const bool toBSpline = Ps_OptionIsOn(ZILKOptionName::XGeneric_TrimSurf_Bsurf);
  const bool nonRational = Ps_OptionIsOn(ZILKOptionName::XGeneric_TrimSurf_Bsurf_NonRational);
  const bool onlyBlends = Ps_OptionIsOn(Ps_OptionDoc::TrimOnlyBlendsf);
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
  for (int i = 0; i < faces.Count(); ++i) {
    const int faceTag = faces[i];
    Ps_FaceTag* const face = Ps_TagPointer<Ps_FaceTag>(faceTag);
    // Each face gets a Work of its own, destroyed at the end of its pass through the loop. It can
    // be null, so it is tested before use.
    std::unique_ptr<Ps_FaceSurfaceSubsetter::Work> work(subsetter != nullptr ? subsetter->Begin()
                                                                             : nullptr);
    bool subset = false;
    int surface = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, faceTag, &surface);
    int surfaceClass = zilkmil::kClassSurface;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
    // With onlyBlends set, a face on another kind of surface is passed over here but can still be
    // converted to a B-spline below.
    if (work != nullptr && (!onlyBlends || surfaceClass == zilkmil::kClassBlendSurface))
      subset = work->SubsetFaceSurface(faceTag);
    const int reported = face->GetSurfaceTag();
    const bool approximate =
        reported != 0 && Ps_TagPointer<Ps_SurfaceTag>(reported)->NeedsApproximation();

    if (subset) {
      const int substitute = work->GetSurface();
      int substituteClass = zilkmil::kClassNone;
      PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, substitute, &substituteClass);
      // Both branches fill the box as u low, v low, u high, v high: a span of u 0 to 2 and v 5 to
      // 7 is stored as 0, 5, 2, 7.
      ZILKDynamicArray<double> box;
      if (substituteClass == zilkmil::kClassBSplineSurface) {
        // A B-spline substitute is recorded with its own parameter range.
        ZILKMILParamDef u, v;
        PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, substitute, &u, &v);
        const Gk_Domain du(u.low, u.high, Gk_Def::FuzzReal), dv(v.low, v.high, Gk_Def::FuzzReal);
        for (double x : {du.low(), dv.low(), du.high(), dv.high()}) box.Add(x);
      } else {
        ZILKMILSpan span;
        PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSpan, faceTag, &span);
        for (double x : {span.u_low, span.v_low, span.u_high, span.v_high}) box.Add(x);
      }
      ZILKDynamicArray<int> record;
      // Slot 0 holds the sense and slot 1 the tag of the substitute; keep this order.
      record.Add(work->GetSense());
      record.Add(substitute);
      // A record without its span reads as one with none (FaceRecord::HasSpan): the substitute is
      // then taken over its own span.
      if (Ps_AttEnt::SetIntegers(faceTag, record)) (void)Ps_AttEnt::SetDoubles(faceTag, box);

      Ps_KernelArray<int> loops;
      PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, faceTag, loops.count(), loops.out());
      // Fewer trim loops than face loops means that some loops have no counterpart in the
      // trimming. With 2 against 3, the isolated loops among the 3 are deleted and the others
      // stay; with equal counts nothing is deleted.
      if (work->GetNumberOfTrimLoops() < loops.Count()) {
        for (int k = 0; k < loops.Count(); ++k) {
          ZILKMILLogical isolated = 0;
          PS_KERNEL_CALL_DROPPED(ZILKMILLoopIsIsolated, loops[k], &isolated);
          if (isolated != 0) PS_KERNEL_CALL_DROPPED(ZILKMILLoopDeleteIsolated, loops[k]);
        }
      }
      // Asked for again because the deletions above can leave dead tags in the first list; curves
      // are recorded for the surviving loops only.
      Ps_KernelArray<int> remaining;
      PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, faceTag, remaining.count(), remaining.out());
      for (int k = 0; k < remaining.Count(); ++k) work->RecordLoopCurves(remaining[k]);
    } else if (toBSpline || approximate) {
      // The flag is required by the call but not read afterwards: this method does not heal the
      // body.
      bool changed = false;
      face->ConvertToBSpline(!nonRational, changed);
    }
  }
  // Without a subsetter the loop has still run, so faces may have been converted even though the
  // answer is not implemented.
  return subsetter != nullptr ? ZILPResult() : ZILPResult(zilk_result::kNotImplemented);
}
