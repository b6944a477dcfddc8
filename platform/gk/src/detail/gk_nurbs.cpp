// Rational B-spline curves on the block core (see gk_nurbs.h).
#include "detail/gk_nurbs.h"

#include <algorithm>
#include <cmath>

namespace gk_detail {
namespace {

// Relative knot tolerance: knots closer than this are the same knot.
double KnotTol(const Nurbs& c) {
  // Starting at 1 keeps the tolerance at 1e-12 or more for tiny knots; a largest knot of 5000
  // raises it to 5e-9.
  double scale = 1.0;
  for (double k : c.knots) scale = std::max(scale, std::fabs(k));
  return 1e-12 * scale;
}

// The knot within tol of u, or u itself.
double Snapped(const Nurbs& c, double u, double tol) {
  for (double k : c.knots)
    if (std::fabs(k - u) <= tol) return k;
  return u;
}

double Dist(const double* a, const double* b, int dim) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s);
}

// Index of the last knot equal (within tol) to u, or -1.
int LastIndexOf(const Nurbs& c, double u, double tol) {
  // Searching from the end finds the last copy of a repeated knot, which Joints needs to turn the
  // index into a pole number.
  for (int k = static_cast<int>(c.knots.size()) - 1; k >= 0; --k)
    if (std::fabs(c.knots[k] - u) <= tol) return k;
  return -1;
}

// Clamped copy over the whole domain (no change for a clamped curve).
Nurbs Clamped(const Nurbs& c) {
  Nurbs out = c;
  // BlockCurve has no periodic flag, so SubsetCurve cannot clear it.
  out.periodic = false;
  SubsetCurve(c, c.lo(), c.hi(), 0.0, out);
  return out;
}

// Distinct interior knot values of the domain.
std::vector<double> InteriorKnots(const Nurbs& c) {
  // The result is a separate list, so callers can change the curve while they loop over it.
  std::vector<double> out;
  const double tol = KnotTol(c);
  for (int k = c.degree + 1; k < c.count(); ++k) {
    const double u = c.knots[k];
    if (u <= c.lo() + tol || u >= c.hi() - tol) continue;
    if (out.empty() || u > out.back() + tol) out.push_back(u);
  }
  return out;
}

}  // namespace

void Nurbs::cartesian(int i, double* out) const {
  const double* p = point(i);
  const double w = p[dim - 1];
  for (int k = 0; k < dim - 1; ++k) out[k] = p[k] / w;
}

void Nurbs::setCartesian(int i, const double* xyz, double w) {
  double* p = point(i);
  for (int k = 0; k < dim - 1; ++k) p[k] = xyz[k] * w;
  p[dim - 1] = w;
}

bool IsValid(const Nurbs& c) {
  if (c.degree < 1 || c.dim < 2 || !c.valid()) return false;
  for (double k : c.knots)
    if (!std::isfinite(k)) return false;
  // The negated test also rejects a NaN weight. Positive weights keep the division in cartesian
  // defined.
  for (int i = 0; i < c.count(); ++i)
    if (!(c.weight(i) > 0.0)) return false;
  for (double v : c.points)
    if (!std::isfinite(v)) return false;
  return true;
}

bool IsRational(const Nurbs& c) {
  const int n = c.count();
  if (n == 0) return false;
  const double w0 = c.weight(0);
  for (int i = 1; i < n; ++i)
    if (std::fabs(c.weight(i) - w0) > 1e-14 * std::fabs(w0)) return true;
  // Equal weights other than 1 still count as rational: weights 2, 2, 2 pass the loop and give
  // true here.
  return std::fabs(w0 - 1.0) > 1e-14;
}

void Evaluate(const Nurbs& c, double u, int nd, double* out) {
  if (c.periodic) u = WrapPeriodic(u, c.lo(), c.hi());
  const std::size_t size = static_cast<std::size_t>(nd + 1) * c.dim;
  // 64 doubles cover a 3D curve (dim 4) up to derivative order 15 without a heap allocation.
  double local[64];
  std::vector<double> heap;
  double* hom = local;
  if (size > 64) {
    heap.resize(size);
    hom = heap.data();
  }
  EvaluateCurve(c, u, nd, hom);
  RationalDerivatives(hom, c.space(), nd, out);
}

void InsertKnotTo(Nurbs& c, double u, int target) {
  if (!std::isfinite(u)) return;
  // Snap to an existing knot so that near-equal values do not make tiny spans.
  u = Snapped(c, u, KnotTol(c));
  // target is the total multiplicity wanted: with one copy present and target 3, two are inserted.
  // The zero fuzz works because u now equals the stored knot exactly.
  InsertKnot(c, u, target - Multiplicity(c.knots, u, 0.0));
}

bool Subset(const Nurbs& c, double a, double b, Nurbs& out) {
  Nurbs piece;
  if (!SubsetCurve(c, a, b, KnotTol(c), piece)) return false;
  out = std::move(piece);
  return true;
}

