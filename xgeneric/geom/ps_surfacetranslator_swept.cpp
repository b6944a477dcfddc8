// Surfaces built on other geometry into kernel surfaces: swept and spun profiles and offsets.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_curvetranslator.h"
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

// An offset this close to zero is its base surface.
constexpr double kNoOffset = 1.0e-8;
// An offset the kernel cannot hold is approximated within this distance (toolkit units).
constexpr double kOffsetApproximationTolerance = 1.0e-5;

ZILKMILVector ToKernel(const ZILKPoint3D& p) {
  return static_cast<ZILKMILVector>(Ps_Pt3(p));
}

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
  ZILKMILSweptSurfaceDef swept;
  swept.direction = ToKernel(direction);
  swept.profile = profile.curve;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateSweptSurface, &swept, &surface_);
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
  ZILKMILSpunSurfaceDef spun;
  spun.axis_point = ToKernel(point);
  spun.axis_direction = ToKernel(direction);
  spun.profile = c;
  int made = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateSpunSurface, &spun, &made);
  // The profile curves are ours; the kernel keeps what its surface needs.
  const Ps_ScopedEntityList profiles(c0, c);
  const double a = profile.toProfile.scale();
  const double b = profile.toProfile.shift();
  if (made != 0) {
    surface_ = made;
    // The kernel's spun surface turns by u and runs along its profile by v.
    FollowMap(Gk_BiLinMap(Gk_LinMapExt(0.0, a, b), Gk_LinMapExt(1.0, 0.0, 0.0)));
    return;
  }
  // The kernel refused the surface: spin the part of the profile between its first two
  // crossings with the axis.
  ZILKMILLineDef lineDef;
  lineDef.location = spun.axis_point;
  lineDef.direction = spun.axis_direction;
  int line = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &lineDef, &line) != zilkmil::kResultOk || line == 0) {
    ReportNotCreated("spun surface");
    return;
  }
  const Ps_ScopedEntityList lines(line, line);
  ZILKMILDomain lineDomain{}, curveDomain{};
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, line, &lineDomain);
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, c, &curveDomain);
  const ZILKMILCurveIntersectCurveOpt options;
  int n = 0;
  ZILKMILVector* points = nullptr;
  double* onLine = nullptr;
  double* onCurve = nullptr;
  int* kinds = nullptr;
  const ZILKMILResult crossed = ZILKMILCurveIntersectCurve(
      line, lineDomain, c, curveDomain, &options, &n, &points, &onLine, &onCurve, &kinds);
  double p0 = 0.0, p1 = 0.0;
  const bool twoCrossings = crossed == zilkmil::kResultOk && n >= 2 && onCurve != nullptr;
  if (twoCrossings) {
    p0 = onCurve[0];
    p1 = onCurve[1];
  }
  if (points != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points);
  if (onLine != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, onLine);
  if (onCurve != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, onCurve);
  if (kinds != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, kinds);
  if (!twoCrossings) {
    // Fewer than two crossings leave no piece between them to spin.
    ReportNotCreated("spun surface");
    return;
  }
  ZILKMILCurveSpinOpt spin;
  spin.have_interval = 0;
  spin.make_periodic = 1;
  spin.low = p0 - p1 >= Gk_Def::FuzzReal ? p1 : p0;
  spin.high = p0 - p1 >= Gk_Def::FuzzReal ? p0 : p1;
  ZILKMILSingleAxisDef reversed;
  reversed.location = spun.axis_point;
  reversed.axis = ToKernel(-direction);
  if (PS_KERNEL_CALL(ZILKMILSpinCurveWithOptions, c, reversed, &spin, &made) != zilkmil::kResultOk)
    made = 0;
  if (made == 0) {
    ReportNotCreated("spun surface");
    return;
  }
  surface_ = made;
  // About the reversed axis the kernel angle u runs against the definition's: v = 2 pi - u.
  FollowMap(Gk_BiLinMap(Gk_LinMapExt(0.0, a, b), Gk_LinMapExt(-1.0, 0.0, 2.0 * Gk_Def::ZILKPI)));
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
  ZILKMILOffsetSurfaceDef offset;
  offset.distance = distance;
  offset.base_surface = base;
  int made = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateOffsetSurface, &offset, &made);
  if (made == 0 && std::fabs(distance) <= kNoOffset) made = base;
  int baseClass = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, base, &baseClass);
  // Only a B-spline base can have G1 breaks to smooth.
  if (made == 0 && baseClass == zilkmil::kClassBSplineSurface && HasG1Discontinuity(base)) {
    // A base with G1 breaks is made smooth, then offset again.
    ZILKMILSpan span{};
    PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, base, &span);
    const Gk_Span baseSpan(Gk_Domain(span.u_low, span.u_high, Gk_Def::FuzzKnot),
                           Gk_Domain(span.v_low, span.v_high, Gk_Def::FuzzKnot));
    ZILKBSplineNetDef3D net;
    {
      const Ps_BaseSurface adapter(Ps_TagPointer<Ps_SurfaceTag>(base), baseSpan);
      net = adapter.bspline(baseSpan);
    }
    Gk_BSplNetDiscUtil(net, Gk_Def::FuzzPos).makeG1();
    const int smooth = Ps_SurfaceTranslator::CreateSplineSurface(net, ZILKMorph3D());
    if (smooth != 0) {
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &base);
      base = smooth;
      offset.base_surface = base;
      PS_KERNEL_CALL_DROPPED(ZILKMILCreateOffsetSurface, &offset, &made);
    }
  }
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
  ZILPResult fitted = zilk_result::kFailure;
  ZILKBSplineNetDef3D net;
  if (span.isFinite() && !span.isDegenerate()) {
    const Gk_OffsetSurface3 approximated(def);
    net = approximated.bspline(span, kOffsetApproximationTolerance, &fitted);
  }
  if (fitted.IsFailure() || net.isEmpty()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("offset surface not made", __FILE__, __LINE__);
    ReportNotCreated("offset surface");
    return;
  }
  surface_ = Ps_SurfaceTranslator::CreateSplineSurface(net, morph_);
  if (surface_ == 0) {
    ReportNotCreated("offset surface");
    return;
  }
  // The net runs in the definition's parameters and so has the definition's own normal.
}
