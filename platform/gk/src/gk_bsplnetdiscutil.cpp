// Gk_BSplNetDiscUtil: G1 breaks of a B-spline net and their smoothing (see the header).
#include "gk/gk_bsplnetdiscutil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_netbridge.h"
#include "gk/gk_def.h"

using gk_detail::HNet;

namespace {

struct Joint {
  double t;   // knot value
  int index;  // control row on the surface at the joint
};

// Interior knots of multiplicity exactly the degree (C0 joints) of the u direction.
std::vector<Joint> Joints(const HNet& n) {
  std::vector<Joint> out;
  const int p = n.uDegree;
  int k = p + 1;
  while (k < n.nu) {
    int m = 1;
    while (k + m < n.nu && n.uKnots[k + m] == n.uKnots[k]) ++m;
    if (m == p && n.uKnots[k] > n.uLow() && n.uKnots[k] < n.uHigh())
      out.push_back({n.uKnots[k], k - 1});
    k += m;
  }
  return out;
}

void Cart(const double* h, double* c) {
  for (int i = 0; i < 3; ++i) c[i] = h[i] / h[3];
}

double Norm(const double* v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Dot(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// Turn of one row at the joint (0 when a leg is too short to have a direction).
double Turn(const HNet& n, int k, int j) {
  double a[3], b[3], c[3], left[3], right[3];
  Cart(n.at(k - 1, j), a);
  Cart(n.at(k, j), b);
  Cart(n.at(k + 1, j), c);
  for (int i = 0; i < 3; ++i) {
    left[i] = b[i] - a[i];
    right[i] = c[i] - b[i];
  }
  const double dl = Norm(left), dr = Norm(right);
  if (dl < Gk_Def::FuzzPos || dr < Gk_Def::FuzzPos) return 0.0;
  const double dot = left[0] * right[0] + left[1] * right[1] + left[2] * right[2];
  return std::acos(std::clamp(dot / (dl * dr), -1.0, 1.0));
}

double MaxRowTurn(const HNet& n, int k) {
  double worst = 0.0;
  for (int j = 0; j < n.nv; ++j) worst = std::max(worst, Turn(n, k, j));
  return worst;
}

// The one-sided state of the joint at row k at v: the u derivatives before and after the joint
// and the v derivative along it, each up to a positive factor, and the basis of the v span.
struct JointSample {
  double left[3], right[3], along[3];
  bool valid = false;  // false where the joint point has no positive weight
  int span = 0;
  std::vector<double> basis;  // v basis functions of the span
};

JointSample SampleJoint(const HNet& n, int k, double v) {
  JointSample out;
  const int q = n.vDegree;
  out.span = gk_detail::FindSpan(n.nv, q, v, n.vKnots);
  std::vector<double> ders;
  gk_detail::BasisDerivatives(out.span, v, q, 1, n.vKnots, ders);
  out.basis.assign(ders.begin(), ders.begin() + q + 1);
  double c[4] = {0, 0, 0, 0}, cv[4] = {0, 0, 0, 0}, dl[4] = {0, 0, 0, 0}, dr[4] = {0, 0, 0, 0};
  for (int r = 0; r <= q; ++r) {
    const int j = out.span - q + r;
    const double b = ders[r], db = ders[q + 1 + r];
    const double *prev = n.at(k - 1, j), *mid = n.at(k, j), *next = n.at(k + 1, j);
    for (int i = 0; i < 4; ++i) {
      c[i] += b * mid[i];
      cv[i] += db * mid[i];
      dl[i] += b * (mid[i] - prev[i]);
      dr[i] += b * (next[i] - mid[i]);
    }
  }
  if (!(c[3] > 0.0)) return out;
  for (int i = 0; i < 3; ++i) {
    const double s = c[i] / c[3];
    out.along[i] = cv[i] - s * cv[3];
    out.left[i] = dl[i] - s * dl[3];
    out.right[i] = dr[i] - s * dr[3];
  }
  out.valid = true;
  return out;
}

// Parameters along the joint line where it is sampled: every non-empty v span at 8 stations.
std::vector<double> JointStations(const HNet& n) {
  constexpr int kPerSpan = 8;
  std::vector<double> out;
  for (int s = n.vDegree; s < n.nv; ++s) {
    const double a = n.vKnots[s], b = n.vKnots[s + 1];
    if (!(b > a)) continue;
    for (int i = 0; i <= kPerSpan; ++i) out.push_back(a + (b - a) * i / kPerSpan);
  }
  return out;
}

// Angle between the surface normals of the patches before and after the joint at row k, at v on
// the joint line; negative where either side has no normal (a pole, a vanishing derivative).
double NormalTurn(const HNet& n, int k, double v) {
  const JointSample js = SampleJoint(n, k, v);
  if (!js.valid) return -1.0;
  double nl[3], nr[3], both[3];
  Cross(js.left, js.along, nl);
  Cross(js.right, js.along, nr);
  constexpr double kCollapsed = 1.0e-9;
  const double along2 = Dot(js.along, js.along);
  const double ml = Norm(nl), mr = Norm(nr);
  if (ml == 0.0 || mr == 0.0 || ml <= kCollapsed * (Dot(js.left, js.left) + along2) ||
      mr <= kCollapsed * (Dot(js.right, js.right) + along2))
    return -1.0;
  Cross(nl, nr, both);
  return std::atan2(Norm(both), Dot(nl, nr));
}

// The largest normal turn across the joint at row k, sampled along the joint.
double MaxNormalTurn(const HNet& n, int k) {
  double worst = 0.0;
  for (const double v : JointStations(n)) worst = std::max(worst, NormalTurn(n, k, v));
  return worst;
}

// A symmetric band matrix of size m and half bandwidth w: entry (i, j), j <= i <= j + w, at
// i * (w + 1) + (i - j).
struct Band {
  int m, w;
  std::vector<double> a;
  Band(int size, int width)
      : m(size), w(width), a(static_cast<std::size_t>(size) * (width + 1), 0.0) {}
  double& at(int i, int j) { return a[static_cast<std::size_t>(i) * (w + 1) + (i - j)]; }
};

// Solves band x = b in place by Cholesky; false when the matrix is not positive definite.
bool SolveBand(Band& l, std::vector<double>& b) {
  const int m = l.m, w = l.w;
  for (int i = 0; i < m; ++i) {
    for (int j = std::max(0, i - w); j <= i; ++j) {
      double sum = l.at(i, j);
      for (int k = std::max(0, i - w); k < j; ++k) sum -= l.at(i, k) * l.at(j, k);
      if (i == j) {
        if (!(sum > 0.0)) return false;
        l.at(i, i) = std::sqrt(sum);
      } else {
        l.at(i, j) = sum / l.at(j, j);
      }
    }
  }
  for (int i = 0; i < m; ++i) {
    double sum = b[i];
    for (int k = std::max(0, i - w); k < i; ++k) sum -= l.at(i, k) * b[k];
    b[i] = sum / l.at(i, i);
  }
  for (int i = m - 1; i >= 0; --i) {
    double sum = b[i];
    for (int k = i + 1; k <= std::min(m - 1, i + w); ++k) sum -= l.at(k, i) * b[k];
    b[i] = sum / l.at(i, i);
  }
  return true;
}

// Makes the joint at row k G1 by moving the control points on either side of it (weights and the
// joint row kept): the u derivatives before and after the joint and the v derivative along it
// must be coplanar all along the joint. Sampled densely along the joint, that condition (their
// normalised triple product) is solved for the moves of smallest size by Gauss-Newton steps, a
// slight ridge keeping each system definite; the two sides share the turn. False, with nothing
// changed, when no step could be made.
bool MakeJointG1(HNet& n, int k, double tol, double& maxMove) {
  constexpr int kRounds = 6;
  // Unknowns row by row, six to a row (the move before the joint, then the one after it): a
  // sample reaches q + 1 rows, so the system is a band.
  const int q = n.vDegree, m = 6 * n.nv, width = 6 * (q + 1);
  const std::vector<double> stations = JointStations(n);
  HNet trial = n;
  bool any = false;
  for (int round = 0; round < kRounds; ++round) {
    Band ata(m, width);
    std::vector<double> atb(m, 0.0);
    double worst = 0.0;
    std::vector<std::pair<int, double>> row;
    for (const double v : stations) {
      const JointSample js = SampleJoint(trial, k, v);
      const double scale = Norm(js.left) * Norm(js.right) * Norm(js.along);
      if (!js.valid || !(scale > 0.0)) continue;
      // The triple product left . (right x along), as the sine-like measure of the break, and
      // its gradients: right x along for moves before the joint (which shorten the left
      // derivative), along x left for moves after it.
      double ra[3], al[3];
      Cross(js.right, js.along, ra);
      Cross(js.along, js.left, al);
      const double res = Dot(js.left, ra) / scale;
      worst = std::max(worst, std::fabs(res));
      row.clear();
      for (int r = 0; r <= q; ++r) {
        const int j = js.span - q + r;
        const double wl = trial.at(k - 1, j)[3], wr = trial.at(k + 1, j)[3];
        for (int c = 0; c < 3; ++c) {
          row.push_back({6 * j + c, -js.basis[r] * wl * ra[c] / scale});
          row.push_back({6 * j + 3 + c, js.basis[r] * wr * al[c] / scale});
        }
      }
      for (const auto& [x, vx] : row) {
        atb[x] -= vx * res;
        for (const auto& [y, vy] : row)
          if (y <= x) ata.at(x, y) += vx * vy;
      }
    }
    if (worst <= 0.1 * tol) break;
    double trace = 0.0;
    for (int i = 0; i < m; ++i) trace += ata.at(i, i);
    const double ridge = 1.0e-12 * (trace > 0.0 ? trace / m : 1.0);
    for (int i = 0; i < m; ++i) ata.at(i, i) += ridge;
    if (!SolveBand(ata, atb)) break;
    for (int j = 0; j < n.nv; ++j) {
      double* before = trial.at(k - 1, j);
      double* after = trial.at(k + 1, j);
      for (int c = 0; c < 3; ++c) {
        before[c] += before[3] * atb[6 * j + c];
        after[c] += after[3] * atb[6 * j + 3 + c];
      }
    }
    any = true;
  }
  if (!any) return false;
  for (int j = 0; j < n.nv; ++j) {
    for (int row = k - 1; row <= k + 1; row += 2) {
      double old[3], now[3];
      Cart(n.at(row, j), old);
      Cart(trial.at(row, j), now);
      const double d[3] = {now[0] - old[0], now[1] - old[1], now[2] - old[2]};
      maxMove = std::max(maxMove, Norm(d));
    }
  }
  n = trial;
  return true;
}

// Smooths the breaks of the u direction; returns the joints changed.
int SmoothU(HNet& n, double tol, double& maxMove) {
  int changed = 0;
  for (const Joint& jt : Joints(n)) {
    const double turn = MaxNormalTurn(n, jt.index);
    if (turn <= tol || turn > Gk_BSplNetDiscUtil::kMaxSmoothingAngle ||
        MaxRowTurn(n, jt.index) > Gk_BSplNetDiscUtil::kMaxSmoothingAngle)
      continue;
    if (MakeJointG1(n, jt.index, tol, maxMove)) ++changed;
  }
  return changed;
}

std::vector<double> BreaksU(const HNet& n, double tol) {
  std::vector<double> out;
  for (const Joint& jt : Joints(n))
    if (MaxNormalTurn(n, jt.index) > tol) out.push_back(jt.t);
  return out;
}

}  // namespace

void Gk_BSplNetDiscUtil::findG1Breaks(std::vector<double>& uBreaks,
                                      std::vector<double>& vBreaks) const {
  uBreaks.clear();
  vBreaks.clear();
  HNet n;
  if (!gk_detail::ToHNet(net_, n)) return;
  uBreaks = BreaksU(n, tol_);
  vBreaks = BreaksU(gk_detail::Transpose(n), tol_);
}

int Gk_BSplNetDiscUtil::makeG1() {
  maxMove_ = 0.0;
  HNet n;
  if (!gk_detail::ToHNet(net_, n)) return 0;
  int changed = SmoothU(n, tol_, maxMove_);
  HNet t = gk_detail::Transpose(n);
  changed += SmoothU(t, tol_, maxMove_);
  if (changed == 0) return 0;
  n = gk_detail::Transpose(t);
  net_ = gk_detail::FromHNet(n, net_);
  return changed;
}
