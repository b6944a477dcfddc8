// Parameter intervals and rectangles.
#include "gk/gk_domain.h"

#include <cmath>

#include "gk/gk_errmgr.h"
#include "gk/gk_span.h"

// Handles parameter intervals, with a fuzz and marks for special ends, and the rectangles built
// from two of them. A span passes each question on to its u and v intervals. Linear maps carry one
// interval to another, and whenever a map or a negation turns the direction round, the bounds and
// the end marks are swapped together so that low stays below high.
Gk_Domain::Gk_Domain(double low, double high, double fuzz, EndCondn end)
    : low_(low), high_(high), fuzz_(fuzz), end_(end) {}

void Gk_Domain::set(double low, double high) {
  low_ = low;
  high_ = high;
}

void Gk_Domain::setEndCondition(bool lowLimited, bool highLimited) {
  // The low end is bit 1 and the high end bit 2, which is the coding SwapEnds relies on.
  end_ = static_cast<EndCondn>((lowLimited ? 1 : 0) + (highLimited ? 2 : 0));
}

bool Gk_Domain::isFinite() const {
  return std::isfinite(low_) && std::isfinite(high_) && std::fabs(low_) < Gk_Def::Infinity &&
         std::fabs(high_) < Gk_Def::Infinity;
}

bool Gk_Domain::isDegenerate(double tol) const {
  // A negative tol selects the interval's own fuzz, here and in the tests below.
  return std::fabs(length()) <= (tol < 0.0 ? fuzz_ : tol);
}

bool Gk_Domain::isContained(double t, double tol) const {
  double f = tol < 0.0 ? fuzz_ : tol;
  return t >= low_ - f && t <= high_ + f;
}

bool Gk_Domain::isContained(const Gk_Domain& other, double tol) const {
  return isContained(other.low_, tol) && isContained(other.high_, tol);
}

bool Gk_Domain::isSame(const Gk_Domain& other, double tol) const {
  double f = tol < 0.0 ? fuzz_ : tol;
  return std::fabs(low_ - other.low_) <= f && std::fabs(high_ - other.high_) <= f;
}

namespace {
Gk_Domain::EndCondn SwapEnds(Gk_Domain::EndCondn end) {
  int e = static_cast<int>(end);
  return static_cast<Gk_Domain::EndCondn>(((e & 1) << 1) | ((e & 2) >> 1));
}
}  // namespace

Gk_Domain& Gk_Domain::apply(const Gk_LinMap& map) {
  double a = map.apply(low_), b = map.apply(high_);
  if (map.scale() < 0.0) {
    low_ = b;
    high_ = a;
    end_ = SwapEnds(end_);
  } else {
    low_ = a;
    high_ = b;
  }
  return *this;
}

Gk_LinMap Gk_Domain::mapTo(const Gk_Domain& target) const {
  double len = length();
  // No scale can stretch a single point, so after the assertion a plain shift is returned that
  // takes low_ to the target's low end.
  if (len == 0.0) {
    Gk_ErrMgr::doAssert("map from a domain of zero length", __FILE__, __LINE__);
    return Gk_LinMap(1.0, target.low_ - low_);
  }
  double scale = target.length() / len;
  // Mapping [2, 4] to [10, 16] gives scale 6 / 2 = 3 and shift 10 - 3 * 2 = 4.
  return Gk_LinMap(scale, target.low_ - scale * low_);
}

Gk_Domain& Gk_Domain::extend(double t) {
  if (t < low_) low_ = t;
  if (t > high_) high_ = t;
  return *this;
}

Gk_Domain& Gk_Domain::extend(const Gk_Domain& other) {
  extend(other.low_);
  return extend(other.high_);
}

Gk_Domain Gk_Domain::operator-() const {
  return Gk_Domain(-high_, -low_, fuzz_, SwapEnds(end_));
}

void Gk_Span::GetDoubles(double* u, double* v) const {
  if (u) {
    u[0] = u_.low();
    u[1] = u_.high();
  }
  if (v) {
    v[0] = v_.low();
    v[1] = v_.high();
  }
}

bool Gk_Span::isContained(const ZILKPoint2D& uv) const {
  return u_.isContained(uv.x()) && v_.isContained(uv.y());
}

bool Gk_Span::isContained(const Gk_Span& other) const {
  return u_.isContained(other.u_) && v_.isContained(other.v_);
}

bool Gk_Span::isSame(const Gk_Span& other) const {
  return u_.isSame(other.u_) && v_.isSame(other.v_);
}
