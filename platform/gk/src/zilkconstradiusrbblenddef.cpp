// ZILKConstRadiusRBBlendDef: evaluation and transformation of a rolling-ball blend.
#include "gk/zilkconstradiusrbblenddef.h"

#include <algorithm>
#include <cmath>

#include "detail/gk_derfill.h"
#include "detail/gk_numder.h"

// Describes a blend surface swept by a ball whose centre runs along the spine. For each u,
// position takes the spine point, finds the directions from it to both surfaces and turns v into
// an arc between them. eval wraps this with a defined-ness check and the derivative table. Copy
// and apply keep the surfaces and spine separate from other holders of the same handles. Equal
// cross limits are replaced by 0 and 1, since position divides by their difference.
ZILKConstRadiusRBBlendDef::ZILKConstRadiusRBBlendDef(const Gk_Surface3Handle& first,
                                                     const Gk_Surface3Handle& second,
                                                     const ZILKCurve3DHandle& spine,
                                                     const double* radii, double crossLow,
                                                     double crossHigh, int type)
    : first_(first), second_(second), spine_(spine), type_(type) {
  if (radii != nullptr) {
    radii_[0] = radii[0];
    radii_[1] = radii[1];
  }
  if (crossLow == crossHigh) {
    low_ = 0.0;
    high_ = 1.0;
  } else {
    low_ = crossLow;
    high_ = crossHigh;
  }
}

ZILKConstRadiusRBBlendDef::ZILKConstRadiusRBBlendDef(const Gk_BaseSurface3Handle& first,
                                                     const Gk_BaseSurface3Handle& second,
                                                     const ZILKCurve3DHandle& spine,
                                                     const double* radii, double crossLow,
                                                     double crossHigh, int type)
    : ZILKConstRadiusRBBlendDef(Gk_Surface3::Create(first), Gk_Surface3::Create(second), spine,
                                radii, crossLow, crossHigh, type) {}

bool ZILKConstRadiusRBBlendDef::isDefined() const {
  // Only the first radius is tested because position uses no other, and takes its absolute value.
  return first_.IsValid() && second_.IsValid() && spine_.IsValid() && radii_[0] != 0.0;
}

Gk_Span ZILKConstRadiusRBBlendDef::span() const {
  const Gk_Domain u = spine_.IsValid() ? spine_->getDomain() : Gk_Domain();
  return Gk_Span(u, Gk_Domain(low_, high_, Gk_Def::FuzzReal, Gk_Domain::kBothEnds));
}

ZILKPoint3D ZILKConstRadiusRBBlendDef::position(double u, double v) const {
  const ZILKPoint3D c = spine_->eval(u);
  // Inverting the centre on a surface and evaluating there gives the contact point; minus c, it is
  // the direction of contact.
  ZILKPoint3D d1 = first_->eval(first_->invert(c)) - c;
  ZILKPoint3D d2 = second_->eval(second_->invert(c)) - c;
  const double r = std::fabs(radii_[0]);
  // A centre lying on either surface gives no direction to normalise.
  if (d1.Length() == 0.0 || d2.Length() == 0.0) return c;
  d1 = gk_detail::Unit(d1);
  d2 = gk_detail::Unit(d2);
  // Rounding can push the product of two unit vectors just past 1, where acos returns NaN.
  const double theta = std::acos(std::clamp(d1 * d2, -1.0, 1.0));
  const double t = (v - low_) / (high_ - low_);
  // Nearly equal directions would make the division by s below blow up.
  if (theta < 1e-12) return c + d1 * r;
  const double s = std::sin(theta);
  // These sine weights keep the distance from c at r: for directions 90 degrees apart and t = 0.5
  // both weights are 0.7071, and the sum has length 1.
  return c + (d1 * std::sin((1.0 - t) * theta) + d2 * std::sin(t * theta)) * (r / s);
}

ZILKPoint3D ZILKConstRadiusRBBlendDef::eval(const ZILKPoint2D& uv,
                                            ZILKMatrixOfZILKPoint3D* ders) const {
  if (!isDefined()) {
    gk_detail::Fill(ders, [](int, int) { return ZILKPoint3D(); });
    return ZILKPoint3D();
  }
  auto exact = [this](double u, double v, int i, int j, ZILKPoint3D& out) {
    // Only the position is known in closed form, so any derivative entry is declined and left to
    // gk_detail::Entry.
    if (i + j > 0) return false;
    out = position(u, v);
    return true;
  };
  const ZILKPoint3D p = position(uv.x(), uv.y());
  gk_detail::Fill(
      ders, [&](int i, int j) { return gk_detail::Entry(exact, uv.x(), uv.y(), i, j, 1e-4); });
  return p;
}

// Copying comes first: the morph changes base geometry in place and would otherwise move it for
// others sharing the handles.
void ZILKConstRadiusRBBlendDef::apply(const ZILKMorph3D& morph) {
  *this = Copy();
  if (first_.IsValid()) first_->getBase()->apply(morph);
  if (second_.IsValid()) second_->getBase()->apply(morph);
  if (spine_.IsValid()) spine_->getBase()->apply(morph);
  // A mirroring factor of -2 turns radius 3 into 6; the radius keeps its own sign.
  radii_[0] *= std::fabs(morph.scaleFactor());
  radii_[1] *= std::fabs(morph.scaleFactor());
}

ZILKConstRadiusRBBlendDef ZILKConstRadiusRBBlendDef::Copy() const {
  ZILKConstRadiusRBBlendDef c = *this;
  if (first_.IsValid()) c.first_ = first_->Copy();
  if (second_.IsValid()) c.second_ = second_->Copy();
  if (spine_.IsValid()) c.spine_ = spine_->Copy();
  return c;
}
