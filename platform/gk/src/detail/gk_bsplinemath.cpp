// The B-spline core on blocks of doubles (see gk_bsplinemath.h).
#include "detail/gk_bsplinemath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "detail/gk_scratch.h"

namespace gk_detail {
namespace {

double Binomial(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Basis functions of degree p at t in span (Piegl & Tiller A2.3) with caller memory: ndu holds
// (p + 1)^2 values, work 4 * (p + 1).
// The triangular table of Piegl & Tiller A2.3: ndu[r * (p + 1) + j] for r <= j is the basis
// function of degree j that starts at span - j + r; below the diagonal, the knot differences.
// work holds 2 * (p + 1) values.
void BasisTable(int span, double t, int p, const double* knots, double* ndu, double* work) {
  const int w = p + 1;
  double* left = work;
  double* right = work + w;
  auto NDU = [&](int r, int c) -> double& { return ndu[r * w + c]; };
  NDU(0, 0) = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = t - knots[span + 1 - j];
    right[j] = knots[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      NDU(j, r) = right[r + 1] + left[j - r];
      const double temp = NDU(j, r) != 0.0 ? NDU(r, j - 1) / NDU(j, r) : 0.0;
      NDU(r, j) = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    NDU(j, j) = saved;
  }
}

// Basis functions of degree p at t in span and their derivatives (A2.3) with caller memory:
// ndu holds (p + 1)^2 values, work (4 + nd) * (p + 1).
void BasisInto(int span, double t, int p, int nd, const double* knots, double* ders, double* ndu,
               double* work) {
  const int w = p + 1;
  double* a = work + 2 * w;  // two rows of w
  BasisTable(span, t, p, knots, ndu, work);
  auto NDU = [&](int r, int c) -> double& { return ndu[r * w + c]; };
  for (int j = 0; j <= p; ++j) ders[j] = NDU(j, p);
  const int top = std::min(nd, p);
  for (int k = p + 1; k <= nd; ++k) std::fill(ders + k * w, ders + (k + 1) * w, 0.0);
  if (top == 0) return;
  if (top == 1) {
    // First derivatives straight from the basis of degree p - 1 (column p - 1 of the table) and
    // the knot differences of degree p (row p below the diagonal).
    double right = 0.0;  // the term N_{r, p-1} / (u_{r+p} - u_r) shared by r - 1 and r
    for (int r = 0; r <= p; ++r) {
      const double left = right;
      right = 0.0;
      if (r < p && NDU(p, r) != 0.0) right = NDU(r, p - 1) / NDU(p, r);
      ders[w + r] = p * (left - right);
    }
    return;
  }
  auto A = [&](int s, int c) -> double& { return a[s * w + c]; };
  // The knot differences every derivative order divides by, inverted once.
  double* inv = work + 4 * w;
  for (int k = 1; k <= top; ++k)
    for (int c = 0; c <= p - k; ++c) {
      const double den = NDU(p - k + 1, c);
      inv[(k - 1) * w + c] = den != 0.0 ? 1.0 / den : 0.0;
    }
  auto INV = [&](int k, int c) { return inv[(k - 1) * w + c]; };
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    A(0, 0) = 1.0;
    for (int k = 1; k <= top; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        A(s2, 0) = A(s1, 0) * INV(k, rk);
        d = A(s2, 0) * NDU(rk, pk);
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        A(s2, j) = (A(s1, j) - A(s1, j - 1)) * INV(k, rk + j);
        d += A(s2, j) * NDU(rk + j, pk);
      }
      if (r <= pk) {
        A(s2, k) = -A(s1, k - 1) * INV(k, r);
        d += A(s2, k) * NDU(r, pk);
      }
      ders[k * w + r] = d;
      std::swap(s1, s2);
    }
  }
  double factor = p;
  for (int k = 1; k <= top; ++k) {
    for (int j = 0; j <= p; ++j) ders[k * w + j] *= factor;
    factor *= (p - k);
  }
}

// Basis values and derivatives in caller-sized memory (stack for degrees up to 15).
class Basis {
 public:
  Basis(int span, double t, int p, int nd, const double* knots)
      : ders_(static_cast<std::size_t>(nd + 1) * (p + 1)),
        ndu_(static_cast<std::size_t>(p + 1) * (p + 1)),
        work_(static_cast<std::size_t>(4 + nd) * (p + 1)) {
    BasisInto(span, t, p, nd, knots, ders_.data(), ndu_.data(), work_.data());
  }
  const double* row(int k, int p) { return ders_.data() + static_cast<std::size_t>(k) * (p + 1); }

