// Gk_Cone3Def: evaluation and transformation of a cone or cylinder.
#include "gk/gk_cone3def.h"

#include <cmath>

#include "detail/gk_derfill.h"
#include "detail/gk_trig.h"

// Evaluates a cone or cylinder as a base circle whose radius changes linearly with v while the
// point moves against the base normal. The sine and cosine of the half angle split v * k_ into
// radial growth and axial travel. The apex is where the radius reaches zero, and span ends the v
// range there, while a cylinder runs to infinity both ways.
double Gk_Cone3Def::halfAngle() const {
  return std::atan2(sin_, cos_);
}

ZILKPoint3D Gk_Cone3Def::axis() const {
  return -base_.normal();
}

double Gk_Cone3Def::apexParameter() const {
  if (isCylinder()) return -Gk_Def::Infinity;
  // Solves radiusAt(v) = 0: a radius of 2 with sin_ = 0.5 and k_ = 1 gives v = -4.
  return -base_.majorRadius() / (sin_ * k_);
}

ZILKPoint3D Gk_Cone3Def::apex() const {
  if (isCylinder()) return base_.center();
  return eval(ZILKPoint2D(0.0, apexParameter()));
}

double Gk_Cone3Def::radiusAt(double v) const {
  return base_.majorRadius() + v * sin_ * k_;
}

bool Gk_Cone3Def::isDefined() const {
  return base_.isDefined() && base_.majorRadius() > 0.0 && k_ != 0.0 &&
         (cos_ != 0.0 || sin_ != 0.0);
}

Gk_Span Gk_Cone3Def::span() const {
  Gk_Domain u(0.0, 2.0 * Gk_Def::ZILKPI, Gk_Def::FuzzReal);
  if (isCylinder()) return Gk_Span(u, Gk_Domain(-Gk_Def::Infinity, Gk_Def::Infinity));
  const double apex = apexParameter();
  // The apex is a pole at whichever end of v it lies.
  if (apex < 0.0)
    return Gk_Span(u, Gk_Domain(apex, Gk_Def::Infinity, Gk_Def::FuzzReal, Gk_Domain::kLowEnd));
  return Gk_Span(u, Gk_Domain(-Gk_Def::Infinity, apex, Gk_Def::FuzzReal, Gk_Domain::kHighEnd));
}

ZILKPoint3D Gk_Cone3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  using gk_detail::CosDer;
  using gk_detail::SinDer;
  const double u = uv.x(), v = uv.y();
  const double a = base_.majorRadius();
  const double grow = a > 0.0 ? sin_ * k_ / a : 0.0;
  const ZILKPoint3D along = base_.normal() * (-cos_ * k_);
  auto d = [&](int i, int j) {
    // The radius factor is linear in v, so second and higher v derivatives vanish.
    const double lam = j == 0 ? 1.0 + v * grow : j == 1 ? grow : 0.0;
    ZILKPoint3D r = (base_.majorAxis() * CosDer(u, i) + base_.minorAxis() * SinDer(u, i)) * lam;
    if (i == 0 && j == 0) r = r + base_.center() + along * v;
    if (i == 0 && j == 1) r = r + along;
    return r;
  };
  gk_detail::Fill(ders, d);
  return d(0, 0);
}

void Gk_Cone3Def::apply(const ZILKMorph3D& morph) {
  base_.apply(morph);
  // Scaling k_ along with the base circle lets a given v keep its point.
  k_ *= morph.scaleFactor();
}
