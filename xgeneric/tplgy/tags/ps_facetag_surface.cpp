// Face tag: the face's surface handed to the toolkit, and the conversion of its
// surface to a B-spline over the face's span.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetag.h"
#include "gk/zilkbox3d.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
Gk_Surface3Handle MakeSurface(int surface, const Gk_Span& span, bool sense) {
  Gk_BaseSurface3Handle base(new Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface), span));
  return Gk_Surface3::Create(base, sense, Gk_BiLinMap(Gk_LinMapExt(true), Gk_LinMapExt(false)));
}
}  // namespace

Gk_Surface3Handle Ps_FaceTag::GetSurface() const {
  const Gk_Span span = GetSpan();
  if (span.isDegenerate()) return Gk_Surface3Handle();
  const int surface = GetSurfaceTag();
  if (surface == 0) return Gk_Surface3Handle();
  return MakeSurface(surface, span, true);
}

Gk_Surface3Handle Ps_FaceTag::GetOrientedSurface() const {
  const bool sense = IsForward();
  const Gk_Span span = GetSpan();
  if (span.isDegenerate()) return Gk_Surface3Handle();
  const int surface = GetSurfaceTag();
  if (surface == 0) return Gk_Surface3Handle();
  return MakeSurface(surface, span, sense);
}

Gk_Surface3Handle Ps_FaceTag::GetSurfaceAnalytic() const {
  // A face without surface has nothing to hand out: a surface object over the null entity would
  // call surface tag members on it.
  const int surface = GetKernelSurfaceTag();
  if (surface == 0) return Gk_Surface3Handle();
  return MakeSurface(surface, Gk_Span(), true);
}

Gk_Surface3Handle Ps_FaceTag::GetKernelOrientedSurface() const {
  const bool sense = IsKernelForward();
  const Gk_Span span = GetKernelSpan();
  const int surface = GetKernelSurfaceTag();
  if (surface == 0) return Gk_Surface3Handle();
  return MakeSurface(surface, span, sense);
}

void Ps_FaceTag::ConvertToBSpline(bool rationalAllowed, bool& changed) {
  const int face = GetTag();
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  ZILKMILSpan span;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSpan, face, &span);
  int surfaceClass = zilkmil::kClassSurface;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);

  if (surface != 0 && Ps_OptionIsOn(Ps_OptionDoc::ApproximatedOnly) &&
      !Ps_TagPointer<Ps_SurfaceTag>(surface)->NeedsApproximation())
    return;
  if (surfaceClass == zilkmil::kClassBSplineSurface) {
    ZILKMILSpan own;
    PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface, &own);
    ZILKBox2D faceBox, surfaceBox;
    // A box refuses corners out of order or not finite only, which a kernel span never has.
    (void)faceBox.Set(ZILKPoint2D(span.u_low, span.v_low), ZILKPoint2D(span.u_high, span.v_high));
    // See above.
    (void)surfaceBox.Set(ZILKPoint2D(own.u_low, own.v_low), ZILKPoint2D(own.u_high, own.v_high));
    if (!surfaceBox.isContained(faceBox) || surfaceBox.isEqual(faceBox)) return;
  }

  changed = true;
  // The attach takes the face's and its coedges' geometry off before the new surface goes on: a
  // refused attach goes back to the milestone, and the face keeps its old surface.
  Ps_RollbackBracket bracket;
  int converted = 0;
  bracket.Run([&] {
    ZILKMILLogical exact = 1;
    for (double tolerance = 1e-6; tolerance <= 1.0001e-3; tolerance *= 10.0) {
      const ZILKMILResult result = ZILKMILSurfaceConvertToBSpline(
          surface, span, 0, rationalAllowed ? 0 : 1, tolerance, &converted, &exact);
      if (result == zilkmil::kResultOk) break;
      if (result == zilkmil::kResultSpanTooLarge) {
        ZILKMILSpan own;
        PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface, &own);
        if (span.u_low < own.u_low) span.u_low = own.u_low;
        if (span.v_low < own.v_low) span.v_low = own.v_low;
        if (span.u_high > own.u_high) span.u_high = own.u_high;
        if (span.v_high > own.v_high) span.v_high = own.v_high;
      }
    }
    if (converted == 0) return;
    const ZILKMILResult attached = Ps_TrimmingUtil::AttachFaceSurface(face, converted, true, false);
    if (attached != zilkmil::kResultOk && attached != zilkmil::kResultAcceptedWithChecksOff)
      Ps_Rollback::GetErrorStatus() = true;
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  // Without a milestone to go back to, the surface that was not attached is not left behind.
  if (failed && !bracket.RolledBack() && converted != 0 &&
      ZILKMILDeleteEntity(1, &converted) != zilkmil::kResultOk) {
    Gk_ErrMgr::doAssert("an unattached converted surface could not be deleted", __FILE__, __LINE__);
  }
}