 private:
  Scratch<64> ders_;
  Scratch<256> ndu_;
  Scratch<64> work_;
};

bool PointsWithin(const double* a, const double* b, int dim, double tol) {
  double d2 = 0.0;
  for (int k = 0; k < dim; ++k) d2 += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(d2) <= tol;
}

}  // namespace

bool BlockCurve::valid() const {
  if (degree < 0 || dim <= 0 || points.size() % static_cast<std::size_t>(dim) != 0) return false;
  const int n = count();
  if (n < degree + 1) return false;
  if (static_cast<int>(knots.size()) != n + degree + 1) return false;
  for (std::size_t k = 1; k < knots.size(); ++k)
    if (!(knots[k] >= knots[k - 1])) return false;
  return knots[n] > knots[degree];
}

bool HNet::valid() const {
  if (uDegree < 1 || vDegree < 1 || nu < uDegree + 1 || nv < vDegree + 1) return false;
  if (static_cast<int>(uKnots.size()) != nu + uDegree + 1) return false;
  if (static_cast<int>(vKnots.size()) != nv + vDegree + 1) return false;
  if (cw.size() != 4 * static_cast<std::size_t>(nu) * nv) return false;
  for (std::size_t k = 1; k < uKnots.size(); ++k)
    if (!(uKnots[k] >= uKnots[k - 1])) return false;
  for (std::size_t k = 1; k < vKnots.size(); ++k)
    if (!(vKnots[k] >= vKnots[k - 1])) return false;
  for (std::size_t k = 3; k < cw.size(); k += 4)
    if (!(cw[k] > 0.0) || !std::isfinite(cw[k])) return false;
  return uHigh() > uLow() && vHigh() > vLow();
}

int FindSpan(int n, int p, double t, const double* knots) {
  if (t >= knots[n]) {
    // The last non-empty span, so that the high end evaluates from the left.
    int s = n - 1;
    while (s > p && knots[s] == knots[s + 1]) --s;
    return s;
  }
  if (t <= knots[p]) {
    int s = p;
    while (s < n - 1 && knots[s] == knots[s + 1]) ++s;
    return s;
  }
  // A parameter that is not a number compares with nothing: it ends in a span inside the range.
  return static_cast<int>(std::upper_bound(knots + p, knots + n, t) - knots) - 1;
}

void BasisDerivatives(int span, double t, int p, int nd, const double* knots, double* ders) {
  Scratch<256> ndu(static_cast<std::size_t>(p + 1) * (p + 1));
  Scratch<64> work(static_cast<std::size_t>(4 + nd) * (p + 1));
  BasisInto(span, t, p, nd, knots, ders, ndu.data(), work.data());
}

void BasisDerivatives(int span, double t, int p, int nd, const std::vector<double>& knots,
                      std::vector<double>& ders) {
  ders.resize(static_cast<std::size_t>(nd + 1) * (p + 1));
  BasisDerivatives(span, t, p, nd, knots.data(), ders.data());
}

void EvaluateCurve(const BlockCurve& c, double t, int nd, double* out) {
  const int p = c.degree;
  const int span = FindSpan(c.count(), p, t, c.knots.data());
  EvaluateSpan(c.knots.data() + span - p + 1, c.point(span - p), p, c.dim, t, nd, out);
}

