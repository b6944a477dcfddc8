// Analytic surfaces into kernel surfaces: plane, sphere, cylinder, cone and torus.
#include "geom/ps_surfacetranslator.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_kernelsurfacemaker.h"
#include "gk/gk_cone3def.h"
#include "gk/gk_def.h"
#include "gk/gk_ellipsoid3def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_plane3def.h"
#include "gk/gk_torus3def.h"
#include "zilkbase/zilk_stream_formatter.h"
#include "zilkmil/zilkmil_geometry.h"

Ps_SurfaceTranslator::Ps_SurfaceTranslator(const ZILKMorph3D& morph)
    : Gk_SurfaceCallback3(Gk_Span(), Gk_Def::FuzzPos, morph) {}

Gk_BaseSurface3Handle Ps_SurfaceTranslator::GetBaseSurface() const {
  if (surface_ == 0) return Gk_BaseSurface3Handle();
  return Gk_BaseSurface3Handle(
      new (std::nothrow) Ps_BaseSurface(Ps_TagPointer<Ps_SurfaceTag>(surface_), Gk_Span()));
}

void Ps_SurfaceTranslator::ApplySenseRule(bool forward) {
  if (forward != map_.isForward()) sense_ = !sense_;
}

void Ps_SurfaceTranslator::FollowMirror(const Gk_BiLinMap& kernelToDefinition) {
  sense_ = !sense_;
  map_.compose(kernelToDefinition, true);
}

void Ps_SurfaceTranslator::FollowMirroredTurn(double vScale) {
  FollowMirror(Gk_BiLinMap(Gk_LinMapExt(-1.0, 0.0, 2.0 * Gk_Def::ZILKPI),
                           Gk_LinMapExt(0.0, 1.0 / vScale, 0.0)));
}

void Ps_SurfaceTranslator::doCallback(const Gk_Plane3Def& def, bool forward) {
  ApplySenseRule(forward);
  const double s = morph_.scaleFactor();
  const double lu = def.uAxis().Length() * s;
  const double lv = def.vAxis().Length() * s;
  surface_ = 0;
  if (!(lu > 0.0) || !(lv > 0.0)) {
    // A plane with an axis of no length has no parameters to map.
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("plane with an axis of no length", __FILE__, __LINE__);
    return;
  }
  // The kernel plane runs at unit speed along its axes: its parameters are the definition's
  // times the axis lengths, so they reach the definition's through 1 / length, before the map
  // that took the definition's parameters to the traversed surface's.
  const Gk_BiLinMap unitSpeed(Gk_LinMapExt(Gk_LinMap(1.0 / lu, 0.0), true),
                              Gk_LinMapExt(Gk_LinMap(1.0 / lv, 0.0), false));
  map_.compose(unitSpeed, true);
  surface_ = Ps_KernelSurfaceMaker::Plane(def.origin(), def.normal(), def.uAxis(), morph_);
}

void Ps_SurfaceTranslator::doCallback(const Gk_Ellipsoid3Def& def, bool forward) {
  ApplySenseRule(forward);
  surface_ = 0;
  const double radius = def.a1().Length();
  if (!def.isSphere(Gk_Def::FuzzPos * std::max(1.0, radius))) {
    // The kernel has spheres only: an ellipsoid made as the sphere of its first axis would be
    // another surface.
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("ellipsoid with unequal axes", __FILE__, __LINE__);
    Ps_System::GetStream() << "Surface not created: ellipsoid with unequal axes" << ZILKLineEnd();
    return;
  }
  // A left-handed set of axes turns the other way round a3 than the kernel sphere does.
  if (def.a1().VectorProduct(def.a2()).ScalarProduct(def.a3()) < 0.0) FollowMirroredTurn(1.0);
  surface_ = Ps_KernelSurfaceMaker::Sphere(def.centre(), def.a3(), def.a1(),
                                           radius * morph_.scaleFactor(), morph_);
}

void Ps_SurfaceTranslator::doCallback(const Gk_Cone3Def& def, bool forward) {
  ApplySenseRule(forward);
  const ZILKEllipseDef3D& base = def.base();
  const double c = def.cosine();
  const double t = def.sine();
  Gk_ErrMgr::checkAbort();
  if (!Gk_Func::equal(base.majorAxis().Length(), base.minorAxis().Length(), Gk_Def::FuzzPos))
    Gk_ErrMgr::doAssert("cone over a base that is not a circle", __FILE__, __LINE__);
  Gk_ErrMgr::checkAbort();
  if (Gk_Func::equal(std::fabs(t), 1.0, Gk_Def::FuzzReal))
    Gk_ErrMgr::doAssert("flat cone", __FILE__, __LINE__);
  Gk_ErrMgr::checkAbort();
  if (!(t >= 0.0 && c >= 0.0))
    Gk_ErrMgr::doAssert("cone angle outside the first quadrant", __FILE__, __LINE__);

  const double radius = base.majorAxis().Length() * morph_.scaleFactor();
  // The kernel surface runs round its axis -N from the major axis towards -minor, against the
  // definition's u, and along the slant in length units: its normal is the definition's turned
  // round, and its parameters reach the definition's through u -> 2 pi - u, v -> v / (k s).
  FollowMirroredTurn(morph_.scaleFactor() * def.slantScale());
  if (Gk_Func::equal(t, 0.0, Gk_Def::FuzzReal))
    surface_ = Ps_KernelSurfaceMaker::Cylinder(base.center(), -base.normal(), base.majorAxis(),
                                               radius, morph_);
  else
    surface_ = Ps_KernelSurfaceMaker::Cone(base.center(), -base.normal(), base.majorAxis(), radius,
                                           Gk_Func::atan2(t, c), morph_);
}

void Ps_SurfaceTranslator::doCallback(const Gk_Torus3Def& def, bool forward) {
  ApplySenseRule(forward);
  const ZILKEllipseDef3D& base = def.base();
  const double s = morph_.scaleFactor();
  const double minor = def.minorRadius() * s;
  double major = base.majorAxis().Length() * s;
  ZILKPoint3D reference = base.majorAxis();
  if (def.type() == 1) {
    if (major > minor) {
      // The kernel holds no torus of negative major radius. Where the tube does not cross the
      // axis, the definition is the kernel torus of major radius |R| with its tube run the other
      // way round (kernel v = pi - v of the definition): same points, normal turned round.
      FollowMirror(
          Gk_BiLinMap(Gk_LinMapExt(1.0, 0.0, 0.0), Gk_LinMapExt(0.0, -1.0, Gk_Def::ZILKPI)));
    } else {
      major = -major;
      reference = -reference;
    }
  }
  surface_ =
      Ps_KernelSurfaceMaker::Torus(base.center(), base.normal(), reference, major, minor, morph_);
}
