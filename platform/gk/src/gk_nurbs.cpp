// B-spline curve arithmetic on weighted poles (see gk_nurbs.h).
#include "gk_nurbs.h"

#include <algorithm>
#include <cmath>

namespace gk_detail {
namespace {

// Does B-spline curve arithmetic on poles stored multiplied by their weight, with the weight as
// the last number of each pole, so that linear steps also hold for rational curves. Knot insertion
// is the base: Subset raises both cut knots to the degree, and ElevateDegree and Merge start from
// copies clamped that way. Knot removal works on a trial copy and keeps it only if the measured
// deviation is within tolerance. The index arithmetic relies on the conditions that IsValid tests.
double Binomial(int n, int k) {
  double r = 1.0;
  // After step i, r is the binomial of n - k + i over i, so each division comes out even: for 4
  // over 2 the values are 3 and then 3 * 4 / 2 = 6.
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Relative knot tolerance: knots closer than this are the same knot.
double KnotTol(const Nurbs& c) {
  // The scale is at least 1, so knots near zero do not shrink the tolerance to nothing; knots up
  // to 1000 give 1e-9.
  double scale = 1.0;
  for (double k : c.knots) scale = std::max(scale, std::fabs(k));
  return 1e-12 * scale;
}

// The span k with knots[k] <= u < knots[k+1] inside the domain; the last span for u >= hi.
int FindSpan(const Nurbs& c, double u) {
  const int n = c.count();
  const int p = c.degree;
  // The end of the domain belongs to no half-open span, so the search walks back over repeated
  // knots to the last span with a length. A larger u gets the same span, and Evaluate then
  // continues that polynomial piece.
  if (u >= c.knots[n]) {
    int k = n - 1;
    while (k > p && c.knots[k] >= c.knots[n]) --k;
    return k;
  }
  // In the same way, u at or before the start takes the first span that has a length.
  if (u <= c.knots[p]) {
    int k = p;
    while (k < n - 1 && c.knots[k + 1] <= c.knots[p]) ++k;
    return k;
  }
  auto it = std::upper_bound(c.knots.begin() + p, c.knots.begin() + n + 1, u);
  // A parameter that is not a number compares with nothing: keep the span inside the poles.
  return std::clamp(static_cast<int>(it - c.knots.begin()) - 1, p, n - 1);
}

// Basis functions and their derivatives up to nd at u in span i (Piegl & Tiller A2.3).
void DersBasis(const Nurbs& c, int i, double u, int nd, std::vector<std::vector<double>>& ders) {
  const int p = c.degree;
  const std::vector<double>& U = c.knots;
  std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double> left(p + 1), right(p + 1);
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[i + 1 - j];
    right[j] = U[i + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // One table serves two purposes: the lower triangle keeps the knot differences and the upper
      // one the basis functions of each degree. The derivative part below needs both.
      ndu[j][r] = right[r + 1] + left[j - r];
      // Repeated knots can make a difference zero; the quotient then counts as 0 by the usual
      // convention.
      const double temp = ndu[j][r] == 0.0 ? 0.0 : ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  ders.assign(nd + 1, std::vector<double>(p + 1, 0.0));
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  std::vector<std::vector<double>> a(2, std::vector<double>(p + 1, 0.0));
  for (int r = 0; r <= p; ++r) {
    // Two rows are enough for the coefficients, since step k needs only those of step k - 1; s1
    // and s2 swap roles after each step.
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= nd && k <= p; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = ndu[pk + 1][rk] == 0.0 ? 0.0 : a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] =
            ndu[pk + 1][rk + j] == 0.0 ? 0.0 : (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = ndu[pk + 1][r] == 0.0 ? 0.0 : -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The factor for derivative k is p * (p - 1) * ... down to p - k + 1: for degree 3 it is 3, 6
  // and 6.
  double f = p;
  for (int k = 1; k <= nd && k <= p; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= f;
    f *= (p - k);
  }
}

double Dist(const double* a, const double* b, int dim) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s);
}

// Index of the last knot equal (within tol) to u, or -1.
int LastIndexOf(const Nurbs& c, double u, double tol) {
  for (int k = static_cast<int>(c.knots.size()) - 1; k >= 0; --k)
    if (std::fabs(c.knots[k] - u) <= tol) return k;
  return -1;
}
int FirstIndexOf(const Nurbs& c, double u, double tol) {
  for (int k = 0; k < static_cast<int>(c.knots.size()); ++k)
    if (std::fabs(c.knots[k] - u) <= tol) return k;
  return -1;
}

// Clamped copy over the whole domain (no change for a clamped curve).
Nurbs Clamped(const Nurbs& c) {
  return Subset(c, c.lo(), c.hi());
}

// Distinct interior knot values of the domain.
std::vector<double> InteriorKnots(const Nurbs& c) {
  std::vector<double> out;
  const double tol = KnotTol(c);
  for (int k = c.degree + 1; k < c.count(); ++k) {
    const double u = c.knots[k];
    // Knots equal to either end of the domain are not interior, even if they are repeated beyond
    // the clamping.
    if (u <= c.lo() + tol || u >= c.hi() - tol) continue;
    if (out.empty() || u > out.back() + tol) out.push_back(u);
  }
  return out;
}

}  // namespace

void Nurbs::cartesian(int i, double* out) const {
  // The weight must not be zero; IsValid demands that it is positive.
  const double* p = &hpoles[i * stride()];
  const double w = p[dim];
  for (int k = 0; k < dim; ++k) out[k] = p[k] / w;
}

void Nurbs::setCartesian(int i, const double* xyz, double w) {
  double* p = &hpoles[i * stride()];
  for (int k = 0; k < dim; ++k) p[k] = xyz[k] * w;
  p[dim] = w;
}

bool IsValid(const Nurbs& c) {
  // These size tests come first because the later ones index the knots and poles by count and
  // degree. Negated comparisons further down also refuse values that are not numbers.
  if (c.degree < 1 || c.dim < 1) return false;
  if (c.hpoles.size() % c.stride() != 0) return false;
  const int n = c.count();
  if (n < c.degree + 1) return false;
  if (static_cast<int>(c.knots.size()) != n + c.degree + 1) return false;
  for (size_t k = 1; k < c.knots.size(); ++k)
    if (!(c.knots[k] >= c.knots[k - 1]) || !std::isfinite(c.knots[k])) return false;
  for (int i = 0; i < n; ++i)
    if (!(c.weight(i) > 0.0)) return false;
  for (double v : c.hpoles)
    if (!std::isfinite(v)) return false;
  return c.hi() > c.lo();
}

bool IsRational(const Nurbs& c) {
  const int n = c.count();
  if (n == 0) return false;
  const double w0 = c.weight(0);
  for (int i = 1; i < n; ++i)
    if (std::fabs(c.weight(i) - w0) > 1e-14 * std::fabs(w0)) return true;
  // Equal weights other than 1 count as rational too: with all weights 2 the stored poles are
  // twice the Cartesian points and cannot be read as they are.
  return std::fabs(w0 - 1.0) > 1e-14;
}

void Evaluate(const Nurbs& c, double u, int nd, double* out) {
  const int p = c.degree;
  const int d = c.dim;
  const int s = c.stride();
  const int span = FindSpan(c, u);
  std::vector<std::vector<double>> ders;
  // Basis derivatives above the degree are zero and are not computed. The rows of A for them stay
  // zero, yet a rational curve can still have such derivatives through the weight terms below.
  DersBasis(c, span, u, std::min(nd, p), ders);
  // Derivatives of the weighted curve (Aders) and of the weight (last column).
  std::vector<std::vector<double>> A(nd + 1, std::vector<double>(s, 0.0));
  for (int k = 0; k <= nd && k <= p; ++k)
    for (int j = 0; j <= p; ++j) {
      const double* P = &c.hpoles[(span - p + j) * s];
      for (int q = 0; q < s; ++q) A[k][q] += ders[k][j] * P[q];
    }
  // Rational derivatives (Piegl & Tiller A4.2).
  for (int k = 0; k <= nd; ++k) {
    std::vector<double> v(A[k].begin(), A[k].begin() + d);
    // The product rule for point times weight is solved for the highest point derivative, so the
    // lower ones must already be in out; the rising k ensures this.
    for (int i = 1; i <= k; ++i) {
      const double b = Binomial(k, i) * A[i][d];
      for (int q = 0; q < d; ++q) v[q] -= b * out[(k - i) * d + q];
    }
    for (int q = 0; q < d; ++q) out[k * d + q] = v[q] / A[0][d];
  }
}

int Multiplicity(const Nurbs& c, double u, double tol) {
  int m = 0;
  for (double k : c.knots)
    if (std::fabs(k - u) <= tol) ++m;
  return m;
}

void InsertKnotTo(Nurbs& c, double u, int target) {
  // A value outside the knots is ignored without a message.
  if (!std::isfinite(u) || u < c.knots.front() || u > c.knots.back()) return;
  const double tol = KnotTol(c);
  // Snap to an existing knot so that near-equal values do not make tiny spans.
  for (double k : c.knots)
    if (std::fabs(k - u) <= tol) u = k;
  // A multiplicity equal to the degree already makes the curve pass through a pole; one more would
  // be of no use here.
  target = std::min(target, c.degree);
  const int s = c.stride();
  const int p = c.degree;
  while (Multiplicity(c, u, 0.0) < target) {
    const int mult = Multiplicity(c, u, 0.0);
    const int n = c.count();
    // Last k with knots[k] <= u.
    int k =
        static_cast<int>(std::upper_bound(c.knots.begin(), c.knots.end(), u) - c.knots.begin()) - 1;
    k = std::min(k, n + p - 1);
    std::vector<double> Q((n + 1) * s);
    for (int i = 0; i <= n; ++i) {
      double* q = &Q[i * s];
      // Poles up to k - p are untouched, poles from k - mult + 1 on move up by one, and those
      // between are blended. For degree 2 on {0, 0, 0, 1, 1, 1} and u = 0.5, k is 2, poles 0 and 3
      // are copies, and poles 1 and 2 are midpoints.
      if (i <= k - p) {
        std::copy_n(&c.hpoles[i * s], s, q);
      } else if (i >= k - mult + 1) {
        std::copy_n(&c.hpoles[(i - 1) * s], s, q);
      } else {
        const double den = c.knots[i + p] - c.knots[i];
        const double alpha = den == 0.0 ? 0.0 : (u - c.knots[i]) / den;
        for (int j = 0; j < s; ++j)
          q[j] = alpha * c.hpoles[i * s + j] + (1.0 - alpha) * c.hpoles[(i - 1) * s + j];
      }
    }
    c.hpoles.swap(Q);
    c.knots.insert(c.knots.begin() + k + 1, u);
  }
}

Nurbs Subset(const Nurbs& c, double a, double b) {
  Nurbs w = c;
  w.periodic = false;
  const double tol = KnotTol(c);
  // Ends close to an existing knot take its exact value, because the index searches below compare
  // with tolerance 0. Both ends have to lie within the knots, with a below b.
  for (double k : c.knots) {
    if (std::fabs(k - a) <= tol) a = k;
    if (std::fabs(k - b) <= tol) b = k;
  }
  const int p = c.degree;
  InsertKnotTo(w, a, p);
  InsertKnotTo(w, b, p);
  const int la = LastIndexOf(w, a, 0.0);
  const int fb = FirstIndexOf(w, b, 0.0);
  const int s = w.stride();
  // At multiplicity p the curve passes through pole la - p at a and through pole fb - 1 at b.
  // Cutting [0.5, 1] from degree 2 on {0, 0, 0, 1, 1, 1} gives la = 4 and fb = 5 and so poles 2 to
  // 4.
  const int first = la - p;
  const int last = fb - 1;
  Nurbs out;
  out.degree = p;
  out.dim = c.dim;
  out.hpoles.assign(w.hpoles.begin() + first * s, w.hpoles.begin() + (last + 1) * s);
  // The knots in between hold p copies of each end; one more of a and of b completes the clamping.
  out.knots.push_back(a);
  out.knots.insert(out.knots.end(), w.knots.begin() + la - p + 1, w.knots.begin() + fb + p);
  out.knots.push_back(b);
  return out;
}

Nurbs Reverse(const Nurbs& c) {
  Nurbs r = c;
  const double sum = c.knots.front() + c.knots.back();
  const int n = c.count();
  const int s = c.stride();
  // Mirroring about the middle keeps the knot range: {0, 0, 1, 3, 3} becomes {0, 0, 2, 3, 3}.
  for (size_t k = 0; k < c.knots.size(); ++k) r.knots[k] = sum - c.knots[c.knots.size() - 1 - k];
  for (int i = 0; i < n; ++i) std::copy_n(&c.hpoles[(n - 1 - i) * s], s, &r.hpoles[i * s]);
  return r;
}

void MapKnots(Nurbs& c, double s, double t) {
  if (s < 0.0) {
    c = Reverse(c);
    // Reverse put the point of knot u at (k0 + kl) - u; place it at s·u + t.
    const double sum = c.knots.front() + c.knots.back();
    // With s = -1 and t = 0, knots {0, 0, 1, 3, 3} are first reversed to {0, 0, 2, 3, 3} and then
    // become {-3, -3, -1, 0, 0}, so they rise again and the old knot 1 sits at -1.
    for (double& k : c.knots) k = s * (sum - k) + t;
    return;
  }
  for (double& k : c.knots) k = s * k + t;
}

Nurbs ElevateDegree(const Nurbs& c, int times) {
  Nurbs w = Clamped(c);
  if (times <= 0) return w;
  const int p = w.degree;
  const int s = w.stride();
  const std::vector<double> inner = InteriorKnots(w);
  for (double u : inner) InsertKnotTo(w, u, p);
  // Now every span is a Bezier segment; segment j has poles j*p .. j*p + p. A curve with a gap
  // (an interior knot above the degree) does not split this way: it is returned as it is.
  const int segments = static_cast<int>(inner.size()) + 1;
  if (w.count() != segments * p + 1) return w;
  const int q = p + times;
  std::vector<double> poles;
  for (int j = 0; j < segments; ++j) {
    std::vector<double> seg(&w.hpoles[j * p * s], &w.hpoles[(j * p + p + 1) * s]);
    // Each pass raises the segment by one degree, with new pole i a mix of old poles i - 1 and i.
    // A line with poles 0 and 2 becomes 0, 1, 2.
    for (int e = p; e < q; ++e) {
      std::vector<double> up((e + 2) * s);
      for (int i = 0; i <= e + 1; ++i)
        for (int m = 0; m < s; ++m) {
          const double a = static_cast<double>(i) / (e + 1);
          const double prev = i > 0 ? seg[(i - 1) * s + m] : 0.0;
          const double cur = i <= e ? seg[i * s + m] : 0.0;
          up[i * s + m] = a * prev + (1.0 - a) * cur;
        }
      seg.swap(up);
    }
    // The first pole of a later segment is the last pole of the one before and is stored once.
    const int skip = j == 0 ? 0 : 1;
    poles.insert(poles.end(), seg.begin() + skip * s, seg.end());
  }
  Nurbs out;
  out.degree = q;
  out.dim = w.dim;
  out.hpoles = std::move(poles);
  out.knots.assign(q + 1, w.lo());
  for (double u : inner) out.knots.insert(out.knots.end(), q, u);
  out.knots.insert(out.knots.end(), q + 1, w.hi());
  // Give back the continuity the original had at its interior knots.
  for (double u : inner) {
    // Elevation by times lifts each knot's multiplicity by the same number, which preserves its
    // continuity. A simple knot raised from degree 2 to 3 stands at 3 after the segments are
    // joined and goes back to 2. The loop also ends when a removal is refused.
    const int target = Multiplicity(c, u, KnotTol(c)) + times;
    while (Multiplicity(out, u, 0.0) > target && RemoveKnotOnce(out, u, 1e-12)) {
    }
  }
  return out;
}

bool Merge(const Nurbs& a0, const Nurbs& b0, double tol, bool removeJoint, Nurbs& out) {
  Nurbs a = Clamped(a0);
  Nurbs b = Clamped(b0);
  if (a.dim != b.dim) return false;
  if (a.degree < b.degree) a = ElevateDegree(a, b.degree - a.degree);
  if (b.degree < a.degree) b = ElevateDegree(b, a.degree - b.degree);
  // ElevateDegree hands back a curve with a gap at its old degree, so the degrees can still differ
  // here.
  if (a.degree != b.degree) return false;
  const int d = a.dim;
  const int s = a.stride();
  std::vector<double> ea(d), sb(d);
  a.cartesian(a.count() - 1, ea.data());
  b.cartesian(0, sb.data());
  if (Dist(ea.data(), sb.data(), d) > tol) return false;
  // Scale b's weighted poles so that the shared pole has one weight (the curve is unchanged).
  const double f = a.weight(a.count() - 1) / b.weight(0);
  for (double& v : b.hpoles) v *= f;
  const double shift = a.hi() - b.lo();
  for (double& k : b.knots) k += shift;
  const int p = a.degree;
  Nurbs m;
  m.degree = p;
  m.dim = d;
  m.hpoles = a.hpoles;
  // The joint pole: the mean of the two end points (they agree within tol).
  double* joint = &m.hpoles[(a.count() - 1) * s];
  // Averaging the weighted numbers is allowed because b has been scaled: both poles now have the
  // same weight.
  for (int k = 0; k < s; ++k) joint[k] = 0.5 * (joint[k] + b.hpoles[k]);
  m.hpoles.insert(m.hpoles.end(), b.hpoles.begin() + s, b.hpoles.end());
  // This leaves p copies of the joint knot, so the two curves meet without further smoothness.
  m.knots.assign(a.knots.begin(), a.knots.end() - 1);
  m.knots.insert(m.knots.end(), b.knots.begin() + p + 1, b.knots.end());
  // The removal is an attempt: if it would move the curve by more than tol, the joint knot stays
  // and the merge still succeeds.
  if (removeJoint) RemoveKnotOnce(m, a.hi(), tol);
  out = std::move(m);
  return true;
}

bool RemoveKnotOnce(Nurbs& c, double u, double tol) {
  const int p = c.degree;
  const int n = c.count() - 1;  // last pole index, as in Piegl & Tiller
  const int r = LastIndexOf(c, u, KnotTol(c));
  if (r <= p || r >= n + 1) return false;  // not an interior knot
  u = c.knots[r];
  const int sMult = Multiplicity(c, u, 0.0);
  // The first copy of the knot must also lie past index p, or the removal would reach into the
  // clamped start.
  if (sMult < 1 || r - sMult + 1 <= p) return false;
  const int st = c.stride();
  const std::vector<double>& U = c.knots;
  const int ord = p + 1;
  const int first = r - p;
  const int last = r - sMult;
  const int off = first - 1;
  std::vector<double> temp((last - off + 2) * st, 0.0);
  auto T = [&](int i) { return &temp[i * st]; };
  auto P = [&](int i) { return &c.hpoles[i * st]; };
  std::copy_n(P(off), st, T(0));
  std::copy_n(P(last + 1), st, T(last + 1 - off));
  // The new poles are solved from both sides towards the middle, starting at the unchanged
  // neighbours in T. The divisors are not zero because U[i] lies below u and U[j + ord] above it.
  int i = first, j = last, ii = 1, jj = last - off;
  while (j - i > 0) {
    const double alfi = (u - U[i]) / (U[i + ord] - U[i]);
    const double alfj = (u - U[j]) / (U[j + ord] - U[j]);
    for (int k = 0; k < st; ++k) {
      T(ii)[k] = (P(i)[k] - (1.0 - alfi) * T(ii - 1)[k]) / alfi;
      T(jj)[k] = (P(j)[k] - alfj * T(jj + 1)[k]) / (1.0 - alfj);
    }
    ++i, ++ii, --j, --jj;
  }
  Nurbs trial = c;
  i = first;
  j = last;
  while (j - i > 0) {
    std::copy_n(T(i - off), st, &trial.hpoles[i * st]);
    std::copy_n(T(j - off), st, &trial.hpoles[j * st]);
    ++i, --j;
  }
  if (j == i) {
    // The middle pole is the blend of its two neighbours from either side.
    const double alfi = (u - U[i]) / (U[i + ord] - U[i]);
    for (int k = 0; k < st; ++k)
      trial.hpoles[i * st + k] = alfi * T(ii + 1)[k] + (1.0 - alfi) * T(ii - 1)[k];
  }
  // For a simple knot of degree 2 at r = 3, poles 1 and 2 are the two estimates of one new pole,
  // and fout = (6 - 1 - 2) / 2 = 1 drops the first of them.
  const int fout = (2 * r - sMult - p) / 2;
  trial.knots.erase(trial.knots.begin() + r);
  // The pole at fout is the one the removal makes redundant (Piegl & Tiller A5.8).
  trial.hpoles.erase(trial.hpoles.begin() + fout * st, trial.hpoles.begin() + (fout + 1) * st);
  for (double v : trial.hpoles)
    if (!std::isfinite(v)) return false;
  if (!IsValid(trial)) return false;
  // The decision rests on the distance between the curves at sampled parameters, not on the pole
  // differences. Up to here only trial has changed, so a refusal leaves c as it was.
  if (MaxDeviation(c, trial, 16) > tol) return false;
  c = std::move(trial);
  return true;
}

int RemoveKnots(Nurbs& c, double tol) {
  int removed = 0;
  bool progress = true;
  while (progress) {
    progress = false;
    // The list is a copy made for this pass, so the removals may change c.knots. Another pass
    // follows as long as one succeeded, since each removal can make a knot removable that was
    // refused before.
    for (double u : InteriorKnots(c)) {
      if (RemoveKnotOnce(c, u, tol)) {
        ++removed;
        progress = true;
      }
    }
  }
  return removed;
}

int MergeCoincidentPoles(Nurbs& c, double tol) {
  const int d = c.dim;
  const int s = c.stride();
  std::vector<int> drop;
  std::vector<double> prev(d), cur(d);
  c.cartesian(0, prev.data());
  for (int i = 1; i < c.count(); ++i) {
    c.cartesian(i, cur.data());
    // The distance is taken from the last kept pole, so a slow drift is not swallowed: with tol 1
    // and poles at 0, 0.6 and 1.2, the second goes and the third stays.
    if (Dist(prev.data(), cur.data(), d) <= tol) {
      drop.push_back(i);
    } else {
      prev = cur;
    }
  }
  if (drop.empty()) return 0;
  const int n = c.count() - static_cast<int>(drop.size());
  // Too few poles would be left for the degree; -1 reports this with c unchanged, while 0 means
  // nothing to merge.
  if (n < c.degree + 1) return -1;
  Nurbs out = c;
  out.periodic = false;
  out.hpoles.clear();
  size_t di = 0;
  for (int i = 0; i < c.count(); ++i) {
    if (di < drop.size() && drop[di] == i) {
      ++di;
      continue;
    }
    out.hpoles.insert(out.hpoles.end(), &c.hpoles[i * s], &c.hpoles[(i + 1) * s]);
  }
  // One knot per dropped pole: the knot of the dropped pole's own span (index i + 1 for pole i
  // of a polyline), kept inside the interior so that clamped ends stay clamped.
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) {
    int k = *it + (c.degree + 1) / 2 + (c.degree % 2 == 1 ? 0 : 1);
    k = std::clamp(k, c.degree + 1, static_cast<int>(out.knots.size()) - c.degree - 2);
    out.knots.erase(out.knots.begin() + k);
  }
  if (!IsValid(out)) return -1;
  c = std::move(out);
  return static_cast<int>(drop.size());
}

namespace {

struct Joint {
  int pole;  // the pole the curve passes through at the joint
  double u;
  bool gap;  // the curve is not even continuous there
};

std::vector<Joint> Joints(const Nurbs& c) {
  std::vector<Joint> out;
  const double tol = KnotTol(c);
  for (double u : InteriorKnots(c)) {
    const int m = Multiplicity(c, u, tol);
    // Below this multiplicity the curve need not pass through a pole, so there is no joint to look
    // at.
    if (m < c.degree) continue;
    const int la = LastIndexOf(c, u, tol);
    // For degree 3 and knots {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, the last 1 has index 6 and the
    // joint is pole 3.
    out.push_back({la - c.degree, u, m > c.degree});
  }
  return out;
}

double TurnAngle(const Nurbs& c, int J, std::vector<double>& d1, std::vector<double>& d2) {
  const int d = c.dim;
  std::vector<double> a(d), b(d), e(d);
  c.cartesian(J - 1, a.data());
  c.cartesian(J, b.data());
  c.cartesian(J + 1, e.data());
  double l1 = 0, l2 = 0, dot = 0;
  for (int k = 0; k < d; ++k) {
    d1[k] = b[k] - a[k];
    d2[k] = e[k] - b[k];
    l1 += d1[k] * d1[k];
    l2 += d2[k] * d2[k];
    dot += d1[k] * d2[k];
  }
  // A leg of zero length has no direction; -1 tells the callers, which test for a negative angle.
  if (l1 == 0.0 || l2 == 0.0) return -1.0;
  // atan2 of |d1 x d2| and d1 . d2 stays accurate for tiny turns, where acos would give 0.
  double cross = 0.0;
  if (d == 3) {
    const double cx = d1[1] * d2[2] - d1[2] * d2[1];
    const double cy = d1[2] * d2[0] - d1[0] * d2[2];
    const double cz = d1[0] * d2[1] - d1[1] * d2[0];
    cross = std::sqrt(cx * cx + cy * cy + cz * cz);
  } else if (d == 2) {
    cross = std::fabs(d1[0] * d2[1] - d1[1] * d2[0]);
  }
  return std::atan2(cross, dot);
}

}  // namespace

std::vector<double> G1Breaks(const Nurbs& c, double angleTol) {
  std::vector<double> out;
  std::vector<double> d1(c.dim), d2(c.dim);
  for (const Joint& j : Joints(c)) {
    // A gap or a missing neighbour leaves no angle to measure and counts as a break.
    if (j.gap || j.pole < 1 || j.pole + 1 >= c.count()) {
      out.push_back(j.u);
      continue;
    }
    const double angle = TurnAngle(c, j.pole, d1, d2);
    if (angle < 0.0 || angle > angleTol) out.push_back(j.u);
  }
  return out;
}

int MakeG1(Nurbs& c, double angleTol, double maxAngle, bool knotRemoval, double removalTol) {
  // In a polyline the neighbours of a joint are themselves points of the curve, so moving them
  // would bend it elsewhere.
  if (c.degree < 2) return 0;
  int changed = 0;
  const int d = c.dim;
  for (double u : G1Breaks(c, angleTol)) {
    if (knotRemoval && RemoveKnotOnce(c, u, removalTol)) {
      ++changed;
      continue;
    }
    // The joints are looked up again for each break because a knot removed earlier shifts the pole
    // indices. The knot values themselves stay, so u can be compared exactly.
    for (const Joint& j : Joints(c)) {
      if (j.u != u || j.gap || j.pole < 1 || j.pole + 1 >= c.count()) continue;
      std::vector<double> d1(d), d2(d);
      const double angle = TurnAngle(c, j.pole, d1, d2);
      // A turn sharper than maxAngle is taken as a wanted corner and left. The limit has to be
      // below a half turn, where the two unit directions added below would cancel.
      if (angle < 0.0 || angle > maxAngle) break;
      double l1 = 0, l2 = 0;
      for (int k = 0; k < d; ++k) l1 += d1[k] * d1[k], l2 += d2[k] * d2[k];
      l1 = std::sqrt(l1);
      l2 = std::sqrt(l2);
      std::vector<double> bis(d), J(d), q(d);
      double lb = 0;
      for (int k = 0; k < d; ++k) {
        bis[k] = d1[k] / l1 + d2[k] / l2;
        lb += bis[k] * bis[k];
      }
      lb = std::sqrt(lb);
      c.cartesian(j.pole, J.data());
      // Both neighbours are placed on one line through the joint, along the bisector, at their old
      // distances. With the joint at the origin and legs (1, 0) and (0, 1), they go to about
      // (-0.71, -0.71) and (0.71, 0.71). The joint and the weights do not change.
      for (int k = 0; k < d; ++k) q[k] = J[k] - l1 * bis[k] / lb;
      c.setCartesian(j.pole - 1, q.data(), c.weight(j.pole - 1));
      for (int k = 0; k < d; ++k) q[k] = J[k] + l2 * bis[k] / lb;
      c.setCartesian(j.pole + 1, q.data(), c.weight(j.pole + 1));
      ++changed;
      break;
    }
  }
  return changed;
}

double MaxDeviation(const Nurbs& a, const Nurbs& b, int samplesPerSpan) {
  double worst = 0.0;
  std::vector<double> pa(a.dim), pb(b.dim);
  const double lo = a.lo(), hi = a.hi();
  for (int k = a.degree; k < a.count(); ++k) {
    const double k0 = std::max(lo, a.knots[k]);
    const double k1 = std::min(hi, a.knots[k + 1]);
    if (!(k1 > k0)) continue;
    for (int i = 0; i <= samplesPerSpan; ++i) {
      // Both curves are read at the same parameter, so a mere change of parametrisation also
      // counts as deviation. The spans are those of a, both ends of each are sampled, and
      // samplesPerSpan must be positive.
      const double u = k0 + (k1 - k0) * i / samplesPerSpan;
      Evaluate(a, u, 0, pa.data());
      Evaluate(b, u, 0, pb.data());
      worst = std::max(worst, Dist(pa.data(), pb.data(), std::min(a.dim, b.dim)));
    }
  }
  return worst;
}

}  // namespace gk_detail
