// The sliver tests of one-face sheets (by mass properties, by face span, as the solid a closed
// sheet encloses) and the size-box test.
#include "tplgy/healing/shared/ps_postprocessutil.h"

#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/shared/ps_postprocessutil_detail.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

using namespace ps_postprocess;

namespace {

// Above this many loops the mass-property request does not ask for the kernel's error report.
constexpr int kMostLoopsReported = 575;
// A parameter span at most this wide is thin.
constexpr double kThinSpan = 1e-5;
// A closed sheet enclosing at most this volume is a sliver up to the wider ratio below.
constexpr double kTinyVolume = 5.5e-11;
constexpr double kTinyVolumeRatio = 3e-5;

int FaceCount(int body) {
  int n = 0;
  // A null array asks for the count only; a refused count stays 0.
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, &n, nullptr);
  return n;
}

// The rule for measured area and periphery, when both came from the kernel.
bool SliverByMeasure(double amount, double periphery) {
  if (periphery > kNoPeriphery) return SliverRatio(amount, periphery) <= kSliverSheetRatio;
  return amount == 0.0 && periphery == 0.0;
}

}  // namespace

bool Ps_PostProcessUtil::IsSliverSheet(int* result) {
  return SliverSheet(result, true);
}

bool Ps_PostProcessUtil::SliverSheet(int* result, bool spanFallback) {
  if (body_ == 0) return false;
  int type = -1;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, body_, &type) != zilkmil::kResultOk) return false;
  if (type != zilkmil::kBodyTypeSheet) return false;
  if (FaceCount(body_) > 1) return false;
  // A sheet whose face has no edges (a whole sphere or torus) has area and no periphery: it is
  // judged below by the solid it encloses, like any sheet without periphery, and not taken for a
  // sliver for want of edges: the callers delete what this test calls a sliver.

  int loops = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetLoops, body_, &loops, nullptr);
  double amount = -1.0, periphery = -1.0;
  bool raised = false;
  const ZILKMILResult measured = Ps_TrimmingUtil::MeasureEntity(body_, loops <= kMostLoopsReported,
                                                                &amount, &periphery, &raised);
  if (result != nullptr) *result = measured;

  if (raised || measured == zilkmil::kResultWrongEntityType ||
      measured == zilkmil::kResultMassPropsFailed)
    return spanFallback && IsSliverByFaceSpan();
  if (measured == zilkmil::kResultOk) {
    if (periphery > kNoPeriphery) return SliverRatio(amount, periphery) <= kSliverSheetRatio;
    if (amount == 0.0 && periphery == 0.0) return true;
    if (amount != 0.0 && periphery == 0.0) return IsSliverWhenSolid();
    return false;
  }

  // The body was refused (a degenerate sheet, say): its one face is measured instead.
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body_, faces.count(), faces.out());
  if (faces.Count() != 1) return false;
  const int face = faces[0];
  if (!Ps_TrimmingUtil::GetMassProps(&face, &amount, &periphery)) return false;
  return SliverByMeasure(amount, periphery);
}

