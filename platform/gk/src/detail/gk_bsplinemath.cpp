// B-spline mathematics on plain arrays (see gk_bsplinemath.h).
#include "detail/gk_bsplinemath.h"

#include <algorithm>
#include <cmath>

namespace gk_netmath {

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

int FindSpan(int n, int p, double t, const std::vector<double>& knots) {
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
  int low = p, high = n;
  int mid = (low + high) / 2;
  while (t < knots[mid] || t >= knots[mid + 1]) {
    if (t < knots[mid])
      high = mid;
    else
      low = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

void BasisDerivatives(int span, double t, int p, int nd, const std::vector<double>& knots,
                      std::vector<double>& ders) {
  const int w = p + 1;
  ders.assign(static_cast<std::size_t>(nd + 1) * w, 0.0);
  std::vector<double> ndu(static_cast<std::size_t>(w) * w), left(w), right(w);
  auto NDU = [&](int r, int c) -> double& { return ndu[static_cast<std::size_t>(r) * w + c]; };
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
  for (int j = 0; j <= p; ++j) ders[j] = NDU(j, p);
  const int top = std::min(nd, p);
  std::vector<double> a(2 * static_cast<std::size_t>(w));
  auto A = [&](int s, int c) -> double& { return a[static_cast<std::size_t>(s) * w + c]; };
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    A(0, 0) = 1.0;
    for (int k = 1; k <= top; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        A(s2, 0) = NDU(pk + 1, rk) != 0.0 ? A(s1, 0) / NDU(pk + 1, rk) : 0.0;
        d = A(s2, 0) * NDU(rk, pk);
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        A(s2, j) =
            NDU(pk + 1, rk + j) != 0.0 ? (A(s1, j) - A(s1, j - 1)) / NDU(pk + 1, rk + j) : 0.0;
        d += A(s2, j) * NDU(rk + j, pk);
      }
      if (r <= pk) {
        A(s2, k) = NDU(pk + 1, r) != 0.0 ? -A(s1, k - 1) / NDU(pk + 1, r) : 0.0;
        d += A(s2, k) * NDU(r, pk);
      }
      ders[static_cast<std::size_t>(k) * w + r] = d;
      std::swap(s1, s2);
    }
  }
  double factor = p;
  for (int k = 1; k <= top; ++k) {
    for (int j = 0; j <= p; ++j) ders[static_cast<std::size_t>(k) * w + j] *= factor;
    factor *= (p - k);
  }
}

double WrapPeriodic(double t, double low, double high) {
  const double period = high - low;
  if (!(period > 0.0) || !std::isfinite(t)) return t;
  if (t >= low && t < high) return t;
  double r = std::fmod(t - low, period);
  if (r < 0.0) r += period;
  return low + r;
}

namespace {
double Binomial(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}
}  // namespace

void EvaluateNet(const HNet& net, double u, double v, int order, std::vector<double>& out) {
  const int d = order - 1;
  const int pu = net.uDegree, pv = net.vDegree;
  const int su = FindSpan(net.nu, pu, u, net.uKnots);
  const int sv = FindSpan(net.nv, pv, v, net.vKnots);
  std::vector<double> nu, nv;
  BasisDerivatives(su, u, pu, d, net.uKnots, nu);
  BasisDerivatives(sv, v, pv, d, net.vKnots, nv);
  // Homogeneous derivatives A(k, l), 4 doubles each.
  std::vector<double> hom(4 * static_cast<std::size_t>(order) * order, 0.0);
  for (int k = 0; k < order; ++k) {
    for (int l = 0; l < order; ++l) {
      double* h = &hom[4 * (static_cast<std::size_t>(k) + static_cast<std::size_t>(l) * order)];
      for (int r = 0; r <= pu; ++r) {
        const double bu = nu[static_cast<std::size_t>(k) * (pu + 1) + r];
        if (bu == 0.0) continue;
        for (int s = 0; s <= pv; ++s) {
          const double b = bu * nv[static_cast<std::size_t>(l) * (pv + 1) + s];
          if (b == 0.0) continue;
          const double* p = net.at(su - pu + r, sv - pv + s);
          for (int c = 0; c < 4; ++c) h[c] += b * p[c];
        }
      }
    }
  }
  auto H = [&](int k, int l) {
    return &hom[4 * (static_cast<std::size_t>(k) + static_cast<std::size_t>(l) * order)];
  };
  out.assign(3 * static_cast<std::size_t>(order) * order, 0.0);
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

void InsertKnot(BlockCurve& c, double t, int times) {
  if (times <= 0) return;
  const int p = c.degree, n = c.count(), dim = c.dim;
  int s = 0;
  for (double k : c.knots)
    if (k == t) ++s;
  const int r = std::min(times, p + 1 - s);
  if (r <= 0) return;
  // The span with knots[span] <= t < knots[span + 1]; at the high end of an unclamped vector
  // that is span n, which the evaluation span search would not give.
  int span = p;
  while (span < n && c.knots[span + 1] <= t) ++span;
  // Knot vector.
  std::vector<double> knots(c.knots.begin(), c.knots.begin() + span + 1);
  knots.insert(knots.end(), r, t);
  knots.insert(knots.end(), c.knots.begin() + span + 1, c.knots.end());
  // Points (NURBS Book A5.1 on blocks).
  std::vector<double> pts(static_cast<std::size_t>(n + r) * dim);
  auto P = [&](int i) { return c.points.data() + static_cast<std::size_t>(i) * dim; };
  auto Q = [&](int i) { return pts.data() + static_cast<std::size_t>(i) * dim; };
  for (int i = 0; i <= span - p; ++i) std::copy(P(i), P(i) + dim, Q(i));
  for (int i = span - s; i < n; ++i) std::copy(P(i), P(i) + dim, Q(i + r));
  const int wn = p - s + 1;
  std::vector<double> tmp(static_cast<std::size_t>(std::max(wn, 1)) * dim);
  auto R = [&](int i) { return tmp.data() + static_cast<std::size_t>(i) * dim; };
  for (int i = 0; i < wn; ++i) std::copy(P(span - p + i), P(span - p + i) + dim, R(i));
  int L = 0;
  for (int j = 1; j <= r; ++j) {
    L = span - p + j;
    for (int i = 0; i <= p - j - s; ++i) {
      const double alpha = (t - c.knots[L + i]) / (c.knots[i + span + 1] - c.knots[L + i]);
      for (int q = 0; q < dim; ++q) R(i)[q] = alpha * R(i + 1)[q] + (1.0 - alpha) * R(i)[q];
    }
    std::copy(R(0), R(0) + dim, Q(L));
    std::copy(R(p - j - s), R(p - j - s) + dim, Q(span + r - j - s));
  }
  for (int i = L + 1; i < span - s; ++i) std::copy(R(i - L), R(i - L) + dim, Q(i));
  c.knots.swap(knots);
  c.points.swap(pts);
}

bool RowsWithin(const double* a, const double* b, int dim, double tol) {
  for (int k = 0; k + 3 < dim; k += 4) {
    double d2 = 0.0;
    for (int c = 0; c < 4; ++c) d2 += (a[k + c] - b[k + c]) * (a[k + c] - b[k + c]);
    if (std::sqrt(d2) > tol) return false;
  }
  return true;
}

int RemoveKnot(BlockCurve& c, double t, int times, double tol, RemovalCheck within) {
  // NURBS Book A5.8 on blocks.
  const int p = c.degree, dim = c.dim;
  int n = c.count() - 1;  // index of the last point
  int m = n + p + 1;
  int r = -1;
  for (int k = 0; k <= m; ++k)
    if (c.knots[k] == t) r = k;
  if (r < 0) return 0;
  int s = 0;
  for (double k : c.knots)
    if (k == t) ++s;
  // Only knots inside the parameter range can go.
  if (!(t > c.knots[p] && t < c.knots[n + 1])) return 0;
  const int ord = p + 1;
  const int fout = (2 * r - s - p) / 2;
  int first = r - p, last = r - s;
  std::vector<double> temp(static_cast<std::size_t>(2 * p + 1) * dim);
  auto T = [&](int i) { return temp.data() + static_cast<std::size_t>(i) * dim; };
  auto P = [&](int i) { return c.points.data() + static_cast<std::size_t>(i) * dim; };
  int removed = 0;
  for (; removed < times; ++removed) {
    if (s - removed <= 0 || first - 1 < 0 || last + 1 > n) break;
    const int off = first - 1;
    std::copy(P(off), P(off) + dim, T(0));
    std::copy(P(last + 1), P(last + 1) + dim, T(last + 1 - off));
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
      std::vector<double> mix(dim);
      for (int q = 0; q < dim; ++q)
        mix[q] = alfi * T(ii + removed + 1)[q] + (1.0 - alfi) * T(ii - 1)[q];
      ok = within(P(i), mix.data(), dim, tol);
    }
    if (!ok) break;
    i = first;
    j = last;
    while (j - i > removed) {
      std::copy(T(i - off), T(i - off) + dim, P(i));
      std::copy(T(j - off), T(j - off) + dim, P(j));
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
  for (int k = i + 1; k <= n; ++k, ++j) std::copy(P(k), P(k) + dim, P(j));
  c.points.resize(c.points.size() - static_cast<std::size_t>(removed) * dim);
  return removed;
}

bool SubsetCurve(const BlockCurve& c, double a, double b, double fuzz, BlockCurve& out) {
  const int p = c.degree;
  const double lo = c.knots[p], hi = c.knots[c.count()];
  if (!(a < b) || a < lo - fuzz || b > hi + fuzz) return false;
  a = std::max(a, lo);
  b = std::min(b, hi);
  BlockCurve w = c;
  // Snap the bounds onto existing knots within fuzz, so no sliver spans are made.
  for (double k : w.knots) {
    if (std::fabs(k - a) <= fuzz) a = k;
    if (std::fabs(k - b) <= fuzz) b = k;
  }
  auto mult = [&](double t) {
    int m = 0;
    for (double k : w.knots)
      if (k == t) ++m;
    return m;
  };
  InsertKnot(w, a, p - mult(a));
  InsertKnot(w, b, p - mult(b));
  int s = -1;
  for (int k = 0; k < static_cast<int>(w.knots.size()); ++k)
    if (w.knots[k] == a) s = k;
  int t = -1;
  for (int k = static_cast<int>(w.knots.size()) - 1; k >= 0; --k)
    if (w.knots[k] == b) t = k;
  const int firstPoint = s - p, lastPoint = t - 1;
  if (firstPoint < 0 || lastPoint >= w.count() || lastPoint - firstPoint < p) return false;
  out.degree = p;
  out.dim = w.dim;
  out.knots.assign(p + 1, a);
  out.knots.insert(out.knots.end(), w.knots.begin() + s + 1, w.knots.begin() + t);
  out.knots.insert(out.knots.end(), p + 1, b);
  out.points.assign(w.point(firstPoint), w.point(lastPoint) + w.dim);
  return out.valid();
}

void ReverseCurve(BlockCurve& c) {
  const double lo = c.knots.front(), hi = c.knots.back();
  std::vector<double> k(c.knots.rbegin(), c.knots.rend());
  for (double& x : k) x = lo + hi - x;
  c.knots.swap(k);
  const int n = c.count();
  for (int i = 0; i < n / 2; ++i)
    std::swap_ranges(c.point(i), c.point(i) + c.dim, c.point(n - 1 - i));
}

void ReparametriseCurve(BlockCurve& c, double low, double high) {
  const double a = c.knots[c.degree], b = c.knots[c.count()];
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

HNet Transpose(const HNet& net) {
  HNet t;
  t.uDegree = net.vDegree;
  t.vDegree = net.uDegree;
  t.nu = net.nv;
  t.nv = net.nu;
  t.uKnots = net.vKnots;
  t.vKnots = net.uKnots;
  t.cw.resize(net.cw.size());
  for (int i = 0; i < net.nu; ++i)
    for (int j = 0; j < net.nv; ++j) std::copy(net.at(i, j), net.at(i, j) + 4, t.at(j, i));
  return t;
}

}  // namespace gk_netmath
