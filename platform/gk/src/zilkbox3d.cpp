// Axis-aligned boxes in 3D and 2D; both share the coordinate-wise rules below.
#include "gk/zilkbox3d.h"

#include <cmath>

namespace {
template <class P>
bool AllFinite(const P& p) {
  for (int i = 0; i < p.GetDimension(); ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

template <class P>
bool Ordered(const P& low, const P& high) {
  for (int i = 0; i < low.GetDimension(); ++i)
    if (low[i] > high[i]) return false;
  return true;
}

template <class P>
void Grow(P& low, P& high, const P& p) {
  for (int i = 0; i < p.GetDimension(); ++i) {
    if (p[i] < low[i]) low[i] = p[i];
    if (p[i] > high[i]) high[i] = p[i];
  }
}

template <class P>
bool Inside(const P& low, const P& high, const P& p, double tol) {
  for (int i = 0; i < p.GetDimension(); ++i)
    if (p[i] < low[i] - tol || p[i] > high[i] + tol) return false;
  return true;
}

template <class P>
bool Near(const P& a, const P& b, double tol) {
  for (int i = 0; i < a.GetDimension(); ++i)
    if (std::fabs(a[i] - b[i]) > tol) return false;
  return true;
}
}  // namespace

// ---- 3D ----

ZILKBox3D::ZILKBox3D() = default;

ZILKBox3D::ZILKBox3D(const ZILKPoint3D& low, const ZILKPoint3D& high) {
  (void)Set(low, high);
}

void ZILKBox3D::Reset() {
  low_ = ZILKPoint3D();
  high_ = ZILKPoint3D();
  empty_ = true;
}

void ZILKBox3D::expand(double amount) {
  if (empty_) return;
  ZILKPoint3D d(amount, amount, amount);
  ZILKPoint3D low = low_ - d, high = high_ + d;
  if (!Ordered(low, high)) {
    Reset();
    return;
  }
  low_ = low;
  high_ = high;
}

ZILPResult ZILKBox3D::Set(const ZILKPoint3D& low, const ZILKPoint3D& high) {
  if (!AllFinite(low) || !AllFinite(high) || !Ordered(low, high)) return zilk_result::kInvalidValue;
  low_ = low;
  high_ = high;
  empty_ = false;
  return zilk_result::kSuccess;
}

bool ZILKBox3D::ExtendTo(const ZILKPoint3D& p) {
  if (!AllFinite(p)) return false;
  if (empty_) {
    low_ = p;
    high_ = p;
    empty_ = false;
  } else {
    Grow(low_, high_, p);
  }
  return true;
}

bool ZILKBox3D::ExtendTo(const ZILKBox3D& other) {
  if (other.empty_) return true;
  return ExtendTo(other.low_) && ExtendTo(other.high_);
}

ZILKPoint3D ZILKBox3D::diagonal() const {
  return empty_ ? ZILKPoint3D() : high_ - low_;
}

void ZILKBox3D::apply(const ZILKMorph3D& morph) {
  if (empty_) return;
  ZILKBox3D result;
  for (int corner = 0; corner < 8; ++corner) {
    ZILKPoint3D p((corner & 1) ? high_.x() : low_.x(), (corner & 2) ? high_.y() : low_.y(),
                  (corner & 4) ? high_.z() : low_.z());
    result.ExtendTo(morph.applyToPoint(p));
  }
  *this = result;
}

bool ZILKBox3D::isContained(const ZILKBox3D& other, double tol) const {
  if (other.empty_) return true;
  if (empty_) return false;
  return Inside(low_, high_, other.low_, tol) && Inside(low_, high_, other.high_, tol);
}

bool ZILKBox3D::isEqual(const ZILKBox3D& other, double tol) const {
  if (empty_ || other.empty_) return empty_ == other.empty_;
  return Near(low_, other.low_, tol) && Near(high_, other.high_, tol);
}

bool ZILKBox3D::contains(const ZILKPoint3D& p, double tol) const {
  return !empty_ && Inside(low_, high_, p, tol);
}

// ---- 2D ----

ZILKBox2D::ZILKBox2D() = default;

ZILKBox2D::ZILKBox2D(const ZILKPoint2D& low, const ZILKPoint2D& high) {
  (void)Set(low, high);
}

void ZILKBox2D::Reset() {
  low_ = ZILKPoint2D();
  high_ = ZILKPoint2D();
  empty_ = true;
}

void ZILKBox2D::expand(double amount) {
  if (empty_) return;
  ZILKPoint2D d(amount, amount);
  ZILKPoint2D low = low_ - d, high = high_ + d;
  if (!Ordered(low, high)) {
    Reset();
    return;
  }
  low_ = low;
  high_ = high;
}

ZILPResult ZILKBox2D::Set(const ZILKPoint2D& low, const ZILKPoint2D& high) {
  if (!AllFinite(low) || !AllFinite(high) || !Ordered(low, high)) return zilk_result::kInvalidValue;
  low_ = low;
  high_ = high;
  empty_ = false;
  return zilk_result::kSuccess;
}

bool ZILKBox2D::ExtendTo(const ZILKPoint2D& p) {
  if (!AllFinite(p)) return false;
  if (empty_) {
    low_ = p;
    high_ = p;
    empty_ = false;
  } else {
    Grow(low_, high_, p);
  }
  return true;
}

bool ZILKBox2D::ExtendTo(const ZILKBox2D& other) {
  if (other.empty_) return true;
  return ExtendTo(other.low_) && ExtendTo(other.high_);
}

ZILKPoint2D ZILKBox2D::diagonal() const {
  return empty_ ? ZILKPoint2D() : high_ - low_;
}

void ZILKBox2D::apply(const ZILKMorph2D& morph) {
  if (empty_) return;
  ZILKBox2D result;
  for (int corner = 0; corner < 4; ++corner) {
    ZILKPoint2D p((corner & 1) ? high_.x() : low_.x(), (corner & 2) ? high_.y() : low_.y());
    result.ExtendTo(morph.applyToPoint(p));
  }
  *this = result;
}

bool ZILKBox2D::isContained(const ZILKBox2D& other, double tol) const {
  if (other.empty_) return true;
  if (empty_) return false;
  return Inside(low_, high_, other.low_, tol) && Inside(low_, high_, other.high_, tol);
}

bool ZILKBox2D::isEqual(const ZILKBox2D& other, double tol) const {
  if (empty_ || other.empty_) return empty_ == other.empty_;
  return Near(low_, other.low_, tol) && Near(high_, other.high_, tol);
}

bool ZILKBox2D::contains(const ZILKPoint2D& p, double tol) const {
  return !empty_ && Inside(low_, high_, p, tol);
}
