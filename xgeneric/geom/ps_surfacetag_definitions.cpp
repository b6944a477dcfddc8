// Surface tag: the exact toolkit definition of a kernel surface of each kind.
#include <cmath>
#include <new>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfacetagnet.h"
#include "geom/ps_surfacetagoptions.h"
#include "geom/ps_surfacetagprofile.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "util/ps_optiondoc.h"
#include "util/ps_pt3.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// The axes of a kernel frame as the definitions use them: the reference direction made
// perpendicular to the main axis, x' = d - (d.n) n, and y' = n x x'.
struct Axes {
  ZILKPoint3D origin;
  ZILKPoint3D n;
  ZILKPoint3D x;
  ZILKPoint3D y;
};

Axes AxesOf(const ZILKMILDualAxisDef& basis) {
  Axes a;
  a.origin = Ps_Pt3(basis.location);
  a.n = Ps_Pt3(basis.axis);
  const ZILKPoint3D d = Ps_Pt3(basis.ref_direction);
  a.x = d - a.n * (d * a.n);
  a.y = a.n.VectorProduct(a.x);
  return a;
}

// The same axes of unit length, for the definitions whose axis vectors carry the radii: a
// reference direction that is not of unit length then cannot turn a sphere into an ellipsoid, or
// a circular section into an elliptic one.
Axes UnitAxesOf(const ZILKMILDualAxisDef& basis) {
  Axes a;
  a.origin = Ps_Pt3(basis.location);
  a.n = Ps_Pt3(basis.axis);
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)a.n.Normalize();
  const ZILKPoint3D d = Ps_Pt3(basis.ref_direction);
  a.x = d - a.n * (d * a.n);
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)a.x.Normalize();
  a.y = a.n.VectorProduct(a.x);
  return a;
}

// Owner of a B-spline surface record the kernel filled: gives its arrays back on every path.
class BSplineSurfaceRecord {
 public:
  BSplineSurfaceRecord() = default;
  BSplineSurfaceRecord(const BSplineSurfaceRecord&) = delete;
  BSplineSurfaceRecord& operator=(const BSplineSurfaceRecord&) = delete;
  ~BSplineSurfaceRecord() {
    if (filled_) PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, def_);
  }
  ZILKMILBSplSrfDef* out() { return &def_; }
  void SetFilled() { filled_ = true; }
  const ZILKMILBSplSrfDef& def() const { return def_; }

 private:
  ZILKMILBSplSrfDef def_;
  bool filled_ = false;
};

// A new adapter over a kernel surface that a definition refers to (an empty handle when it
// cannot be made).
Gk_BaseSurface3Handle NewSurfaceAdapter(int surface) {
  if (surface == 0) return Gk_BaseSurface3Handle();
  return Gk_BaseSurface3Handle(
      new (std::nothrow) Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface), Gk_Span()));
}

bool Held(const ZILKCurve3DHandle* h) {
  return h != nullptr && h->IsValid();
}
bool Held(const Gk_Surface3Handle* h) {
  return h != nullptr && h->IsValid();
}

}  // namespace

Gk_Plane3Def Ps_SurfaceTag::GetPlane() const {
  if (GetType() != kPlane) return Gk_Plane3Def();
  ZILKMILPlaneDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetPlane, GetTag(), &def);
  const Axes a = AxesOf(def.basis);
  return Gk_Plane3Def(a.origin, a.x, a.y);
}

Gk_Ellipsoid3Def Ps_SurfaceTag::GetSphere() const {
  if (GetType() != kSphere) return Gk_Ellipsoid3Def();
  ZILKMILSphereDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetSphere, GetTag(), &def);
  const Axes a = UnitAxesOf(def.basis);
  const double r = def.radius;
  return Gk_Ellipsoid3Def(a.origin, a.x * r, a.y * r, a.n * r);
}

Gk_Cone3Def Ps_SurfaceTag::GetCylinder() const {
  if (GetType() != kCylinder) return Gk_Cone3Def();
  ZILKMILCylinderDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCylinder, GetTag(), &def);
  const Axes a = UnitAxesOf(def.basis);
  const double r = def.radius;
  return Gk_Cone3Def(ZILKEllipseDef3D(a.origin, a.x * r, a.y * r), 1.0, 0.0, 1.0);
}

Gk_Cone3Def Ps_SurfaceTag::GetCone() const {
  if (GetType() != kCone) return Gk_Cone3Def();
  ZILKMILConeDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCone, GetTag(), &def);
  const Axes a = UnitAxesOf(def.basis);
  const double c = std::cos(def.half_angle);
  const double s = std::sin(def.half_angle);
  ZILKPoint3D centre = a.origin;
  double radius = def.radius;
  // A cone through its apex has no base circle there: the base is taken one unit of slant away.
  if (Gk_Func::equal(def.radius, 0.0, Gk_Def::FuzzReal)) {
    centre = a.origin + a.n * c;
    radius = s;
  }
  // The minor axis points against y', so that the base ellipse's normal is against the axis.
  return Gk_Cone3Def(ZILKEllipseDef3D(centre, a.x * radius, a.y * -radius), c, s, 1.0);
}

Gk_Torus3Def Ps_SurfaceTag::GetTorus() const {
  if (GetType() != kTorus) return Gk_Torus3Def();
  ZILKMILTorusDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetTorus, GetTag(), &def);
  const Axes a = UnitAxesOf(def.basis);
  const double major = def.major_radius;
  return Gk_Torus3Def(a.origin, a.n, a.x * std::fabs(major), def.minor_radius, major >= 0.0);
}

