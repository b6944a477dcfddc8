#include "occt/geometry/blend_query.h"

#include <algorithm>
#include <cmath>
#include <gp_Vec.hxx>
#include <vector>

#include "occt/base/guard.h"
#include "occt/geometry/blend_surface.h"

namespace zilkmil {
namespace occt {
namespace {

gp_Vec V(const Point3& p) {
  return gp_Vec(p.x, p.y, p.z);
}

// Solves the 3 x 3 system m x = b by Cramer's rule; false when it is singular.
bool Solve3(const double m[3][3], const double b[3], double x[3]) {
  auto det3 = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det3(m);
  double scale = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) scale = std::max(scale, std::abs(m[i][j]));
  if (!(std::abs(d) > 1e-24 * scale * scale * scale) || !std::isfinite(d)) return false;
  for (int k = 0; k < 3; ++k) {
    double c[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i][j] = j == k ? b[i] : m[i][j];
    x[k] = det3(c) / d;
  }
  return true;
}

}  // namespace

Status RefineCurveOnBlend(const BlendRecord& blend, const Handle(Geom_Curve) & curve, double t_low,
                          double t_high, double& t, double& u, double& v) {
  return Guarded([&]() {
    auto clamp = [&](double& pt, double& pu, double& pv) {
      if (std::isfinite(t_low)) pt = std::max(pt, t_low);
      if (std::isfinite(t_high)) pt = std::min(pt, t_high);
      pu = std::clamp(pu, blend.u_low, blend.u_high);
      pv = std::clamp(pv, 0.0, 1.0);
    };
    // Squared gap at (t, u, v) with the derivatives the step needs.
    struct Probe {
      double gap2 = 0.0;
      gp_Vec r, ct, su, sv;
    };
    auto probe = [&](double pt, double pu, double pv, Probe& out) {
      std::vector<Point3> d;
      if (EvaluateBlendDerivatives(blend, pu, pv, 1, 1, d) != Status::kOk) return false;
      gp_Pnt c;
      gp_Vec ct;
      curve->D1(pt, c, ct);
      out.r = gp_Vec(c.XYZ()) - V(d[0]);
      out.ct = ct;
      out.su = V(d[1]);
      out.sv = V(d[2]);
      out.gap2 = out.r.SquareMagnitude();
      return true;
    };
    clamp(t, u, v);
    Probe now;
    if (!probe(t, u, v, now)) return Status::kNoSolution;
    for (int iteration = 0; iteration < 40; ++iteration) {
      // Residual r = C(t) - S(u, v); Jacobian columns C', -Su, -Sv; step from J^T J dx = -J^T r.
      const gp_Vec cols[3] = {now.ct, -now.su, -now.sv};
      double m[3][3], b[3], dx[3];
      for (int i = 0; i < 3; ++i) {
        b[i] = -cols[i].Dot(now.r);
        for (int j = 0; j < 3; ++j) m[i][j] = cols[i].Dot(cols[j]);
      }
      if (!Solve3(m, b, dx)) break;
      // Halve the step until the gap shrinks: never leave a better point for a worse one.
      bool moved = false;
      for (double step = 1.0; step > 1e-4 && !moved; step *= 0.5) {
        double nt = t + step * dx[0], nu = u + step * dx[1], nv = v + step * dx[2];
        clamp(nt, nu, nv);
        Probe next;
        if (probe(nt, nu, nv, next) && next.gap2 <= now.gap2) {
          const bool small = std::abs(nt - t) < 1e-14 * std::max(1.0, std::abs(t)) &&
                             std::abs(nu - u) < 1e-14 * std::max(1.0, std::abs(u)) &&
                             std::abs(nv - v) < 1e-14;
          t = nt;
          u = nu;
          v = nv;
          now = next;
          moved = !small;
          if (small) return Status::kOk;
        }
      }
      if (!moved) break;
    }
    return Status::kOk;
  });
}

Status BlendCurvature(const BlendRecord& blend, double u, double v, SurfaceCurvature& curvature) {
  std::vector<Point3> d;
  const Status status = EvaluateBlendDerivatives(blend, u, v, 2, 2, d);
  if (status != Status::kOk) return status;
  // Layout (nu + 1) x (nv + 1), u fastest: [0] S, [1] Su, [2] Suu, [3] Sv, [4] Suv, [6] Svv.
  const gp_Vec su = V(d[1]), suu = V(d[2]), sv = V(d[3]), suv = V(d[4]), svv = V(d[6]);
  const gp_Vec cross = su.Crossed(sv);
  if (cross.Magnitude() <= 1e-12 * std::max(1.0, su.Magnitude() * sv.Magnitude()))
    return Status::kAtSingularity;
  const gp_Vec n = cross.Normalized();
  const double E = su.Dot(su), F = su.Dot(sv), G = sv.Dot(sv);
  const double L = suu.Dot(n), M = suv.Dot(n), N = svv.Dot(n);
  const double det = E * G - F * F;
  // Shape operator W = I^-1 II (acting on (du, dv)).
  const double w11 = (G * L - F * M) / det, w12 = (G * M - F * N) / det;
  const double w21 = (E * M - F * L) / det, w22 = (E * N - F * M) / det;
  const double mean = 0.5 * (w11 + w22);
  const double gauss = w11 * w22 - w12 * w21;
  const double disc = std::sqrt(std::max(0.0, mean * mean - gauss));
  const double k1 = mean + disc, k2 = mean - disc;
  // An eigenvector of W for k: (w12, k - w11) or (k - w22, w21), whichever is larger.
  auto direction = [&](double k, gp_Vec& out) {
    double a = w12, b = k - w11;
    if (std::hypot(a, b) < std::hypot(k - w22, w21)) {
      a = k - w22;
      b = w21;
    }
    const gp_Vec dir = su * a + sv * b;
    if (dir.Magnitude() <= gp::Resolution()) return false;
    out = dir.Normalized();
    return true;
  };
  gp_Vec d1, d2;
  if (disc <= 1e-9 * std::max(1.0, std::abs(mean)) || !direction(k1, d1)) {
    // Umbilic: every direction is principal; take u and its perpendicular in the plane.
    d1 = su.Normalized();
  }
  d2 = n.Crossed(d1);
  SurfaceCurvature out;
  out.normal = {n.X(), n.Y(), n.Z()};
  out.direction_1 = {d1.X(), d1.Y(), d1.Z()};
  out.direction_2 = {d2.X(), d2.Y(), d2.Z()};
  out.curvature_1 = k1;
  out.curvature_2 = k2;
  curvature = out;
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
