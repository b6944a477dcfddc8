// The stage-2 healer's rebuild of a surface one of whose sides has collapsed: the surface made
// again from its B-spline net with the collapsed boundary set as exact poles, on its one face.
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfrecreateutil.h"
#include "geom/zilksurfaceloftutil.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_orphansurface.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// A side shorter than this has collapsed.
constexpr double kFdCollapsed = 1e-4;

// The length of a boundary iso-curve of the surface over its own interval; 0 when the curve
// cannot be made or measured. The curve made for the measure goes again.
double SideLength(int surface, bool inU, double at) {
  int curve = 0;
  const ZILKMILResult made =
      inU ? PS_KERNEL_CALL(ZILKMILSurfaceUIsoparamCurve, surface, at, &curve)
          : PS_KERNEL_CALL(ZILKMILSurfaceVIsoparamCurve, surface, at, &curve);
  if (made != zilkmil::kResultOk || curve == 0) return 0.0;
  double length = 0.0;
  ZILKMILDomain domain;
  if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &domain) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, domain, &length) != zilkmil::kResultOk)
    length = 0.0;
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
  return length;
}

bool HasCollapsedSide(int surface) {
  ZILKMILSpan span;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span) != zilkmil::kResultOk) return false;
  const double lengths[4] = {
      SideLength(surface, true, span.u_low), SideLength(surface, true, span.u_high),
      SideLength(surface, false, span.v_low), SideLength(surface, false, span.v_high)};
  for (const double length : lengths)
    if (length < kFdCollapsed) return true;
  return false;
}

// Puts the surface on the face, undone when it fails.
ZILKMILResult ReplaceOrUndo(int face, int surface) {
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    result = ZILKSurfaceLoftutil::ReplaceFaceSurface(face, surface);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (result == zilkmil::kResultOk && step.Failed()) result = zilkmil::kResultFailure;
  return result;
}

}  // namespace

ZILKMILResult Ps_Healer2::Fixdegeneracy(int surface) {
  ZILKMILLogical isSurface = 0;
  if (PS_KERNEL_CALL(ZILKMILEntityIsSurface, surface, &isSurface) != zilkmil::kResultOk ||
      isSurface == 0)
    return zilkmil::kResultFailure;
  if (!HasCollapsedSide(surface)) return zilkmil::kResultFailure;

  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetOwningFaces, surface, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return zilkmil::kResultFailure;
  if (faces.Count() == 0) {
    Ps_DeleteOrphanSurface(surface);
    return zilkmil::kResultFailure;
  }
  if (faces.Count() > 1) return zilkmil::kResultFailure;

  const Ps_SurfRecreateUtil rebuilt(Ps_TagPointer<Ps_SurfaceTag>(surface), true, false);
  const int replacement = rebuilt.WasMade() ? rebuilt.GetSurface() : 0;
  if (replacement == 0) return zilkmil::kResultFailure;
  if (ReplaceOrUndo(faces[0], replacement) != zilkmil::kResultOk) {
    // The rebuilt surface is the healer's own; no face took it.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &replacement);
    return zilkmil::kResultFailure;
  }
  return zilkmil::kResultOk;
}