ZILKBSplineNetDef3D Ps_SurfaceTag::GetSpline() const {
  if (GetType() != kBSpline) return ZILKBSplineNetDef3D();
  return ReadBSplineSurface(GetTag());
}

ZILKBSplineNetDef3D Ps_SurfaceTag::ReadBSplineSurface(int surface) {
  BSplineSurfaceRecord record;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineSurface, surface, record.out()) != zilkmil::kResultOk)
    return ZILKBSplineNetDef3D();
  record.SetFilled();
  ZILKBSplineNetDef3D net;
  if (!Ps_NetFromKernelRecord(record.def(), net)) {
    // A record that cannot be read as a net (a vertex dimension other than 3 or 4, counts that
    // do not fit its arrays) is reported and gives the empty net.
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return ZILKBSplineNetDef3D();
  }
  return net;
}

Gk_SpunSurface3Def Ps_SurfaceTag::GetSpun(const ZILKCurve3DHandle* profile) const {
  if (GetType() != kSpun) return Gk_SpunSurface3Def();
  ZILKMILSpunSurfaceDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetSpunSurface, GetTag(), &def);
  int chosen = def.profile;
  int profileClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, def.profile, &profileClass);
  if (Ps_SurfaceOptionOn(Ps_OptionDoc::SubsetSpinCurve) &&
      (profileClass == zilkmil::kClassCircle || profileClass == zilkmil::kClassEllipse)) {
    // The kernel's spun surface runs along its profile by v (and turns by u).
    ZILKMILSpan span;
    PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, GetTag(), &span);
    ZILKMILDomain range;
    range.low = span.v_low;
    range.high = span.v_high;
    int bspline = 0;
    ZILKMILLogical exact = 1;
    if (ZILKMILGetBSplineOfCurve(def.profile, range, 0, 0, 1e-6, &bspline, &exact) ==
            zilkmil::kResultOk &&
        bspline != 0) {
      chosen = bspline;
    }
  }
  ZILKMILDomain range;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, chosen, &range);
  const Gk_Domain domain(range.low, range.high, Gk_Def::FuzzKnot);
  const ZILKPoint3D point = Ps_Pt3(def.axis_point);
  const ZILKPoint3D axis = Ps_Pt3(def.axis_direction);
  if (Held(profile)) return Gk_SpunSurface3Def(*profile, point, axis, domain);
  const ZILKBaseCurve3DHandle curve = Ps_NewProfileCurve(chosen);
  if (!curve.IsValid()) return Gk_SpunSurface3Def();
  return Gk_SpunSurface3Def(curve, point, axis, domain);
}

Gk_OffsetSurface3Def Ps_SurfaceTag::GetOffset(const Gk_Surface3Handle* base) const {
  if (GetType() != kOffset) return Gk_OffsetSurface3Def();
  ZILKMILOffsetSurfaceDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetOffsetSurface, GetTag(), &def);
  if (Held(base)) return Gk_OffsetSurface3Def(*base, def.distance);
  const Gk_BaseSurface3Handle adapter = NewSurfaceAdapter(def.base_surface);
  if (!adapter.IsValid()) return Gk_OffsetSurface3Def();
  return Gk_OffsetSurface3Def(adapter, def.distance);
}

Gk_SweptSurface3Def Ps_SurfaceTag::GetSwept(const ZILKCurve3DHandle* profile) const {
  if (GetType() != kSwept) return Gk_SweptSurface3Def();
  ZILKMILSweptSurfaceDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetSweptSurface, GetTag(), &def);
  const ZILKPoint3D direction = Ps_Pt3(def.direction);
  if (Held(profile)) return Gk_SweptSurface3Def(*profile, direction);
  const ZILKBaseCurve3DHandle curve = Ps_NewProfileCurve(def.profile);
  if (!curve.IsValid()) return Gk_SweptSurface3Def();
  return Gk_SweptSurface3Def(curve, direction);
}

ZILKConstRadiusRBBlendDef Ps_SurfaceTag::GetConstRadiusBlend(const Gk_Surface3Handle* first,
                                                             const Gk_Surface3Handle* second,
                                                             const ZILKCurve3DHandle* spine) const {
  if (GetType() != kBlend) return ZILKConstRadiusRBBlendDef();
  ZILKMILBlendSurfDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetBlendSurface, GetTag(), &def);
  const Gk_Surface3Handle support1 =
      Held(first) ? *first : Gk_Surface3::Create(NewSurfaceAdapter(def.support_1));
  const Gk_Surface3Handle support2 =
      Held(second) ? *second : Gk_Surface3::Create(NewSurfaceAdapter(def.support_2));
  ZILKCurve3DHandle spineCurve;
  if (Held(spine))
    spineCurve = *spine;
  else
    spineCurve = ZILKCurve3D::Create(Ps_NewProfileCurve(def.spine));
  // The kernel's record gives the ball's radius at each support and the spine's range; the
  // definition takes its own copy of the radii (never the address of this local record), and
  // its cross-section runs over its default range.
  const double radii[2] = {def.radius_1, def.radius_2};
  return ZILKConstRadiusRBBlendDef(support1, support2, spineCurve, radii, 0.0, 1.0, 2);
}