void EvaluateSpan(const double* knots, const double* points, int p, int dim, double t, int nd,
                  double* out) {
  const int w = p + 1;
  // In the span's own numbering the span is p - 1: its knots run from 0 to 2p - 1.
  const int span = p - 1;
  const double* U = knots;
  const int top = std::min(nd, p);
  Scratch<256> ndu(static_cast<std::size_t>(w) * w);
  Scratch<64> work(2 * static_cast<std::size_t>(w));
  BasisTable(span, t, p, U, ndu.data(), work.data());
  std::fill(out, out + static_cast<std::size_t>(nd + 1) * dim, 0.0);
  // Derivative k is the curve of degree p - k on the k-th difference points (Piegl & Tiller
  // A3.3, A3.4), whose basis functions the table already holds in its column p - k.
  const double* P = points;
  for (int r = 0; r <= p; ++r) {
    const double f = ndu.data()[r * w + p];
    const double* q = P + static_cast<std::size_t>(r) * dim;
    for (int i = 0; i < dim; ++i) out[i] += f * q[i];
  }
  if (top == 0) return;
  Scratch<256> diff(static_cast<std::size_t>(w) * dim);
  double* D = diff.data();
  std::copy_n(P, static_cast<std::size_t>(w) * dim, D);
  for (int k = 1; k <= top; ++k) {
    for (int i = 0; i <= p - k; ++i) {
      // Knots span - p + i + p + 1 and span - p + i + k in the curve's numbering.
      const double den = U[i + p] - U[i + k - 1];
      const double f = den != 0.0 ? (p - k + 1) / den : 0.0;
      double* d = D + static_cast<std::size_t>(i) * dim;
      const double* e = d + dim;
      for (int q = 0; q < dim; ++q) d[q] = f * (e[q] - d[q]);
    }
    double* o = out + static_cast<std::size_t>(k) * dim;
    for (int j = 0; j <= p - k; ++j) {
      const double f = ndu.data()[j * w + p - k];
      const double* d = D + static_cast<std::size_t>(j) * dim;
      for (int q = 0; q < dim; ++q) o[q] += f * d[q];
    }
  }
}

void RationalDerivatives(const double* hom, int d, int nd, double* out) {
  const int s = d + 1;
  const double inv = 1.0 / hom[d];
  for (int k = 0; k <= nd; ++k) {
    double* o = out + static_cast<std::size_t>(k) * d;
    const double* a = hom + static_cast<std::size_t>(k) * s;
    for (int q = 0; q < d; ++q) o[q] = a[q];
    double binomial = 1.0;  // k over i
    for (int i = 1; i <= k; ++i) {
      binomial = binomial * (k - i + 1) / i;
      const double wi = hom[static_cast<std::size_t>(i) * s + d];
      if (wi == 0.0) continue;  // a polynomial weight: nothing to take off
      const double f = binomial * wi;
      const double* prev = out + static_cast<std::size_t>(k - i) * d;
      for (int q = 0; q < d; ++q) o[q] -= f * prev[q];
    }
    for (int q = 0; q < d; ++q) o[q] *= inv;
  }
}

double WrapPeriodic(double t, double low, double high) {
  const double period = high - low;
  if (!(period > 0.0) || !std::isfinite(t)) return t;
  // The range itself stays as it is: its high end evaluates from the left, as without wrapping.
  if (t >= low && t <= high) return t;
  double r = std::fmod(t - low, period);
  if (r < 0.0) r += period;
  return low + r;
}

void EvaluateNet(const HNet& net, double u, double v, int order, std::vector<double>& out) {
  out.assign(3 * static_cast<std::size_t>(order) * order, 0.0);
  const NetView view{net.uDegree,       net.vDegree,       net.nu,       net.nv,
                     net.uKnots.data(), net.vKnots.data(), net.cw.data()};
  EvaluateNet(view, u, v, order, out.data());
}

