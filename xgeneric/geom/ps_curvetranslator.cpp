// Curve translation of lines, circles and ellipses, and the result's adapter.
#include "geom/ps_curvetranslator.h"

#include <cmath>
#include <new>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basecurve.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"
#include "util/ps_pt3.h"
#include "zilkmil/zilkmil_geometry.h"

Ps_CurveTranslator::Ps_CurveTranslator(const ZILKMorph3D& morph, Gk_Domain domain,
                                       bool knotRemovalMode)
    : ZILKCurveCallback3D(domain, Gk_Def::FuzzPos, morph), knotRemovalMode_(knotRemovalMode) {}

ZILKBaseCurve3DHandle Ps_CurveTranslator::GetResultCurve() const {
  return ZILKBaseCurve3DHandle(new (std::nothrow) Ps_BaseCurve(
      Ps_TagPointer<Ps_CurveTag>(curve_), Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot)));
}

bool Ps_CurveTranslator::InvertMap() {
  return map_.invert();
}

// The toolkit sets the map before the callback: it takes the definition's parameter s to the
// traversed curve's parameter t. The kernel curve is made in t (up to the arc length of a line),
// so the definition is read through the inverse, s = (t - shift) / scale.
void Ps_CurveTranslator::doCallback(const ZILKLineDef3D& def) {
  curve_ = 0;
  if (!InvertMap()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return;
  }
  const double a = map_.scale();
  const double b = map_.shift();
  ZILKPoint3D root = def.rootPoint();
  ZILKPoint3D direction = def.direction();
  root.Transform(morph_, false);
  direction.Transform(morph_, true);
  const double length = direction.Length();
  root = root + direction * b;
  direction = direction * a;
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)direction.Normalize();
  ZILKMILLineDef line;
  line.location = static_cast<ZILKMILVector>(Ps_Pt3(root));
  line.direction = static_cast<ZILKMILVector>(Ps_Pt3(direction));
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateLine, &line, &curve_);
  // The kernel line runs by arc length: u = |a| L t.
  domain_.apply(Gk_LinMap(std::abs(a) * length, 0.0));
}

void Ps_CurveTranslator::doCallback(const ZILKEllipseDef3D& def) {
  curve_ = 0;
  if (!InvertMap()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return;
  }
  // A reversing map runs the ellipse the other way: the minor axis flips, and the kernel angle
  // is then -s, which grows with t as (t - shift) / |scale| does in both cases.
  const bool reversed = map_.scale() < 0.0;
  const Gk_LinMap toAngle(std::abs(map_.scale()), reversed ? -map_.shift() : map_.shift());
  ZILKPoint3D centre = def.center();
  ZILKPoint3D major = def.majorAxis();
  ZILKPoint3D minor = def.minorAxis();
  centre.Transform(morph_, false);
  major.Transform(morph_, true);
  minor.Transform(morph_, true);
  if (reversed) minor = -minor;
  Gk_LinMap angle = toAngle;
  if (minor.Length() > major.Length() && !Gk_Func::equal(minor.Length(), major.Length())) {
    // The kernel's reference direction is the major axis: a quarter turn on, the longer axis
    // leads and the shorter one follows reversed (the same points, the angle less pi / 2).
    const ZILKPoint3D lead = minor;
    minor = -major;
    major = lead;
    angle.setShift(angle.shift() - 0.5 * M_PI);
  }
  ZILKPoint3D normal = major.VectorProduct(minor);
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)normal.Normalize();
  ZILKPoint3D reference = major;
  const double r1 = major.Length();
  const double r2 = minor.Length();
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)reference.Normalize();
  ZILKMILDualAxisDef basis;
  basis.location = static_cast<ZILKMILVector>(Ps_Pt3(centre));
  basis.axis = static_cast<ZILKMILVector>(Ps_Pt3(normal));
  basis.ref_direction = static_cast<ZILKMILVector>(Ps_Pt3(reference));
  if (Gk_Func::equal(r1, r2, Gk_Def::FuzzReal)) {
    ZILKMILCircleDef circle;
    circle.basis = basis;
    circle.radius = r1;
    PS_KERNEL_CALL_DROPPED(ZILKMILCreateCircle, &circle, &curve_);
  } else {
    ZILKMILEllipseDef ellipse;
    ellipse.basis = basis;
    ellipse.major_radius = r1;
    ellipse.minor_radius = r2;
    PS_KERNEL_CALL_DROPPED(ZILKMILCreateEllipse, &ellipse, &curve_);
  }
  if (curve_ == 0) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  }
  domain_.apply(angle);
}
