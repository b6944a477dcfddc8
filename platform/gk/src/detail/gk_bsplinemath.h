// The B-spline core of gk: span search, basis functions, evaluation, knot insertion and removal,
// subsets, reversal, reparametrisation and degree elevation on blocks of doubles. A rational
// curve of dimension d is a block curve of dimension d + 1 (homogeneous: w x1 .. w xd, w); a net
// is a curve in u whose points are whole v rows. Nothing here knows the toolkit's value types.
#pragma once

#include <cstddef>
#include <vector>

namespace gk_detail {

// A B-spline "curve" whose control points are blocks of `dim` doubles. A surface net is handled
// as a curve in u whose points are whole v rows (dim = 4 * nv), so every u operation is a curve
// operation; v operations transpose the net first.
struct BlockCurve {
  int degree = 0;
  int dim = 0;
  std::vector<double> knots;   // expanded, size count() + degree + 1
  std::vector<double> points;  // count() * dim doubles

  int count() const { return dim > 0 ? static_cast<int>(points.size()) / dim : 0; }
  double* point(int i) { return points.data() + static_cast<std::size_t>(i) * dim; }
  const double* point(int i) const { return points.data() + static_cast<std::size_t>(i) * dim; }
  // Parameter range [knots[degree], knots[count()]].
  double lo() const { return knots[degree]; }
  double hi() const { return knots[count()]; }
  bool valid() const;
};

// A homogeneous net: control point (i, j) is (w x, w y, w z, w) at 4 * (i * nv + j), so v varies
// fastest (the layout of the kernel record).
struct HNet {
  int uDegree = 0, vDegree = 0;
  int nu = 0, nv = 0;
  std::vector<double> uKnots, vKnots;  // expanded
  std::vector<double> cw;              // 4 * nu * nv

  double* at(int i, int j) { return cw.data() + 4 * (static_cast<std::size_t>(i) * nv + j); }
  const double* at(int i, int j) const {
    return cw.data() + 4 * (static_cast<std::size_t>(i) * nv + j);
  }
  bool valid() const;
  // Parameter range of the net: [knots[p], knots[n]] in each direction.
  double uLow() const { return uKnots[uDegree]; }
  double uHigh() const { return uKnots[nu]; }
  double vLow() const { return vKnots[vDegree]; }
  double vHigh() const { return vKnots[nv]; }
};

// Knot span index in [p, n - 1] that holds t: knots[span] <= t < knots[span + 1] inside the
// range; the first (last) non-empty span below (above) it, so that the end spans extend.
int FindSpan(int n, int p, double t, const double* knots);
inline int FindSpan(int n, int p, double t, const std::vector<double>& knots) {
  return FindSpan(n, p, t, knots.data());
}

// Basis functions and their derivatives up to order nd at t in `span`: ders[k * (p + 1) + r]
// is the k-th derivative of N_{span - p + r}; ders holds (nd + 1) * (p + 1) values. Orders above
// p are zero.
void BasisDerivatives(int span, double t, int p, int nd, const double* knots, double* ders);
void BasisDerivatives(int span, double t, int p, int nd, const std::vector<double>& knots,
                      std::vector<double>& ders);

// Position and derivatives up to nd of the block curve at t: out receives (nd + 1) * dim values,
// derivative k at k * dim. Parameters outside the range extend the end spans.
void EvaluateCurve(const BlockCurve& c, double t, int nd, double* out);
// The same from one span's data alone, without the rest of the curve: knots holds the 2p knots
// around the span (the curve's knots span - p + 1 .. span + p), points its p + 1 blocks of dim
// doubles (points span - p .. span).
void EvaluateSpan(const double* knots, const double* points, int p, int dim, double t, int nd,
                  double* out);
// Derivatives of a rational curve from those of its homogeneous curve: hom holds nd + 1 blocks
// of d + 1 values (the weight last), out receives nd + 1 blocks of d values.
void RationalDerivatives(const double* hom, int d, int nd, double* out);

// Position and partial derivatives of a rational net: out[3 * (k + l * order)] holds
// d^(k+l) S / du^k dv^l for k, l < order (u index fastest).
void EvaluateNet(const HNet& net, double u, double v, int order, std::vector<double>& out);
// A net read in place: nu x nv homogeneous points at cw laid out as in HNet, expanded knots.
struct NetView {
  int uDegree, vDegree, nu, nv;
  const double* uKnots;
  const double* vKnots;
  const double* cw;
};
// The same on a view; out holds 3 * order * order values.
void EvaluateNet(const NetView& net, double u, double v, int order, double* out);

// Wraps t into the range [low, high] of a periodic direction (t inside stays as it is).
double WrapPeriodic(double t, double low, double high);

// Number of knots within fuzz of t.
int Multiplicity(const std::vector<double>& knots, double t, double fuzz);
// Inserts the knot t `times` times (its multiplicity never goes above the degree); t must lie in
// the range. Returns the copies inserted.
int InsertKnot(BlockCurve& c, double t, int times);
// Removes up to `times` copies of the interior knot t when every point moves within the distance
// that `within` accepts; returns how many were removed.
using RemovalCheck = bool (*)(const double* a, const double* b, int dim, double tol);
int RemoveKnot(BlockCurve& c, double t, int times, double tol, RemovalCheck within);
// Accepts every removal (the caller checks the curve itself).
bool AnyRemoval(const double* a, const double* b, int dim, double tol);
// Homogeneous point distance check that keeps the Cartesian deviation below tol (for positive
// weights): every 4-block of the two rows is compared.
bool RowsWithin(const double* a, const double* b, int dim, double tol);

// The piece over [a, b] (inside the range within fuzz; bounds within fuzz of a knot snap to it),
// clamped at both ends. False when the interval is empty or outside the range.
bool SubsetCurve(const BlockCurve& c, double a, double b, double fuzz, BlockCurve& out);
// The same points run the other way over the same range: the point at lo + hi - t after is the
// point at t before.
void ReverseCurve(BlockCurve& c);
// Maps the knots affinely so that the range becomes [low, high] (low < high); the range ends are
// exact.
void ReparametriseCurve(BlockCurve& c, double low, double high);
// Raises the degree by `times` without changing the curve (the result is clamped); interior
// knots keep their continuity. False (c untouched) for a curve with a gap (an interior knot
// above the degree).
bool ElevateDegree(BlockCurve& c, int times);

// Distinct values of a full knot vector and their multiplicities.
void DistinctKnots(const std::vector<double>& flat, std::vector<double>& values,
                   std::vector<int>& mults);

// Net <-> block curve in u (rows are blocks) and transposition for v work.
BlockCurve NetAsUCurve(const HNet& net);
void UCurveToNet(const BlockCurve& c, int vDegree, const std::vector<double>& vKnots, int nv,
                 HNet& net);
HNet Transpose(const HNet& net);

}  // namespace gk_detail