// Applies u -> s * u + t through the range ends. A negative s swaps them and so reverses the
// curve: range [0, 2] with s = -1, t = 5 gives from 5, to 3, and the result runs over [3, 5].
void MapKnots(Nurbs& c, double s, double t) {
  Reparametrise(c, s * c.lo() + t, s * c.hi() + t);
}

void Reparametrise(Nurbs& c, double from, double to) {
  // ReverseCurve keeps the range, so the affine map that follows works the same for both
  // directions. from and to must differ.
  if (from > to) ReverseCurve(c);
  ReparametriseCurve(c, std::min(from, to), std::max(from, to));
}

Nurbs ElevateDegree(const Nurbs& c, int times) {
  Nurbs out = c;
  // The cast selects the block overload, which works in place; a plain Nurbs argument would match
  // this function instead. On failure the degree stays as it was, which is how Merge notices it.
  if (ElevateDegree(static_cast<BlockCurve&>(out), times))
    out.periodic = false;
  else
    out = c;
  return out;
}

// Joins b to the end of a: both are clamped and brought to one degree, then b is rescaled and
// shifted to fit. The end of a must meet the start of b within tol. out is assigned last, so a
// false return leaves it alone.
bool Merge(const Nurbs& a0, const Nurbs& b0, double tol, bool removeJoint, Nurbs& out) {
  Nurbs a = Clamped(a0);
  Nurbs b = Clamped(b0);
  if (a.dim != b.dim) return false;
  if (a.degree < b.degree) a = ElevateDegree(a, b.degree - a.degree);
  if (b.degree < a.degree) b = ElevateDegree(b, a.degree - b.degree);
  if (a.degree != b.degree) return false;
  const int d = a.space();
  const int s = a.dim;
  std::vector<double> ea(d), sb(d);
  a.cartesian(a.count() - 1, ea.data());
  b.cartesian(0, sb.data());
  if (Dist(ea.data(), sb.data(), d) > tol) return false;
  // Scale b's weighted poles so that the shared pole has one weight (the curve is unchanged).
  const double f = a.weight(a.count() - 1) / b.weight(0);
  // A common factor on all four homogeneous values cancels in the division. With end weight 2 on a
  // and start weight 0.5 on b, the factor is 4.
  for (double& v : b.points) v *= f;
  const double shift = a.hi() - b.lo();
  for (double& k : b.knots) k += shift;
  const int p = a.degree;
  Nurbs m;
  m.degree = p;
  m.dim = a.dim;
  m.points = a.points;
  // The joint pole: the mean of the two end points (they agree within tol).
  double* joint = &m.points[(a.count() - 1) * s];
  for (int k = 0; k < s; ++k) joint[k] = 0.5 * (joint[k] + b.points[k]);
  m.points.insert(m.points.end(), b.points.begin() + s, b.points.end());
  // Dropping one knot of a and p + 1 of b leaves the joint with multiplicity p. For degree 2, 0 0
  // 0 1 1 1 and 1 1 1 2 2 2 give 0 0 0 1 1 2 2 2: eight knots for 3 + 3 - 1 poles.
  m.knots.assign(a.knots.begin(), a.knots.end() - 1);
  m.knots.insert(m.knots.end(), b.knots.begin() + p + 1, b.knots.end());
  // The result is ignored: a joint that cannot go within tol simply stays.
  if (removeJoint) RemoveKnotOnce(m, a.hi(), tol);
  out = std::move(m);
  return true;
}

// Removes one copy on a trial curve without a point check, then judges the whole curve by validity
// and sampled deviation. c changes only on success.
bool RemoveKnotOnce(Nurbs& c, double u, double tol) {
  const int r = LastIndexOf(c, u, KnotTol(c));
  if (r <= c.degree || r >= c.count()) return false;  // not an interior knot
  Nurbs trial = c;
  if (RemoveKnot(trial, c.knots[r], 1, 0.0, AnyRemoval) != 1) return false;
  if (!IsValid(trial)) return false;
  if (MaxDeviation(c, trial, 16) > tol) return false;
  c = std::move(trial);
  return true;
}

// Each pass tries one copy of each distinct interior knot, and passes repeat until one removes
// nothing. tol applies to each removal against the curve just before it, not to the sum.
int RemoveKnots(Nurbs& c, double tol) {
  int removed = 0;
  bool progress = true;
  while (progress) {
    progress = false;
    for (double u : InteriorKnots(c)) {
      if (RemoveKnotOnce(c, u, tol)) {
        ++removed;
        progress = true;
      }
    }
  }
  return removed;
}

