// One-parameter linear maps and their plane extension.
#include "gk/gk_linmap.h"

#include <cmath>

#include "gk/gk_bilinmap.h"
#include "gk/gk_errmgr.h"

// ---- Gk_LinMap ----

Gk_LinMap::Gk_LinMap(double scale, double shift)
    : scale_(scale), shift_(shift), reversed_(scale < 0.0) {}

// Takes the reversed flag as given instead of deriving it from the sign of scale, so inverse and
// composed maps can carry their flags over.
Gk_LinMap::Gk_LinMap(double scale, double shift, bool applyFlag, bool reversed)
    : scale_(scale), shift_(shift), apply_(applyFlag), reversed_(reversed) {}

bool Gk_LinMap::isIdentity(double tol) const {
  return std::fabs(scale_ - 1.0) <= tol && std::fabs(shift_) <= tol;
}

bool Gk_LinMap::isInvertible() const {
  // The second test refuses a scale so small that its reciprocal overflows, such as 1e-310.
  return scale_ != 0.0 && std::isfinite(1.0 / scale_);
}

bool Gk_LinMap::tryInverse(Gk_LinMap& out) const {
  if (!isInvertible()) return false;
  // Solving s = scale * t + shift for t: scale 2 and shift 6 give scale 0.5 and shift -3. The new
  // map is complete before it is assigned, so out may be this same map, as in invert.
  out = Gk_LinMap(1.0 / scale_, -shift_ / scale_, apply_, reversed_);
  return true;
}

Gk_LinMap Gk_LinMap::inverse() const {
  // For a singular map the caller gets the map itself back after the assertion.
  Gk_LinMap result = *this;
  if (!tryInverse(result)) Gk_ErrMgr::doAssert("inverse of a singular map", __FILE__, __LINE__);
  return result;
}

bool Gk_LinMap::invert() {
  return tryInverse(*this);
}

Gk_LinMap& Gk_LinMap::compose(const Gk_LinMap& other, bool otherFirst) {
  // One of these references is *this, so the result is built apart and assigned last. With this
  // map 2t + 1 and the other 3t + 4, otherFirst gives 6t + 9 and the reverse order 6t + 7. Two
  // reversals cancel, hence the != on the flags.
  const Gk_LinMap& first = otherFirst ? other : *this;
  const Gk_LinMap& second = otherFirst ? *this : other;
  // second(first(t)) = s2 (s1 t + h1) + h2.
  Gk_LinMap result(second.scale_ * first.scale_, second.scale_ * first.shift_ + second.shift_,
                   apply_ || other.apply_, first.reversed_ != second.reversed_);
  *this = result;
  return *this;
}

// ---- Gk_LinMapExt ----

Gk_LinMapExt::Gk_LinMapExt(bool uRow) : c_{uRow ? 1.0 : 0.0, uRow ? 0.0 : 1.0, 0.0} {}

Gk_LinMapExt::Gk_LinMapExt(const Gk_LinMap& map, bool uRow)
    : c_{uRow ? map.scale() : 0.0, uRow ? 0.0 : map.scale(), map.shift()} {}

double Gk_LinMapExt::coefficient(int i) const {
  // Index 0 is the factor of u, 1 the factor of v and 2 the constant.
  if (i < 0 || i > 2) {
    Gk_ErrMgr::doAssert("map coefficient out of range", __FILE__, __LINE__);
    return 0.0;
  }
  return c_[i];
}

void Gk_LinMapExt::setCoefficient(int i, double value) {
  if (i < 0 || i > 2) {
    Gk_ErrMgr::doAssert("map coefficient out of range", __FILE__, __LINE__);
    return;
  }
  c_[i] = value;
}

// ---- Gk_BiLinMap ----

Gk_BiLinMap::Gk_BiLinMap() : u_(true), v_(false) {}

ZILKPoint2D Gk_BiLinMap::apply(const ZILKPoint2D& uv) const {
  return ZILKPoint2D(u_.apply(uv.x(), uv.y()), v_.apply(uv.x(), uv.y()));
}

ZILKPoint2D Gk_BiLinMap::applyLinear(const ZILKPoint2D& d) const {
  // The constants are left out because d is a difference of parameters, which a shift does not
  // change.
  return ZILKPoint2D(u_[0] * d.x() + u_[1] * d.y(), v_[0] * d.x() + v_[1] * d.y());
}

double Gk_BiLinMap::determinant() const {
  return u_[0] * v_[1] - u_[1] * v_[0];
}

bool Gk_BiLinMap::isForward() const {
  // A singular map has determinant 0 and is not forward.
  return determinant() > 0.0;
}

bool Gk_BiLinMap::isInvertible() const {
  double det = determinant();
  return det != 0.0 && std::isfinite(1.0 / det);
}

bool Gk_BiLinMap::isIdentity(double tol) const {
  return std::fabs(u_[0] - 1.0) <= tol && std::fabs(u_[1]) <= tol && std::fabs(u_[2]) <= tol &&
         std::fabs(v_[0]) <= tol && std::fabs(v_[1] - 1.0) <= tol && std::fabs(v_[2]) <= tol;
}

bool Gk_BiLinMap::tryInverse(Gk_BiLinMap& out) const {
  if (!isInvertible()) return false;
  double det = determinant();
  // Inverse of [a b; c d] is [d -b; -c a] / det; the constant follows as -M^-1 (c1, c2).
  double a = v_[1] / det, b = -u_[1] / det, c = -v_[0] / det, d = u_[0] / det;
  // With u' = 2u + 6 and v' = 4v + 8 the inverse has factors 0.5 and 0.25 and constants -3 and -2.
  double e = -(a * u_[2] + b * v_[2]);
  double f = -(c * u_[2] + d * v_[2]);
  out = Gk_BiLinMap(Gk_LinMapExt(a, b, e), Gk_LinMapExt(c, d, f));
  return true;
}

Gk_BiLinMap Gk_BiLinMap::inverse() const {
  Gk_BiLinMap result = *this;
  if (!tryInverse(result)) Gk_ErrMgr::doAssert("inverse of a singular map", __FILE__, __LINE__);
  return result;
}

bool Gk_BiLinMap::invert() {
  return tryInverse(*this);
}

ZILKPoint2D Gk_BiLinMap::invert(const ZILKPoint2D& uv) const {
  // The inverse is worked out again on each call, so for many points it is cheaper to keep
  // inverse() and apply that.
  return inverse().apply(uv);
}

Gk_BiLinMap& Gk_BiLinMap::compose(const Gk_BiLinMap& other, bool otherFirst) {
  const Gk_BiLinMap& first = otherFirst ? other : *this;
  const Gk_BiLinMap& second = otherFirst ? *this : other;
  // second(first(x)): rows of second applied to the rows of first.
  auto row = [&first](const Gk_LinMapExt& s) {
    return Gk_LinMapExt(s[0] * first.u_[0] + s[1] * first.v_[0],
                        s[0] * first.u_[1] + s[1] * first.v_[1],
                        s[0] * first.u_[2] + s[1] * first.v_[2] + s[2]);
  };
  // Both rows are computed before *this changes, since first may refer to it.
  Gk_BiLinMap result(row(second.u_), row(second.v_));
  *this = result;
  return *this;
}
