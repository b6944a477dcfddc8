// Surfaces built on other geometry into kernel surfaces: swept and spun profiles and offsets.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_curvetranslator.h"
#include "geom/ps_kernelsurfacemaker.h"
#include "geom/ps_scopedentitylist.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_bsplnetdiscutil.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_spunsurface3def.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilklinedef.h"
#include "util/ps_pt3.h"
#include "zilkbase/zilk_stream_formatter.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// An offset the kernel cannot hold is approximated within this distance (toolkit units).
constexpr double kOffsetApproximationTolerance = 1.0e-5;

void ReportNotCreated(const char* what) {
  Ps_System::GetStream() << "surface not created: " << what << ZILKLineEnd();
}

// A profile curve made in the kernel, and the map from its kernel parameter to the profile's.
struct KernelProfile {
  int curve = 0;
  Gk_Domain domain;     // the asked domain in the kernel curve's parameter
  Gk_LinMap toProfile;  // kernel curve parameter -> profile parameter
};

// The curve translator makes the kernel curve in a parameter that is a rising linear function of
// the toolkit curve's (arc length for a line, the angle for an ellipse); the domain it hands back
// shows which.
KernelProfile TranslateProfile(const ZILKCurve3DHandle& profile, const Gk_Domain& domain,
                               const ZILKMorph3D& morph) {
  KernelProfile out;
  if (!profile.IsValid()) return out;
  const bool known = !Gk_Func::equal(domain.length(), 0.0, Gk_Def::FuzzReal);
  const Gk_Domain asked = known ? domain : Gk_Domain(0.0, 1.0, Gk_Def::FuzzKnot);
  Ps_CurveTranslator translator(morph, asked, false);
  profile->traverse(&translator);
  out.curve = translator.GetCurveTag();
  if (out.curve == 0) return out;
  const Gk_Domain& kernel = translator.getDomain();
  if (Gk_Func::equal(kernel.length(), 0.0, Gk_Def::FuzzReal)) {
    // No way to relate the parameters: the profile is of no use.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &out.curve);
    out.curve = 0;
    return out;
  }
  const double ratio = asked.length() / kernel.length();
  out.toProfile = Gk_LinMap(ratio, asked.low() - ratio * kernel.low());
  out.domain = known ? kernel : Gk_Domain();
  return out;
}

}  // namespace

void Ps_SurfaceTranslator::FollowMap(const Gk_BiLinMap& kernelToDefinition) {
  if (!kernelToDefinition.isForward()) sense_ = !sense_;
  map_.compose(kernelToDefinition, true);
}

void Ps_SurfaceTranslator::doCallback(const Gk_SweptSurface3Def& def, bool forward) {
  ApplySenseRule(forward);
  surface_ = 0;
  ZILKPoint3D direction = def.direction();
  const double length = direction.Length() * morph_.scaleFactor();
  if (!(length > 0.0) || !def.SweptCurve().IsValid()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("swept surface without profile or direction", __FILE__, __LINE__);
    return;
  }
  direction.Transform(morph_, true);
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)direction.Normalize();
  // The profile goes with its own map: the surface's u is the profile curve's parameter.
  const KernelProfile profile = TranslateProfile(def.SweptCurve(), Gk_Domain(), morph_);
  if (profile.curve == 0) {
    ReportNotCreated("swept profile");
    return;
  }
  surface_ = Ps_KernelSurfaceMaker::Swept(direction, profile.curve);
  if (surface_ == 0) return;
  // Kernel u runs along the kernel curve, kernel v by length along the unit direction.
  FollowMap(Gk_BiLinMap(Gk_LinMapExt(profile.toProfile.scale(), 0.0, profile.toProfile.shift()),
                        Gk_LinMapExt(0.0, 1.0 / length, 0.0)));
}

void Ps_SurfaceTranslator::doCallback(const Gk_SpunSurface3Def& def, bool forward) {
  ApplySenseRule(forward);
  const ZILKLineDef3D axis = def.axis();
  ZILKPoint3D point = axis.rootPoint();
  ZILKPoint3D direction = axis.direction();
  point.Transform(morph_, false);
  direction.Transform(morph_, true);
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)direction.Normalize();
  const KernelProfile profile = TranslateProfile(def.spinCurve(), def.getSpinCurveDomain(), morph_);
  const int c0 = profile.curve;
  if (c0 == 0) return;
  int c = c0;
  if (!Gk_Func::equal(profile.domain.length(), 0.0, Gk_Def::FuzzReal)) {
    int trimmed = 0;
    if (ZILKMILCreateTrimCurve(c0, profile.domain.low(), profile.domain.high(), &trimmed) ==
            zilkmil::kResultOk &&
        trimmed != 0)
      c = trimmed;
  }
  bool turned = false;
  const int made = Ps_KernelSurfaceMaker::Spun(point, direction, c, turned);
  // The profile curves are ours; the kernel keeps what its surface needs.
  const Ps_ScopedEntityList profiles(c0, c);
  if (made == 0) return;
  surface_ = made;
  const double a = profile.toProfile.scale();
  const double b = profile.toProfile.shift();
  // The kernel's spun surface turns by u and runs along its profile by v; spun about the
  // reversed axis its angle u runs against the definition's: v = 2 pi - u.
  FollowMap(Gk_BiLinMap(Gk_LinMapExt(0.0, a, b), turned
                                                     ? Gk_LinMapExt(-1.0, 0.0, 2.0 * Gk_Def::ZILKPI)
                                                     : Gk_LinMapExt(1.0, 0.0, 0.0)));
}

void Ps_SurfaceTranslator::doCallback(const Gk_OffsetSurface3Def& def, bool forward) {
  ApplySenseRule(forward);
  surface_ = 0;
  const Gk_Surface3Handle& reference = def.ReferenceSurface();
  if (!reference.IsValid()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("offset surface without base", __FILE__, __LINE__);
    return;
  }
  double distance = def.distance() * morph_.scaleFactor();
  // The base goes with its map and sense: the offset runs along the normal and in the
  // parameters of the base as the definition sees it.
  Ps_SurfaceTranslator baseTranslator(morph_);
  reference->traverse(&baseTranslator);
  int base = baseTranslator.GetSurface();
  if (base == 0) {
    ReportNotCreated("offset base");
    return;
  }
  const bool baseWithKernel = baseTranslator.getSense();
  // The kernel offsets along its own normal of the base.
  if (!baseWithKernel) distance = -distance;
  const int made = Ps_KernelSurfaceMaker::Offset(base, distance);
  if (made != 0) {
    surface_ = made;
    // The kernel offset has the kernel base's normal. The definition's own normal is that of its
    // parameters (those of the base as it sees it): the base's own normal, turned when the base's
    // map turns the parameter plane over. The base's sense only chose the side to offset to.
    const bool kernelWithBase = baseWithKernel == reference->getSense();
    if (kernelWithBase != reference->getMap().isForward()) sense_ = !sense_;
    map_.compose(baseTranslator.getMap(), true);
    return;
  }
  // The kernel holds no offset of this base at this distance. The base itself lies the whole
  // distance away, so it is not used: the offset is approximated by a B-spline surface instead.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &base);
  Gk_Span span = def.span();
  if (!span.isFinite()) span = span_;
  surface_ =
      Ps_KernelSurfaceMaker::ApproximateOffset(def, span, kOffsetApproximationTolerance, morph_);
  if (surface_ == 0) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("offset surface not made", __FILE__, __LINE__);
    ReportNotCreated("offset surface");
    return;
  }
  // The net runs in the definition's parameters and so has the definition's own normal.
}
