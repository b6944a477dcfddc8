// Gk_Ellipsoid3Def: evaluation and transformation of an ellipsoid.
#include "gk/gk_ellipsoid3def.h"

#include <cmath>

#include "detail/gk_derfill.h"
#include "detail/gk_trig.h"

// Evaluates an ellipsoid from a centre and three axis vectors, with u running round the first two
// and v rising from pole to pole along the third. A morph acts on the centre as a point and on the
// axes as vectors, so evaluation needs no separate matrix.
bool Gk_Ellipsoid3Def::isSphere(double tol) const {
  const double r = a_[0].Length();
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(a_[k].Length() - r) > tol) return false;
    if (std::fabs(a_[k] * a_[(k + 1) % 3]) > tol * (r > 1.0 ? r : 1.0)) return false;
  }
  return true;
}

bool Gk_Ellipsoid3Def::isDefined() const {
  return std::fabs(a_[0].VectorProduct(a_[1]) * a_[2]) > 0.0;
}

Gk_Span Gk_Ellipsoid3Def::span() const {
  Gk_Domain u(0.0, 2.0 * Gk_Def::ZILKPI, Gk_Def::FuzzReal);
  Gk_Domain v(-0.5 * Gk_Def::ZILKPI, 0.5 * Gk_Def::ZILKPI, Gk_Def::FuzzReal, Gk_Domain::kBothEnds);
  return Gk_Span(u, v);
}

ZILKPoint3D Gk_Ellipsoid3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  using gk_detail::CosDer;
  using gk_detail::SinDer;
  const double u = uv.x(), v = uv.y();
  auto d = [&](int i, int j) {
    ZILKPoint3D r = (a_[0] * CosDer(u, i) + a_[1] * SinDer(u, i)) * CosDer(v, j);
    // The third axis term does not depend on u, so it drops out of u derivatives.
    if (i == 0) r = r + a_[2] * SinDer(v, j);
    if (i == 0 && j == 0) r = r + centre_;
    return r;
  };
  gk_detail::Fill(ders, d);
  return d(0, 0);
}

void Gk_Ellipsoid3Def::apply(const ZILKMorph3D& morph) {
  centre_ = morph.applyToPoint(centre_);
  for (ZILKPoint3D& a : a_) a = morph.applyToVector(a);
}
