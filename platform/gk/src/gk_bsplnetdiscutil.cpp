// Gk_BSplNetDiscUtil: G1 breaks of a B-spline net and their smoothing (see the header).
#include "gk/gk_bsplnetdiscutil.h"

#include <algorithm>
#include <cmath>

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

// Turn of one row at the joint (0 when a leg is too short to have a direction).
double Turn(const HNet& n, int k, int j, double* left, double* right, double& dl, double& dr) {
  double a[3], b[3], c[3];
  Cart(n.at(k - 1, j), a);
  Cart(n.at(k, j), b);
  Cart(n.at(k + 1, j), c);
  for (int i = 0; i < 3; ++i) {
    left[i] = b[i] - a[i];
    right[i] = c[i] - b[i];
  }
  dl = Norm(left);
  dr = Norm(right);
  if (dl < Gk_Def::FuzzPos || dr < Gk_Def::FuzzPos) return 0.0;
  double dot = 0.0;
  for (int i = 0; i < 3; ++i) dot += left[i] * right[i];
  return std::acos(std::clamp(dot / (dl * dr), -1.0, 1.0));
}

double MaxTurn(const HNet& n, int k) {
  double worst = 0.0, l[3], r[3], dl, dr;
  for (int j = 0; j < n.nv; ++j) worst = std::max(worst, Turn(n, k, j, l, r, dl, dr));
  return worst;
}

// Smooths the breaks of the u direction; returns the joints changed.
int SmoothU(HNet& n, double tol, double& maxMove) {
  int changed = 0;
  for (const Joint& jt : Joints(n)) {
    const double turn = MaxTurn(n, jt.index);
    if (turn <= tol || turn > Gk_BSplNetDiscUtil::kMaxSmoothingAngle) continue;
    const int k = jt.index;
    for (int j = 0; j < n.nv; ++j) {
      double l[3], r[3], dl, dr;
      if (Turn(n, k, j, l, r, dl, dr) == 0.0) continue;
      double bis[3];
      for (int i = 0; i < 3; ++i) bis[i] = l[i] / dl + r[i] / dr;
      const double nb = Norm(bis);
      if (nb < 1e-300) continue;
      double mid[3];
      Cart(n.at(k, j), mid);
      auto place = [&](int row, double dist) {
        double* h = n.at(row, j);
        double old[3];
        Cart(h, old);
        double move2 = 0.0;
        for (int i = 0; i < 3; ++i) {
          const double x = mid[i] + dist * bis[i] / nb;
          move2 += (x - old[i]) * (x - old[i]);
          h[i] = x * h[3];
        }
        maxMove = std::max(maxMove, std::sqrt(move2));
      };
      place(k - 1, -dl);
      place(k + 1, dr);
    }
    ++changed;
  }
  return changed;
}

std::vector<double> BreaksU(const HNet& n, double tol) {
  std::vector<double> out;
  for (const Joint& jt : Joints(n))
    if (MaxTurn(n, jt.index) > tol) out.push_back(jt.t);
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
  if (changed > 0) net_ = gk_detail::FromHNet(gk_detail::Transpose(t), net_);
  return changed;
}
