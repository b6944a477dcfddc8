// The kernel surfaces of each kind: analytic frames, swept and spun profiles, offsets and their
// fallbacks.
#include "geom/ps_kernelsurfacemaker.h"

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_scopedentitylist.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_bsplnetdiscutil.h"
#include "gk/gk_def.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_surfaces3.h"
#include "util/ps_coordinate_sys.h"
#include "util/ps_pt3.h"
#include "zilkbase/zilk_stream_formatter.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// A torus whose major radius is this close to zero is the sphere of its tube.
constexpr double kZeroMajorRadius = 1.0e-8;
// An offset this close to zero is its base surface.
constexpr double kNoOffset = 1.0e-8;

ZILKMILDualAxisDef Frame(const ZILKPoint3D& location, const ZILKPoint3D& axis,
                         const ZILKPoint3D& reference, const ZILKMorph3D& morph) {
  Ps_Coordinate_Sys frame(location, axis, reference);
  frame.Morph(morph);
  return frame;
}

ZILKMILVector ToKernel(const ZILKPoint3D& p) {
  return static_cast<ZILKMILVector>(Ps_Pt3(p));
}

void ReportNotCreated(const char* what) {
  Ps_System::GetStream() << "surface not created: " << what << ZILKLineEnd();
}

// The parameters on the profile of its first two crossings with the axis line, in increasing
// order; false when the kernel finds fewer than two.
bool TwoCrossings(int line, int profile, double& low, double& high) {
  ZILKMILDomain lineDomain{}, curveDomain{};
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, line, &lineDomain);
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, profile, &curveDomain);
  const ZILKMILCurveIntersectCurveOpt options;
  int n = 0;
  ZILKMILVector* points = nullptr;
  double* onLine = nullptr;
  double* onCurve = nullptr;
  int* kinds = nullptr;
  // Unguarded: a profile that misses the axis is an answer here, not a fault.
  const ZILKMILResult crossed = ZILKMILCurveIntersectCurve(
      line, lineDomain, profile, curveDomain, &options, &n, &points, &onLine, &onCurve, &kinds);
  const bool two = crossed == zilkmil::kResultOk && n >= 2 && onCurve != nullptr;
  if (two) {
    const double p0 = onCurve[0], p1 = onCurve[1];
    const bool swap = p0 - p1 >= Gk_Def::FuzzReal;
    low = swap ? p1 : p0;
    high = swap ? p0 : p1;
  }
  if (points != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points);
  if (onLine != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, onLine);
  if (onCurve != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, onCurve);
  if (kinds != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, kinds);
  return two;
}

}  // namespace

int Ps_KernelSurfaceMaker::Plane(const ZILKPoint3D& origin, const ZILKPoint3D& normal,
                                 const ZILKPoint3D& reference, const ZILKMorph3D& morph) {
  const ZILKMILPlaneDef plane{Frame(origin, normal, reference, morph)};
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreatePlane, &plane, &surface);
  return surface;
}

int Ps_KernelSurfaceMaker::Sphere(const ZILKPoint3D& centre, const ZILKPoint3D& axis,
                                  const ZILKPoint3D& reference, double radius,
                                  const ZILKMorph3D& morph) {
  ZILKMILSphereDef sphere;
  sphere.basis = Frame(centre, axis, reference, morph);
  sphere.radius = radius;
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateSphere, &sphere, &surface);
  return surface;
}

int Ps_KernelSurfaceMaker::Cylinder(const ZILKPoint3D& origin, const ZILKPoint3D& axis,
                                    const ZILKPoint3D& reference, double radius,
                                    const ZILKMorph3D& morph) {
  ZILKMILCylinderDef cylinder;
  cylinder.basis = Frame(origin, axis, reference, morph);
  cylinder.radius = radius;
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateCylinder, &cylinder, &surface);
  return surface;
}

int Ps_KernelSurfaceMaker::Cone(const ZILKPoint3D& origin, const ZILKPoint3D& axis,
                                const ZILKPoint3D& reference, double radius, double halfAngle,
                                const ZILKMorph3D& morph) {
  ZILKMILConeDef cone;
  cone.basis = Frame(origin, axis, reference, morph);
  cone.radius = radius;
  cone.half_angle = halfAngle;
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateCone, &cone, &surface);
  return surface;
}

