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
  curve_ = CreateLine(def.rootPoint(), def.direction(), morph_, map_, domain_);
}

int Ps_CurveTranslator::CreateLine(ZILKPoint3D root, ZILKPoint3D direction,
                                   const ZILKMorph3D& morph, const Gk_LinMap& map,
                                   Gk_Domain& domain) {
  const double a = map.scale();
  const double b = map.shift();
  root.Transform(morph, false);
  direction.Transform(morph, true);
  const double length = direction.Length();
  root = root + direction * b;
  direction = direction * a;
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)direction.Normalize();
  ZILKMILLineDef line;
  line.location = static_cast<ZILKMILVector>(Ps_Pt3(root));
  line.direction = static_cast<ZILKMILVector>(Ps_Pt3(direction));
  int curve = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &line, &curve) != zilkmil::kResultOk) curve = 0;
  // The kernel line runs by arc length: u = |a| L t.
  domain.apply(Gk_LinMap(std::abs(a) * length, 0.0));
  return curve;
}

void Ps_CurveTranslator::doCallback(const ZILKEllipseDef3D& def) {
  curve_ = 0;
  if (!InvertMap()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return;
  }
  curve_ = CreateConic(def.center(), def.majorAxis(), def.minorAxis(), morph_, map_, domain_);
}

int Ps_CurveTranslator::CreateConic(ZILKPoint3D centre, ZILKPoint3D major, ZILKPoint3D minor,
                                    const ZILKMorph3D& morph, const Gk_LinMap& map,
                                    Gk_Domain& domain) {
  // A reversing map runs the ellipse the other way: the minor axis flips, and the kernel angle
  // is then -s, which grows with t as (t - shift) / |scale| does in both cases.
  const bool reversed = map.scale() < 0.0;
  const Gk_LinMap toAngle(std::abs(map.scale()), reversed ? -map.shift() : map.shift());
  centre.Transform(morph, false);
  major.Transform(morph, true);
  minor.Transform(morph, true);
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
  int curve = 0;
  ZILKMILResult made = zilkmil::kResultOk;
  if (Gk_Func::equal(r1, r2, Gk_Def::FuzzReal)) {
    ZILKMILCircleDef circle;
    circle.basis = basis;
    circle.radius = r1;
    made = PS_KERNEL_CALL(ZILKMILCreateCircle, &circle, &curve);
  } else {
    ZILKMILEllipseDef ellipse;
    ellipse.basis = basis;
    ellipse.major_radius = r1;
    ellipse.minor_radius = r2;
    made = PS_KERNEL_CALL(ZILKMILCreateEllipse, &ellipse, &curve);
  }
  if (made != zilkmil::kResultOk) curve = 0;
  domain.apply(angle);
  return curve;
}
