// Axis-aligned boxes in 3D and 2D; both share the coordinate-wise rules below.
#include "gk/zilkbox3d.h"

#include <cmath>

namespace {
// Keeps axis-aligned boxes as a low corner, a high corner and an empty flag. The 3D and 2D classes
// are thin wrappers over shared templates that loop over the coordinates, so a rule changed in a
// template changes for both. Set and ExtendTo refuse non-finite input and leave the box as it was.
// While the flag is set the corners carry no meaning, so operations test it before using them.
template <class P>
bool AllFinite(const P& p) {
  for (int i = 0; i < p.GetDimension(); ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

// Equal coordinates pass, so flat and single-point boxes are legal. A NaN compares false and would
// pass too, which is why SetCorners tests finiteness first.
template <class P>
bool Ordered(const P& low, const P& high) {
  for (int i = 0; i < low.GetDimension(); ++i)
    if (low[i] > high[i]) return false;
  return true;
}

// Needs corners that already bound something; Extend places the first point itself, or the default
// corners would count as part of the box.
template <class P>
void Grow(P& low, P& high, const P& p) {
  for (int i = 0; i < p.GetDimension(); ++i) {
    if (p[i] < low[i]) low[i] = p[i];
    if (p[i] > high[i]) high[i] = p[i];
  }
}

// Points on a face count as inside, and tol widens the box along each axis separately.
template <class P>
bool Inside(const P& low, const P& high, const P& p, double tol) {
  for (int i = 0; i < p.GetDimension(); ++i)
    if (p[i] < low[i] - tol || p[i] > high[i] + tol) return false;
  return true;
}

// Compares by coordinate, not by distance: with tol 0.1, points 0.09 apart in both x and y are
// near although their distance is about 0.127.
template <class P>
bool Near(const P& a, const P& b, double tol) {
  for (int i = 0; i < a.GetDimension(); ++i)
    if (std::fabs(a[i] - b[i]) > tol) return false;
  return true;
}

// Moves every face outwards by amount; false (corners unchanged) when the box would turn inside
// out.
template <class P>
bool Expand(P& low, P& high, double amount) {
  P d;
  for (int i = 0; i < d.GetDimension(); ++i) d[i] = amount;
  const P lo = low - d, hi = high + d;
  // A negative amount shrinks the box: 0..4 with -3 would become 3..1 and is refused, while -2
  // leaves the legal point 2..2.
  if (!Ordered(lo, hi)) return false;
  low = lo;
  high = hi;
  return true;
}

template <class P>
ZILPResult SetCorners(P& low, P& high, bool& empty, const P& newLow, const P& newHigh) {
  // All tests come before the first write, so a refused pair keeps the old corners and flag.
  if (!AllFinite(newLow) || !AllFinite(newHigh) || !Ordered(newLow, newHigh))
    return zilk_result::kInvalidValue;
  low = newLow;
  high = newHigh;
  empty = false;
  return zilk_result::kSuccess;
}

template <class P>
bool Extend(P& low, P& high, bool& empty, const P& p) {
  if (!AllFinite(p)) return false;
  if (empty) {
    low = p;
    high = p;
    empty = false;
  } else {
    Grow(low, high, p);
  }
  return true;
}

// The box of the morphed corners (2^dimension of them) of the box low..high.
template <class Box, class P, class Morph>
Box MorphedBox(const P& low, const P& high, const Morph& morph) {
  Box result;
  const int dim = low.GetDimension();
  for (int corner = 0; corner < (1 << dim); ++corner) {
    P p;
    // Bit i of corner selects high or low on axis i: in 3D, corner 5 takes high x, low y and high
    // z.
    for (int i = 0; i < dim; ++i) p[i] = (corner & (1 << i)) ? high[i] : low[i];
    // The result bounds the moved corners along the axes, so it can outgrow the moved box: a unit
    // square turned by 45 degrees gets a box of side about 1.414.
    result.ExtendTo(morph.applyToPoint(p));
  }
  return result;
}

// Whether the box oLow..oHigh (empty: oEmpty) lies inside low..high (empty: empty).
template <class P>
bool Holds(const P& low, const P& high, bool empty, const P& oLow, const P& oHigh, bool oEmpty,
           double tol) {
  // Tested first so that an empty box lies inside another empty one as well.
  if (oEmpty) return true;
  if (empty) return false;
  // With faces along the axes, the two extreme corners decide for the whole box.
  return Inside(low, high, oLow, tol) && Inside(low, high, oHigh, tol);
}

template <class P>
bool Same(const P& low, const P& high, bool empty, const P& oLow, const P& oHigh, bool oEmpty,
          double tol) {
  // Two empty boxes are equal whatever their corners hold; an empty and a filled one never are.
  if (empty || oEmpty) return empty == oEmpty;
  return Near(low, oLow, tol) && Near(high, oHigh, tol);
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
  // A box shrunk past its middle becomes empty instead of keeping its old size.
  if (!Expand(low_, high_, amount)) Reset();
}

ZILPResult ZILKBox3D::Set(const ZILKPoint3D& low, const ZILKPoint3D& high) {
  return SetCorners(low_, high_, empty_, low, high);
}

bool ZILKBox3D::ExtendTo(const ZILKPoint3D& p) {
  return Extend(low_, high_, empty_, p);
}

bool ZILKBox3D::ExtendTo(const ZILKBox3D& other) {
  // An empty box adds nothing and counts as success; its corners must not be merged.
  if (other.empty_) return true;
  return ExtendTo(other.low_) && ExtendTo(other.high_);
}

ZILKPoint3D ZILKBox3D::diagonal() const {
  // A single-point box gives the zero vector too, so this cannot serve as a test for emptiness.
  return empty_ ? ZILKPoint3D() : high_ - low_;
}

void ZILKBox3D::apply(const ZILKMorph3D& morph) {
  if (empty_) return;
  *this = MorphedBox<ZILKBox3D>(low_, high_, morph);
}

// The argument is the inner box and this one the outer.
bool ZILKBox3D::isContained(const ZILKBox3D& other, double tol) const {
  return Holds(low_, high_, empty_, other.low_, other.high_, other.empty_, tol);
}

bool ZILKBox3D::isEqual(const ZILKBox3D& other, double tol) const {
  return Same(low_, high_, empty_, other.low_, other.high_, other.empty_, tol);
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
  // As in 3D, shrinking too far on either axis empties the whole box.
  if (!Expand(low_, high_, amount)) Reset();
}

ZILPResult ZILKBox2D::Set(const ZILKPoint2D& low, const ZILKPoint2D& high) {
  return SetCorners(low_, high_, empty_, low, high);
}

bool ZILKBox2D::ExtendTo(const ZILKPoint2D& p) {
  return Extend(low_, high_, empty_, p);
}

bool ZILKBox2D::ExtendTo(const ZILKBox2D& other) {
  if (other.empty_) return true;
  // Both extreme corners are enough to take in the whole other box.
  return ExtendTo(other.low_) && ExtendTo(other.high_);
}

ZILKPoint2D ZILKBox2D::diagonal() const {
  return empty_ ? ZILKPoint2D() : high_ - low_;
}

void ZILKBox2D::apply(const ZILKMorph2D& morph) {
  if (empty_) return;
  *this = MorphedBox<ZILKBox2D>(low_, high_, morph);
}

bool ZILKBox2D::isContained(const ZILKBox2D& other, double tol) const {
  return Holds(low_, high_, empty_, other.low_, other.high_, other.empty_, tol);
}

bool ZILKBox2D::isEqual(const ZILKBox2D& other, double tol) const {
  return Same(low_, high_, empty_, other.low_, other.high_, other.empty_, tol);
}

bool ZILKBox2D::contains(const ZILKPoint2D& p, double tol) const {
  // An empty box contains no point, however large tol is.
  return !empty_ && Inside(low_, high_, p, tol);
}
