// Gk_Torus3Def: evaluation and transformation of a torus of either type.
#include "gk/gk_torus3def.h"

#include <cmath>

#include "detail/gk_derfill.h"
#include "detail/gk_trig.h"

// Describes a torus by a centre circle in base_ and a tube radius r_, with u going round the
// circle and v round the tube. The second axis of the circle is the unit axis crossed with the
// major axis. A negative major radius is stored as its magnitude, with type_ 1 carrying the sign
// for majorRadius and eval.
Gk_Torus3Def::Gk_Torus3Def(const ZILKPoint3D& centre, const ZILKPoint3D& axis,
                           const ZILKPoint3D& majorAxis, double minorRadius, bool nonNegativeMajor)
    : base_(centre, majorAxis, gk_detail::Unit(axis).VectorProduct(majorAxis)),
      r_(minorRadius),
      type_(nonNegativeMajor ? 0 : 1) {}

double Gk_Torus3Def::majorRadius() const {
  const double m = base_.majorRadius();
  return type_ == 0 ? m : -m;
}

bool Gk_Torus3Def::isDefined() const {
  return base_.isDefined() && r_ > 0.0;
}

Gk_Span Gk_Torus3Def::span() const {
  const Gk_Domain turn(0.0, 2.0 * Gk_Def::ZILKPI, Gk_Def::FuzzReal);
  return Gk_Span(turn, turn);
}

ZILKPoint3D Gk_Torus3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  using gk_detail::CosDer;
  using gk_detail::SinDer;
  const double u = uv.x(), v = uv.y();
  const double m = base_.majorRadius();
  const double sigma = type_ == 0 ? 1.0 : -1.0;
  // A zero major radius would divide by zero, so the directions become default points instead.
  const ZILKPoint3D x = m > 0.0 ? base_.majorAxis() * (1.0 / m) : ZILKPoint3D();
  const ZILKPoint3D y = m > 0.0 ? base_.minorAxis() * (1.0 / m) : ZILKPoint3D();
  const ZILKPoint3D n = base_.normal();
  auto d = [&](int i, int j) {
    // m does not vary with v, so it drops out of v derivatives. For type 1 with m = 2 and r = 5,
    // rho is -3 at v = 0 and 7 at v = pi.
    const double rho = (j == 0 ? m : 0.0) + sigma * r_ * CosDer(v, j);
    ZILKPoint3D p = (x * CosDer(u, i) + y * SinDer(u, i)) * rho;
    // The height above the circle's plane does not vary with u.
    if (i == 0) p = p + n * (r_ * SinDer(v, j));
    if (i == 0 && j == 0) p = p + base_.center();
    return p;
  };
  gk_detail::Fill(ders, d);
  return d(0, 0);
}

void Gk_Torus3Def::apply(const ZILKMorph3D& morph) {
  base_.apply(morph);
  // The absolute value keeps the radius positive under a negative scale factor.
  r_ *= std::fabs(morph.scaleFactor());
}
