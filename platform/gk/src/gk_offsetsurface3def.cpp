// Gk_OffsetSurface3Def: evaluation and transformation of an offset surface.
#include "gk/gk_offsetsurface3def.h"

#include <algorithm>
#include <cmath>

#include "detail/gk_derfill.h"
#include "detail/gk_numder.h"

// Points are moved off a base surface by a signed distance along its unit normal. eval passes a
// functor giving exact position and first derivatives to the derivative helpers, which fill the
// requested matrix. Transforming the definition morphs the base and scales the distance with it.
Gk_OffsetSurface3Def::Gk_OffsetSurface3Def(const Gk_BaseSurface3Handle& base, double distance)
    : base_(Gk_Surface3::Create(base)), distance_(distance) {}

Gk_Span Gk_OffsetSurface3Def::span() const {
  return base_.IsValid() ? base_->GetSpan() : Gk_Span();
}

namespace {

// Position and first derivatives of base + d N, from the base's derivatives up to (2, 2).
struct OffsetFirst {
  const Gk_Surface3* base;
  double d;
  bool operator()(double u, double v, int i, int j, ZILKPoint3D& out) const {
    // Even first derivatives of the offset need second derivatives of the base, because the normal
    // itself is differentiated; higher orders are refused.
    if (i + j > 1) return false;
    ZILKMatrixOfZILKPoint3D m(3, 3);
    base->eval(ZILKPoint2D(u, v), &m);
    const ZILKPoint3D n = m(1, 0).VectorProduct(m(0, 1));
    const double len = n.Length();
    if (len == 0.0) {
      out = m(i, j);  // a pole: no normal to move along
      return true;
    }
    // Sense and map direction each flip the normal, so a reversed sense with a backward map
    // cancels out to +1.
    double sign = base->getSense() ? 1.0 : -1.0;
    if (!base->getMap().isForward()) sign = -sign;
    const ZILKPoint3D unit = n * (1.0 / len);
    if (i == 0 && j == 0) {
      out = m(0, 0) + unit * (sign * d);
      return true;
    }
    // Weingarten: N' = (n' - N (N . n')) / |n|.
    const ZILKPoint3D dn = i == 1 ? m(2, 0).VectorProduct(m(0, 1)) + m(1, 0).VectorProduct(m(1, 1))
                                  : m(1, 1).VectorProduct(m(0, 1)) + m(1, 0).VectorProduct(m(0, 2));
    // Removing the part of dn along the normal leaves the turning of the unit normal. For n =
    // (0,0,2) and dn = (2,0,4), the dot product is 4, the remainder (2,0,0), and dN = (1,0,0).
    const ZILKPoint3D dN = (dn - unit * (unit * dn)) * (1.0 / len);
    out = m(i, j) + dN * (sign * d);
    return true;
  }
};

}  // namespace

ZILKPoint3D Gk_OffsetSurface3Def::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  if (!base_.IsValid()) {
    gk_detail::Fill(ders, [](int, int) { return ZILKPoint3D(); });
    return ZILKPoint3D();
  }
  const OffsetFirst exact{base_.get(), distance_};
  ZILKPoint3D p;
  exact(uv.x(), uv.y(), 0, 0, p);
  gk_detail::Fill(
      ders, [&](int i, int j) { return gk_detail::Entry(exact, uv.x(), uv.y(), i, j, 1e-4); });
  return p;
}

void Gk_OffsetSurface3Def::apply(const ZILKMorph3D& morph) {
  if (base_.IsValid()) {
    // The morph is applied through a fresh copy rather than through the surface held on entry.
    base_ = base_->Copy();
    if (base_.IsValid()) base_->getBase()->apply(morph);
  }
  // The absolute value keeps the side of the offset: a factor of -2 turns distance 3 into 6, not
  // -6.
  distance_ *= std::fabs(morph.scaleFactor());
}

Gk_OffsetSurface3Def Gk_OffsetSurface3Def::Copy() const {
  Gk_OffsetSurface3Def c = *this;
  if (base_.IsValid()) c.base_ = base_->Copy();
  return c;
}