int Ps_KernelSurfaceMaker::Torus(const ZILKPoint3D& centre, const ZILKPoint3D& axis,
                                 const ZILKPoint3D& reference, double majorRadius,
                                 double minorRadius, const ZILKMorph3D& morph) {
  if (-kZeroMajorRadius < majorRadius && majorRadius < kZeroMajorRadius)
    return Sphere(centre, axis, reference, minorRadius, morph);
  ZILKMILTorusDef torus;
  torus.basis = Frame(centre, axis, reference, morph);
  torus.major_radius = majorRadius;
  torus.minor_radius = minorRadius;
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateTorus, &torus, &surface);
  return surface;
}

int Ps_KernelSurfaceMaker::Swept(const ZILKPoint3D& direction, int profile) {
  ZILKMILSweptSurfaceDef swept;
  swept.direction = ToKernel(direction);
  swept.profile = profile;
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateSweptSurface, &swept, &surface);
  return surface;
}

int Ps_KernelSurfaceMaker::Spun(const ZILKPoint3D& point, const ZILKPoint3D& direction, int profile,
                                bool& turned) {
  turned = false;
  ZILKMILSpunSurfaceDef spun;
  spun.axis_point = ToKernel(point);
  spun.axis_direction = ToKernel(direction);
  spun.profile = profile;
  int made = 0;
  // A refused spun surface is no fault here: the spin below takes over.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILCreateSpunSurface, &spun, &made) != zilkmil::kResultOk)
    made = 0;
  if (made != 0) return made;
  // The kernel refused the surface: spin the part of the profile between its first two
  // crossings with the axis.
  ZILKMILLineDef lineDef;
  lineDef.location = spun.axis_point;
  lineDef.direction = spun.axis_direction;
  int line = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &lineDef, &line) != zilkmil::kResultOk || line == 0) {
    ReportNotCreated("spun surface");
    return 0;
  }
  const Ps_ScopedEntityList lines(line, line);
  ZILKMILCurveSpinOpt spin;
  if (!TwoCrossings(line, profile, spin.low, spin.high)) {
    // Fewer than two crossings leave no piece between them to spin.
    ReportNotCreated("spun surface");
    return 0;
  }
  spin.have_interval = 0;
  spin.make_periodic = 1;
  ZILKMILSingleAxisDef reversed;
  reversed.location = spun.axis_point;
  reversed.axis = ToKernel(-direction);
  if (PS_KERNEL_CALL(ZILKMILSpinCurveWithOptions, profile, reversed, &spin, &made) !=
      zilkmil::kResultOk)
    made = 0;
  if (made == 0) {
    ReportNotCreated("spun surface");
    return 0;
  }
  turned = true;
  return made;
}

int Ps_KernelSurfaceMaker::Offset(int& base, double distance) {
  if (base == 0) return 0;
  ZILKMILOffsetSurfaceDef offset;
  offset.distance = distance;
  offset.base_surface = base;
  int made = 0;
  // A refused offset is no fault here: the fallbacks below take over.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILCreateOffsetSurface, &offset, &made) != zilkmil::kResultOk)
    made = 0;
  if (made != 0) return made;
  if (std::fabs(distance) <= kNoOffset) return base;
  int baseClass = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, base, &baseClass);
  // Only a B-spline base can have G1 breaks to smooth.
  if (baseClass != zilkmil::kClassBSplineSurface || !Ps_SurfaceTranslator::HasG1Discontinuity(base))
    return 0;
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
  if (smooth == 0) return 0;
  // The smoothed base takes the old one's place whether or not the kernel offsets it: it is the
  // same surface without its breaks.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &base);
  base = smooth;
  offset.base_surface = base;
  // Refused again, the callers fit a B-spline instead.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILCreateOffsetSurface, &offset, &made) != zilkmil::kResultOk)
    made = 0;
  return made;
}

int Ps_KernelSurfaceMaker::ApproximateOffset(const Gk_OffsetSurface3Def& def, const Gk_Span& span,
                                             double tolerance, const ZILKMorph3D& morph) {
  if (!def.isDefined() || !span.isFinite() || span.isDegenerate()) return 0;
  ZILPResult fitted = zilk_result::kFailure;
  const Gk_OffsetSurface3 approximated(def);
  const ZILKBSplineNetDef3D net = approximated.bspline(span, tolerance, &fitted);
  if (fitted.IsFailure() || net.isEmpty()) return 0;
  return Ps_SurfaceTranslator::CreateSplineSurface(net, morph);
}