void EvaluateNet(const NetView& net, double u, double v, int order, double* out) {
  const int d = order - 1;
  const int pu = net.uDegree, pv = net.vDegree;
  const int su = FindSpan(net.nu, pu, u, net.uKnots);
  const int sv = FindSpan(net.nv, pv, v, net.vKnots);
  Basis bu(su, u, pu, d, net.uKnots);
  Basis bv(sv, v, pv, d, net.vKnots);
  // Homogeneous derivatives A(k, l), 4 doubles each; only orders up to d in total are needed.
  Scratch<64> homs(4 * static_cast<std::size_t>(order) * order);
  double* hom = homs.data();
  std::fill(hom, hom + 4 * static_cast<std::size_t>(order) * order, 0.0);
  auto H = [&](int k, int l) {
    return hom + 4 * (static_cast<std::size_t>(k) + static_cast<std::size_t>(l) * order);
  };
  Scratch<64> rows(4 * static_cast<std::size_t>(pv + 1) * order);  // sum over u first
  for (int k = 0; k < order; ++k) {
    // Row k: sum over r of N_u^(k) times the v row, for the pv + 1 columns of the span.
    double* row = rows.data();
    std::fill(row, row + 4 * static_cast<std::size_t>(pv + 1), 0.0);
    const double* nuk = bu.row(k, pu);
    bool any = false;
    for (int r = 0; r <= pu; ++r) {
      const double b = nuk[r];
      if (b == 0.0) continue;
      any = true;
      const double* p = net.cw + 4 * (static_cast<std::size_t>(su - pu + r) * net.nv + (sv - pv));
      for (int i = 0; i < 4 * (pv + 1); ++i) row[i] += b * p[i];
    }
    if (!any) continue;
    for (int l = 0; l < order; ++l) {
      double* h = H(k, l);
      const double* nvl = bv.row(l, pv);
      for (int s = 0; s <= pv; ++s) {
        const double b = nvl[s];
        const double* q = row + 4 * s;
        h[0] += b * q[0];
        h[1] += b * q[1];
        h[2] += b * q[2];
        h[3] += b * q[3];
      }
    }
  }
  std::fill(out, out + 3 * static_cast<std::size_t>(order) * order, 0.0);
  auto S = [&](int k, int l) {
    return &out[3 * (static_cast<std::size_t>(k) + static_cast<std::size_t>(l) * order)];
  };
  const double w00 = H(0, 0)[3];
  for (int k = 0; k < order; ++k) {
    for (int l = 0; l < order; ++l) {
      double v3[3] = {H(k, l)[0], H(k, l)[1], H(k, l)[2]};
      for (int j = 1; j <= l; ++j) {
        const double f = Binomial(l, j) * H(0, j)[3];
        for (int c = 0; c < 3; ++c) v3[c] -= f * S(k, l - j)[c];
      }
      for (int i = 1; i <= k; ++i) {
        const double f = Binomial(k, i) * H(i, 0)[3];
        for (int c = 0; c < 3; ++c) v3[c] -= f * S(k - i, l)[c];
        for (int j = 1; j <= l; ++j) {
          const double g = Binomial(k, i) * Binomial(l, j) * H(i, j)[3];
          for (int c = 0; c < 3; ++c) v3[c] -= g * S(k - i, l - j)[c];
        }
      }
      for (int c = 0; c < 3; ++c) S(k, l)[c] = v3[c] / w00;
    }
  }
}

int Multiplicity(const std::vector<double>& knots, double t, double fuzz) {
  int m = 0;
  for (double k : knots)
    if (std::fabs(k - t) <= fuzz) ++m;
  return m;
}