// Returns the number of poles dropped, 0 for none, or -1 when the reduced curve would not be
// valid; c changes only for a positive result.
int MergeCoincidentPoles(Nurbs& c, double tol) {
  const int d = c.space();
  const int s = c.dim;
  std::vector<int> drop;
  std::vector<double> prev(d), cur(d);
  c.cartesian(0, prev.data());
  for (int i = 1; i < c.count(); ++i) {
    c.cartesian(i, cur.data());
    if (Dist(prev.data(), cur.data(), d) <= tol) {
      drop.push_back(i);
    } else {
      // prev is the last kept pole, so slow drift is not swallowed: poles at 0, 0.6 tol and 1.2
      // tol lose just the middle one.
      prev = cur;
    }
  }
  if (drop.empty()) return 0;
  const int n = c.count() - static_cast<int>(drop.size());
  // Besides being the minimum for the degree, this count keeps the clamp range below non-empty for
  // each erase.
  if (n < c.degree + 1) return -1;
  Nurbs out = c;
  out.periodic = false;
  out.points.clear();
  size_t di = 0;
  for (int i = 0; i < c.count(); ++i) {
    if (di < drop.size() && drop[di] == i) {
      ++di;
      continue;
    }
    out.points.insert(out.points.end(), &c.points[i * s], &c.points[(i + 1) * s]);
  }
  // One knot per dropped pole: the knot of the dropped pole's own span (index i + 1 for pole i
  // of a polyline), kept inside the interior so that clamped ends stay clamped.
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) {
    // Going from the back keeps the lower indices right. Pole i maps to knot i + 1 for degree 1
    // and i + 2 for degrees 2 and 3. Dropping the last pole of the polyline 0 0 1 2 3 3 gives 4,
    // clamped to 3, so the end pair survives.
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

// A knot repeated at least degree times makes the curve pass through a pole. For degree 2 and
// knots 0 0 0 1 1 2 2 2, the last 1 has index 4, so the joint is pole 4 - 2 = 2.
std::vector<Joint> Joints(const Nurbs& c) {
  std::vector<Joint> out;
  const double tol = KnotTol(c);
  for (double u : InteriorKnots(c)) {
    const int m = Multiplicity(c.knots, u, tol);
    if (m < c.degree) continue;
    const int la = LastIndexOf(c, u, tol);
    out.push_back({la - c.degree, u, m > c.degree});
  }
  return out;
}

// Measures the turn between the polygon legs into and out of pole J, which give the tangent
// directions there. J needs a neighbour on both sides. The legs stay in d1 and d2 for MakeG1.
double TurnAngle(const Nurbs& c, int J, std::vector<double>& d1, std::vector<double>& d2) {
  const int d = c.space();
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
  // A zero leg has no direction; the negative value tells callers that no angle exists.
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
  std::vector<double> d1(c.space()), d2(c.space());
  for (const Joint& j : Joints(c)) {
    // A gap or a missing neighbour counts as a break without measuring an angle.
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
  // In a polyline the neighbouring poles lie on the curve themselves, so they cannot be moved to
  // smooth a corner.
  if (c.degree < 2) return 0;
  int changed = 0;
  const int d = c.space();
  for (double u : G1Breaks(c, angleTol)) {
    if (knotRemoval && RemoveKnotOnce(c, u, removalTol)) {
      ++changed;
      continue;
    }
    // Joints are looked up again for each break because an earlier knot removal shifts the pole
    // numbers.
    for (const Joint& j : Joints(c)) {
      if (j.u != u || j.gap || j.pole < 1 || j.pole + 1 >= c.count()) continue;
      std::vector<double> d1(d), d2(d);
      const double angle = TurnAngle(c, j.pole, d1, d2);
      if (angle < 0.0 || angle > maxAngle) break;
      double l1 = 0, l2 = 0;
      for (int k = 0; k < d; ++k) l1 += d1[k] * d1[k], l2 += d2[k] * d2[k];
      l1 = std::sqrt(l1);
      l2 = std::sqrt(l2);
      std::vector<double> bis(d), J(d), q(d);
      double lb = 0;
      // The sum of the unit legs bisects the corner. Legs (2, 0) and (0, 3) give (1, 1), so the
      // neighbours move to J - (1.41, 1.41) and J + (2.12, 2.12). Leg lengths, weights and the
      // joint pole stay as they were.
      for (int k = 0; k < d; ++k) {
        bis[k] = d1[k] / l1 + d2[k] / l2;
        lb += bis[k] * bis[k];
      }
      lb = std::sqrt(lb);
      c.cartesian(j.pole, J.data());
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

// Compares both curves at equal parameters, so the same shape with another parametrisation still
// deviates. The spans are those of a, and samplesPerSpan must be at least 1.
double MaxDeviation(const Nurbs& a, const Nurbs& b, int samplesPerSpan) {
  double worst = 0.0;
  std::vector<double> pa(a.space()), pb(b.space());
  const double lo = a.lo(), hi = a.hi();
  for (int k = a.degree; k < a.count(); ++k) {
    const double k0 = std::max(lo, a.knots[k]);
    const double k1 = std::min(hi, a.knots[k + 1]);
    // Repeated knots make empty spans, which have nothing to sample.
    if (!(k1 > k0)) continue;
    for (int i = 0; i <= samplesPerSpan; ++i) {
      const double u = k0 + (k1 - k0) * i / samplesPerSpan;
      Evaluate(a, u, 0, pa.data());
      Evaluate(b, u, 0, pb.data());
      worst = std::max(worst, Dist(pa.data(), pb.data(), std::min(a.space(), b.space())));
    }
  }
  return worst;
}

}  // namespace gk_detail
