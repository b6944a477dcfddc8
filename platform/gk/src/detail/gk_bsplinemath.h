// B-spline mathematics on plain arrays: basis functions, evaluation of rational nets with
// derivatives, knot insertion and removal, subsetting, reversal, joining and G1 smoothing.
// The public net class converts to and from these arrays; nothing here knows the value types.
#pragma once

#include <cstddef>
#include <vector>

namespace gk_netmath {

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

// Knot span index in [p, n - 1] that holds t (t clamped to the range).
int FindSpan(int n, int p, double t, const std::vector<double>& knots);

// Basis functions and their derivatives up to order nd at t in `span`: ders[k * (p + 1) + r]
// is the k-th derivative of N_{span - p + r}. Orders above p are zero.
void BasisDerivatives(int span, double t, int p, int nd, const std::vector<double>& knots,
                      std::vector<double>& ders);

// Position and partial derivatives of a rational net: out[3 * (k + l * order)] holds
// d^(k+l) S / du^k dv^l for k, l < order (u index fastest).
void EvaluateNet(const HNet& net, double u, double v, int order, std::vector<double>& out);

// Wraps t into [low, high) when the direction is periodic.
double WrapPeriodic(double t, double low, double high);

// Curve operations on block curves.
void InsertKnot(BlockCurve& c, double t, int times);
int Multiplicity(const std::vector<double>& knots, double t, double fuzz);
// Removes up to `times` copies of the knot t when every point moves within the distance that
// `within` accepts; returns how many were removed.
using RemovalCheck = bool (*)(const double* a, const double* b, int dim, double tol);
int RemoveKnot(BlockCurve& c, double t, int times, double tol, RemovalCheck within);
bool SubsetCurve(const BlockCurve& c, double a, double b, double fuzz, BlockCurve& out);
void ReverseCurve(BlockCurve& c);
void ReparametriseCurve(BlockCurve& c, double low, double high);

// Net <-> block curve in u (rows are blocks) and transposition for v work.
BlockCurve NetAsUCurve(const HNet& net);
void UCurveToNet(const BlockCurve& c, int vDegree, const std::vector<double>& vKnots, int nv,
                 HNet& net);
HNet Transpose(const HNet& net);

// Homogeneous point distance check that keeps the Cartesian deviation below tol (for positive
// weights): every 4-block of the two rows is compared.
bool RowsWithin(const double* a, const double* b, int dim, double tol);

}  // namespace gk_netmath