int InsertKnot(BlockCurve& c, double t, int times) {
  const int p = c.degree, n = c.count(), dim = c.dim;
  if (times <= 0 || !(t >= c.knots[p] && t <= c.knots[n])) return 0;
  const int s = Multiplicity(c.knots, t, 0.0);
  const int r = std::min(times, p - s);
  if (r <= 0) return 0;
  // The span with knots[span] <= t < knots[span + 1]; at the high end of an unclamped vector
  // that is span n, which the evaluation span search would not give.
  int span = static_cast<int>(std::upper_bound(c.knots.begin() + p, c.knots.begin() + n, t) -
                              c.knots.begin()) -
             1;
  if (t == c.knots[n]) span = n;
  const std::vector<double>& U = c.knots;
  // NURBS Book A5.1: the affected points are kept aside first.
  const int wn = p - s + 1;
  Scratch<128> tmp(static_cast<std::size_t>(wn) * dim);
  auto R = [&](int i) { return tmp.data() + static_cast<std::size_t>(i) * dim; };
  for (int i = 0; i < wn; ++i) std::copy_n(c.point(span - p + i), dim, R(i));
  // The tail (points from span - s on) moves up by r; the r points between are written below.
  const std::size_t cut = static_cast<std::size_t>(span - s) * dim;
  const std::size_t grown = static_cast<std::size_t>(n + r) * dim;
  if (c.points.capacity() >= grown) {
    c.points.resize(grown);
    std::memmove(c.points.data() + cut + static_cast<std::size_t>(r) * dim, c.points.data() + cut,
                 sizeof(double) * (static_cast<std::size_t>(n) * dim - cut));
  } else {
    // One pass into memory of the final size rather than a reallocation and a move.
    std::vector<double> q;
    q.reserve(grown);
    q.insert(q.end(), c.points.begin(), c.points.begin() + cut);
    q.resize(cut + static_cast<std::size_t>(r) * dim);
    q.insert(q.end(), c.points.begin() + cut, c.points.end());
    c.points.swap(q);
  }
  int L = 0;
  for (int j = 1; j <= r; ++j) {
    L = span - p + j;
    for (int i = 0; i <= p - j - s; ++i) {
      const double alpha = (t - U[L + i]) / (U[i + span + 1] - U[L + i]);
      double* a = R(i);
      const double* b = R(i + 1);
      for (int q = 0; q < dim; ++q) a[q] = alpha * b[q] + (1.0 - alpha) * a[q];
    }
    std::copy_n(R(0), dim, c.point(L));
    std::copy_n(R(p - j - s), dim, c.point(span + r - j - s));
  }
  for (int i = L + 1; i < span - s; ++i) std::copy_n(R(i - L), dim, c.point(i));
  c.knots.insert(c.knots.begin() + span + 1, r, t);
  return r;
}

bool AnyRemoval(const double*, const double*, int, double) {
  return true;
}

bool RowsWithin(const double* a, const double* b, int dim, double tol) {
  for (int k = 0; k + 3 < dim; k += 4)
    if (!PointsWithin(a + k, b + k, 4, tol)) return false;
  return true;
}

int RemoveKnot(BlockCurve& c, double t, int times, double tol, RemovalCheck within) {
  // NURBS Book A5.8 on blocks.
  const int p = c.degree, dim = c.dim;
  const int n = c.count() - 1;  // index of the last point
  const int m = n + p + 1;
  // Only knots inside the parameter range can go.
  if (times <= 0 || !(t > c.knots[p] && t < c.knots[n + 1])) return 0;
  int r = -1;
  for (int k = 0; k <= m; ++k)
    if (c.knots[k] == t) r = k;
  if (r < 0) return 0;
  const int s = Multiplicity(c.knots, t, 0.0);
  const int ord = p + 1;
  const int fout = (2 * r - s - p) / 2;
  int first = r - p, last = r - s;
  std::vector<double> temp(static_cast<std::size_t>(2 * p + 1) * dim);
  std::vector<double> mix(dim);
  auto T = [&](int i) { return temp.data() + static_cast<std::size_t>(i) * dim; };
  auto P = [&](int i) { return c.point(i); };
  int removed = 0;
  for (; removed < times; ++removed) {
    if (s - removed <= 0 || first - 1 < 0 || last + 1 > n) break;
    const int off = first - 1;
    std::copy_n(P(off), dim, T(0));
    std::copy_n(P(last + 1), dim, T(last + 1 - off));
    int i = first, j = last, ii = 1, jj = last - off;
    bool ok = false;
    while (j - i > removed) {
      const double alfi = (t - c.knots[i]) / (c.knots[i + ord + removed] - c.knots[i]);
      const double alfj = (t - c.knots[j - removed]) / (c.knots[j + ord] - c.knots[j - removed]);
      for (int q = 0; q < dim; ++q) {
        T(ii)[q] = (P(i)[q] - (1.0 - alfi) * T(ii - 1)[q]) / alfi;
        T(jj)[q] = (P(j)[q] - alfj * T(jj + 1)[q]) / (1.0 - alfj);
      }
      ++i;
      ++ii;
      --j;
      --jj;
    }
    if (j - i < removed) {
      ok = within(T(ii - 1), T(jj + 1), dim, tol);
    } else {
      const double alfi = (t - c.knots[i]) / (c.knots[i + ord + removed] - c.knots[i]);
      for (int q = 0; q < dim; ++q)
        mix[q] = alfi * T(ii + removed + 1)[q] + (1.0 - alfi) * T(ii - 1)[q];
      ok = within(P(i), mix.data(), dim, tol);
    }
    if (!ok) break;
    i = first;
    j = last;
    while (j - i > removed) {
      std::copy_n(T(i - off), dim, P(i));
      std::copy_n(T(j - off), dim, P(j));
      ++i;
      --j;
    }
    --first;
    ++last;
  }
  if (removed == 0) return 0;
  for (int k = r + 1; k <= m; ++k) c.knots[k - removed] = c.knots[k];
  c.knots.resize(c.knots.size() - removed);
  int j = fout, i = j;
  for (int k = 1; k < removed; ++k) {
    if (k % 2 == 1)
      ++i;
    else
      --j;
  }
  for (int k = i + 1; k <= n; ++k, ++j) std::copy_n(P(k), dim, P(j));
  c.points.resize(c.points.size() - static_cast<std::size_t>(removed) * dim);
  return removed;
}

