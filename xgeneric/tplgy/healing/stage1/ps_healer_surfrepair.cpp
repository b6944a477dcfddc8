// The healer's surface repairs: a surface with enormous or degenerate boundaries made again (as
// a B-spline over its face's span, or from its net with exact poles) and attached to its one face.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfrecreateutil.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_surfrepair_detail.h"
#include "tplgy/tags/ps_orphansurface.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healersurface {

BoundaryCurves::BoundaryCurves(int surface, const ZILKMILSpan& span) {
  const struct {
    bool inU;
    double at;
  } sides[4] = {{true, span.u_low}, {true, span.u_high}, {false, span.v_low}, {false, span.v_high}};
  for (int i = 0; i < 4; ++i) {
    const ZILKMILResult made =
        sides[i].inU
            ? PS_KERNEL_CALL(ZILKMILSurfaceUIsoparamCurve, surface, sides[i].at, &curves_[i])
            : PS_KERNEL_CALL(ZILKMILSurfaceVIsoparamCurve, surface, sides[i].at, &curves_[i]);
    if (made == zilkmil::kResultAtSingularity) singular_ = true;
  }
}

BoundaryCurves::~BoundaryCurves() {
  // The iso-curves were made only to be looked at.
  for (const int curve : curves_)
    if (curve != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
}

BoundaryLengths BoundaryCurves::Lengths() const {
  BoundaryLengths measured;
  for (int i = 0; i < 4; ++i) {
    if (curves_[i] == 0) continue;
    ZILKMILDomain domain{};
    double length = 0.0;
    if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curves_[i], &domain) == zilkmil::kResultOk &&
        PS_KERNEL_CALL(ZILKMILGetCurveLength, curves_[i], domain, &length) == zilkmil::kResultOk)
      measured.length[i] = length;
  }
  return measured;
}

bool IsHuge(const BoundaryLengths& measured, const ZILKMILSpan& span) {
  for (const double length : measured.length)
    if (length > kHugeBoundary) return true;
  for (const double value : {span.u_low, span.v_low, span.u_high, span.v_high})
    if (!(std::fabs(value) <= kLargestSpanValue)) return true;
  return false;
}

bool IsDegenerate(const BoundaryLengths& measured) {
  for (const double length : measured.length)
    if (length < kDegenerateBoundary) return true;
  return false;
}

}  // namespace ps_healersurface

namespace {

// Which attach results of Ps_TrimmingUtil::AttachFaceSurface undo the replacement.
using SrRefusedAttach = bool (*)(ZILKMILResult);

bool AnyFailure(ZILKMILResult result) {
  return result != zilkmil::kResultOk;
}

// The attach results the re-creation with poles keeps.
constexpr ZILKMILResult kSrPoleAttachKept[] = {zilkmil::kResultOk, zilkmil::kResultBadArgument};

bool PoleAttachRefused(ZILKMILResult result) {
  for (const ZILKMILResult kept : kSrPoleAttachKept)
    if (result == kept) return false;
  return true;
}

// The surface replacement on the surface's one owning face: no face, the surface is deleted; two
// or more, or a failed query, nothing is done; one, the surface `make` builds is attached to it
// in a rollback bracket, undone when `refused` says so. A new surface that did not stay on the
// face is deleted.
template <class Make>
void ReplaceOnOwningFace(int surface, Make make, SrRefusedAttach refused) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetOwningFaces, surface, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return;
  if (faces.Count() == 0) {
    Ps_DeleteOrphanSurface(surface);
    return;
  }
  if (faces.Count() > 1) return;
  const int face = faces[0];
  const int replacement = make(face);
  if (replacement == 0) return;

  ZILKMILResult attached = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    attached = Ps_TrimmingUtil::AttachFaceSurface(face, replacement, true, false);
    if (refused(attached)) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  int now = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &now);
  // The kernel refuses the deletion while anything uses the new surface.
  if (now != replacement) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &replacement);
}

// The surface made again from its B-spline net with exact poles; 0 when nothing was made.
int RemadeWithPoles(int surface) {
  const Ps_SurfRecreateUtil rebuilt(Ps_TagPointer<Ps_SurfaceTag>(surface), true, false);
  return rebuilt.WasMade() ? rebuilt.GetSurface() : 0;
}

}  // namespace

void Ps_Healer::FixSurfaceDomain(int surface) {
  ZILKMILSpan span{};
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span) != zilkmil::kResultOk) return;
  bool huge = false;
  {
    const ps_healersurface::BoundaryCurves boundaries(surface, span);
    if (boundaries.Singular()) {
      int surfaceClass = zilkmil::kClassNone;
      PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
      if (surfaceClass == zilkmil::kClassSpunSurface) RecreateSurfaceWithPoles(surface);
      return;
    }
    huge = ps_healersurface::IsHuge(boundaries.Lengths(), span);
  }
  if (!huge) return;

  ReplaceOnOwningFace(
      surface,
      [surface](int face) {
        ZILKMILSpan faceSpan{};
        if (PS_KERNEL_CALL(ZILKMILFaceGetSpan, face, &faceSpan) != zilkmil::kResultOk) return 0;
        int converted = 0;
        ZILKMILLogical exact = 0;
        if (PS_KERNEL_CALL(ZILKMILSurfaceConvertToBSpline, surface, faceSpan, 0, 0,
                           ps_healersurface::kConversionTolerance, &converted,
                           &exact) != zilkmil::kResultOk)
          return 0;
        return converted;
      },
      AnyFailure);
}

void Ps_Healer::FixDegenerateSurface(int surface) {
  ZILKMILLogical isSurface = 0;
  if (PS_KERNEL_CALL(ZILKMILEntityIsSurface, surface, &isSurface) != zilkmil::kResultOk ||
      isSurface == 0)
    return;
  ZILKMILSpan span{};
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span) != zilkmil::kResultOk) return;
  bool degenerate = false;
  {
    const ps_healersurface::BoundaryCurves boundaries(surface, span);
    degenerate = ps_healersurface::IsDegenerate(boundaries.Lengths());
  }
  if (!degenerate) return;
  ReplaceOnOwningFace(
      surface, [surface](int) { return RemadeWithPoles(surface); }, AnyFailure);
}

void Ps_Healer::RecreateSurfaceWithPoles(int surface) {
  ReplaceOnOwningFace(
      surface, [surface](int) { return RemadeWithPoles(surface); }, PoleAttachRefused);
  // The old surface goes only when no face uses it any more: after a refused, undone attach the
  // face still holds it.
  if (!Ps_IsAlive(surface)) return;
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetOwningFaces, surface, faces.count(), faces.out()) !=
          zilkmil::kResultOk ||
      faces.Count() != 0)
    return;
  Ps_DeleteOrphanSurface(surface);
}