bool Ps_PostProcessUtil::IsSliverByFaceSpan() {
  if (body_ == 0) return false;
  int face = 0;
  {
    Ps_KernelArray<int> faces;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body_, faces.count(), faces.out());
    if (faces.Count() != 1) return false;
    face = faces[0];
  }
  // The queries may fail: their outputs then keep these values. A span the kernel could not give
  // is no evidence of a thin face: the face is then not judged by its span.
  ZILKMILSpan span;
  int surface = 0;
  int loops = 0;
  const bool spanRead = PS_KERNEL_CALL(ZILKMILFaceGetSpan, face, &span) == zilkmil::kResultOk;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face, &loops, nullptr);

  if (loops == 0 && spanRead) {
    // An untrimmed face: the sheet of its whole surface over the span decides.
    MadeBodies made;
    {
      const ChecksOff checksOff;
      int sheet = 0;
      if (PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &sheet) ==
              zilkmil::kResultOk &&
          sheet != 0)
        made.Add(sheet);
    }
    if (!made.Empty()) {
      int ignored = 0;
      const bool sliver = Ps_PostProcessUtil(made.Bodies()[0]).SliverSheet(&ignored, false);
      made.DeleteAll();
      if (sliver) return true;
    }
  }

  if (!spanRead) return false;
  const bool uThin = std::fabs(span.u_low - span.u_high) <= kThinSpan;
  const bool vThin = std::fabs(span.v_low - span.v_high) <= kThinSpan;
  int surfaceClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
  switch (surfaceClass) {
    case zilkmil::kClassBSplineSurface: {
      ZILKMILBSplSrfDef def;
      PS_KERNEL_CALL_DROPPED(ZILKMILGetBSplineSurface, surface, &def);
      // Thin along a direction that is not both periodic and closed.
      const bool sliver = (uThin && (def.is_u_periodic == 0 || def.is_u_closed == 0)) ||
                          (vThin && (def.is_v_periodic == 0 || def.is_v_closed == 0));
      PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, def);
      return sliver;
    }
    case zilkmil::kClassPlane:
    case zilkmil::kClassSweptSurface:
      return uThin || vThin;
    default:
      return false;
  }
}

bool Ps_PostProcessUtil::IsSliverWhenSolid() {
  if (body_ == 0) return false;
  {
    Ps_KernelArray<int> regions;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetLumps, body_, regions.count(), regions.out());
    for (int i = 0; i < regions.Count(); ++i) {
      ZILKMILLogical solid = 0;
      PS_KERNEL_CALL_DROPPED(ZILKMILRegionIsSolid, regions[i], &solid);
      if (solid != 0) return false;
    }
  }
  MadeBodies made;
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, body_, &copy) != zilkmil::kResultOk || copy == 0)
    return false;
  made.Add(copy);
  {
    // A copy not made solid throughout would be measured for what it is not.
    Ps_KernelArray<int> regions;
    if (PS_KERNEL_CALL(ZILKMILBodyGetLumps, copy, regions.count(), regions.out()) !=
        zilkmil::kResultOk)
      return false;
    for (int i = 0; i < regions.Count(); ++i) {
      if (PS_KERNEL_CALL(ZILKMILRegionMakeSolid, regions[i]) != zilkmil::kResultOk) return false;
    }
  }
  double volume = -1.0, area = -1.0;
  const bool measured = Ps_TrimmingUtil::GetMassProps(&copy, &volume, &area);
  made.DeleteAll();
  if (!measured) return false;
  if (area > kNoPeriphery) {
    const double ratio = SliverRatio(volume, area);
    return ratio <= kSliverSheetRatio || (ratio <= kTinyVolumeRatio && volume <= kTinyVolume);
  }
  return volume == 0.0 && area == 0.0;
}

namespace {

bool ReachesOutsideSizeBox(const ZILKMILBox& box) {
  constexpr double kLimit = 500.0;
  for (double c : {box.x_low, box.y_low, box.z_low, box.x_high, box.y_high, box.z_high}) {
    if (c < -kLimit || c > kLimit) return true;
  }
  return false;
}

}  // namespace

bool Ps_PostProcessUtil::IsOutsideSizeBox() {
  if (body_ == 0) return false;
  // The loose box holds the body: inside it, the body is inside. Only a loose box reaching out
  // needs the exact one, which costs an optimisation over every face.
  ZILKMILBox loose;
  if (PS_KERNEL_CALL(ZILKMILBodyLooseBounds, body_, &loose) == zilkmil::kResultOk &&
      !ReachesOutsideSizeBox(loose))
    return false;
  ZILKMILBox box;
  if (PS_KERNEL_CALL(ZILKMILBounds, body_, &box) != zilkmil::kResultOk) return false;
  return ReachesOutsideSizeBox(box);
}