bool SubsetCurve(const BlockCurve& c, double a, double b, double fuzz, BlockCurve& out) {
  const int p = c.degree;
  const double lo = c.lo(), hi = c.hi();
  if (!(a < b) || a < lo - fuzz || b > hi + fuzz) return false;
  a = std::max(a, lo);
  b = std::min(b, hi);
  BlockCurve w = c;
  // Snap the bounds onto existing knots within fuzz, so no sliver spans are made.
  for (double k : w.knots) {
    if (std::fabs(k - a) <= fuzz) a = k;
    if (std::fabs(k - b) <= fuzz) b = k;
  }
  InsertKnot(w, a, p);
  InsertKnot(w, b, p);
  int s = -1;
  for (int k = 0; k < static_cast<int>(w.knots.size()); ++k)
    if (w.knots[k] == a) s = k;
  int t = -1;
  for (int k = static_cast<int>(w.knots.size()) - 1; k >= 0; --k)
    if (w.knots[k] == b) t = k;
  const int firstPoint = s - p, lastPoint = t - 1;
  if (firstPoint < 0 || lastPoint >= w.count() || lastPoint - firstPoint < p) return false;
  BlockCurve piece;
  piece.degree = p;
  piece.dim = w.dim;
  piece.knots.assign(p + 1, a);
  piece.knots.insert(piece.knots.end(), w.knots.begin() + s + 1, w.knots.begin() + t);
  piece.knots.insert(piece.knots.end(), p + 1, b);
  piece.points.assign(w.point(firstPoint), w.point(lastPoint) + w.dim);
  if (!piece.valid()) return false;
  out = std::move(piece);
  return true;
}

void ReverseCurve(BlockCurve& c) {
  const double lo = c.lo(), hi = c.hi();
  // u -> lo + hi - u keeps the range; its ends map onto each other exactly.
  for (double& x : c.knots) x = x == lo ? hi : x == hi ? lo : lo + hi - x;
  std::reverse(c.knots.begin(), c.knots.end());
  const int n = c.count();
  for (int i = 0; i < n / 2; ++i)
    std::swap_ranges(c.point(i), c.point(i) + c.dim, c.point(n - 1 - i));
}

void ReparametriseCurve(BlockCurve& c, double low, double high) {
  const double a = c.lo(), b = c.hi();
  const double scale = (high - low) / (b - a);
  for (double& k : c.knots) {
    // The range ends stay exact; everything else maps affinely.
    if (k == a)
      k = low;
    else if (k == b)
      k = high;
    else
      k = low + (k - a) * scale;
  }
}

bool ElevateDegree(BlockCurve& c, int times) {
  BlockCurve w;
  if (!SubsetCurve(c, c.lo(), c.hi(), 0.0, w)) return false;
  if (times <= 0) {
    c = std::move(w);
    return true;
  }
  const int p = w.degree, s = w.dim;
  // Distinct interior knots with their multiplicities.
  std::vector<double> inner;
  std::vector<int> mult;
  for (int k = p + 1; k < w.count(); ++k) {
    if (!inner.empty() && w.knots[k] == inner.back()) {
      ++mult.back();
    } else {
      inner.push_back(w.knots[k]);
      mult.push_back(1);
    }
  }
  for (std::size_t i = 0; i < inner.size(); ++i)
    if (mult[i] > p) return false;  // a gap: the pieces do not join
  // Every span a Bezier segment; segment j has points j*p .. j*p + p.
  for (double u : inner) InsertKnot(w, u, p);
  const int segments = static_cast<int>(inner.size()) + 1;
  if (w.count() != segments * p + 1) return false;
  const int q = p + times;
  BlockCurve out;
  out.degree = q;
  out.dim = s;
  std::vector<double> seg, up;
  for (int j = 0; j < segments; ++j) {
    seg.assign(w.point(j * p), w.point(j * p + p) + s);
    for (int e = p; e < q; ++e) {
      up.assign(static_cast<std::size_t>(e + 2) * s, 0.0);
      for (int i = 0; i <= e + 1; ++i) {
        const double a = static_cast<double>(i) / (e + 1);
        for (int m = 0; m < s; ++m) {
          const double prev = i > 0 ? seg[(i - 1) * s + m] : 0.0;
          const double cur = i <= e ? seg[i * s + m] : 0.0;
          up[i * s + m] = a * prev + (1.0 - a) * cur;
        }
      }
      seg.swap(up);
    }
    out.points.insert(out.points.end(), seg.begin() + (j == 0 ? 0 : s), seg.end());
  }
  out.knots.assign(q + 1, w.lo());
  for (double u : inner) out.knots.insert(out.knots.end(), q, u);
  out.knots.insert(out.knots.end(), q + 1, w.hi());
  // Give back the continuity the curve had at its interior knots: those copies come out exactly
  // (to rounding, relative to the size of the points).
  double size = 1.0;
  for (double x : out.points) size = std::max(size, std::fabs(x));
  for (std::size_t i = 0; i < inner.size(); ++i)
    RemoveKnot(out, inner[i], q - (mult[i] + times), 1e-10 * size, PointsWithin);
  c = std::move(out);
  return true;
}

BlockCurve NetAsUCurve(const HNet& net) {
  BlockCurve c;
  c.degree = net.uDegree;
  c.dim = 4 * net.nv;
  c.knots = net.uKnots;
  c.points = net.cw;
  return c;
}

void UCurveToNet(const BlockCurve& c, int vDegree, const std::vector<double>& vKnots, int nv,
                 HNet& net) {
  net.uDegree = c.degree;
  net.uKnots = c.knots;
  net.nu = c.count();
  net.vDegree = vDegree;
  net.vKnots = vKnots;
  net.nv = nv;
  net.cw = c.points;
}

void DistinctKnots(const std::vector<double>& flat, std::vector<double>& values,
                   std::vector<int>& mults) {
  values.clear();
  mults.clear();
  for (double k : flat) {
    if (!values.empty() && k == values.back()) {
      ++mults.back();
    } else {
      values.push_back(k);
      mults.push_back(1);
    }
  }
}

HNet Transpose(const HNet& net) {
  HNet t{net.vDegree,
         net.uDegree,
         net.nv,
         net.nu,
         net.vKnots,
         net.uKnots,
         std::vector<double>(net.cw.size())};
  for (int i = 0; i < net.nu; ++i)
    for (int j = 0; j < net.nv; ++j) std::copy(net.at(i, j), net.at(i, j) + 4, t.at(j, i));
  return t;
}

}  // namespace gk_detail
