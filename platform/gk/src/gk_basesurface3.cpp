// Gk_BaseSurface3: the operations every surface shares: inversion, normals, boxes, poles,
// snapping and the B-spline fit.
#include "gk/gk_basesurface3.h"

#include <algorithm>
#include <cmath>

#include "detail/gk_bsplinemath.h"
#include "detail/gk_derfill.h"
#include "detail/gk_netbridge.h"
#include "gk/gk_bsplnetutil.h"
#include "occt/gk_occtfit.h"

namespace {

// Stands in for an infinite end of a parameter range. In a direction unbounded both ways,
// parameters beyond 1000 on either side of 0 are not searched.
constexpr double kSearchWindow = 1e3;

// The searchable interval of a domain: its bounds, or a window around 0 for unbounded ends.
void Window(const Gk_Domain& d, double& lo, double& hi) {
  lo = std::fabs(d.low()) < Gk_Def::Infinity ? d.low() : -kSearchWindow;
  hi = std::fabs(d.high()) < Gk_Def::Infinity ? d.high() : kSearchWindow;
  if (hi < lo) std::swap(lo, hi);
}

// Brings a stepped parameter back into the window: a periodic direction wraps, so the iteration
// can cross the seam, while other directions stop at the border and can slide along it.
double Keep(double t, double lo, double hi, bool periodic) {
  if (periodic) return gk_detail::WrapPeriodic(t, lo, hi);
  return std::clamp(t, lo, hi);
}

}  // namespace

// Entry (i, j) of the matrix is the derivative taken i times in u and j times in v. Where the two
// first derivatives are parallel or one vanishes, as at a pole, their cross product is zero and
// gives no direction.
ZILKPoint3D Gk_BaseSurface3::normal(const ZILKPoint2D& uv) const {
  ZILKMatrixOfZILKPoint3D m(2, 2);
  eval(uv, &m);
  return gk_detail::Unit(m(1, 0).VectorProduct(m(0, 1)));
}

// Minimises half the squared distance from p to the surface, starting at guess. The last iterate
// is returned even if it is farther away than the guess, so a caller has to compare the two, as
// invert does.
ZILKPoint2D Gk_BaseSurface3::invertNewton(const ZILKPoint3D& p, const ZILKPoint2D& guess,
                                          int maxIterations) const {
  const Gk_Span span = GetSpan();
  double ulo, uhi, vlo, vhi;
  Window(span.uDomain(), ulo, uhi);
  Window(span.vDomain(), vlo, vhi);
  double u = guess.x(), v = guess.y();
  for (int it = 0; it < maxIterations; ++it) {
    ZILKMatrixOfZILKPoint3D m(3, 3);
    eval(ZILKPoint2D(u, v), &m);
    const ZILKPoint3D r = m(0, 0) - p;
    const double fu = m(1, 0) * r, fv = m(0, 1) * r;
    // a, b and c are the second derivatives of half the squared distance. The terms with r carry
    // the surface's curvature; on a linearly parametrised plane they vanish and one full step
    // lands on the solution.
    const double a = m(1, 0) * m(1, 0) + m(2, 0) * r;
    const double b = m(1, 0) * m(0, 1) + m(1, 1) * r;
    const double c = m(0, 1) * m(0, 1) + m(0, 2) * r;
    double det = a * c - b * b;
    double du, dv;
    // Positive a, c and det mean the quadratic model has a minimum, so solving the 2x2 system
    // steps downhill; at a saddle or maximum the same formula could climb.
    if (std::fabs(det) > 1e-300 && a > 0 && c > 0 && det > 0) {
      du = -(c * fu - b * fv) / det;
      dv = -(a * fv - b * fu) / det;
    } else {
      // Not a minimum's neighbourhood: a gradient step scaled by the first derivatives.
      du = a > 0 ? -fu / a : 0.0;
      dv = c > 0 ? -fv / c : 0.0;
    }
    const double nu = Keep(u + du, ulo, uhi, isUPeriodic());
    const double nv = Keep(v + dv, vlo, vhi, isVPeriodic());
    // The tolerance is relative for large parameters and absolute near 0: at u = 100 it is about
    // 1e-13. A step fully held back by the border also counts as done.
    const bool done = std::fabs(nu - u) <= 1e-15 * (1.0 + std::fabs(u)) &&
                      std::fabs(nv - v) <= 1e-15 * (1.0 + std::fabs(v));
    u = nu;
    v = nv;
    if (done) break;
  }
  return ZILKPoint2D(u, v);
}

// Finds the closest of a grid of seeds, then refines it by Newton. The answer is the best point
// found, not a proven global minimum. ders, when given, is filled at the returned parameters.
ZILKPoint2D Gk_BaseSurface3::invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders) const {
  const Gk_Span span = GetSpan();
  constexpr int n = 16;
  ZILKPoint2D best;
  double bestD = HUGE_VAL;
  // Seeds on grids over growing windows, so that unbounded directions are searched at every
  // scale from 1 to the search window.
  for (double reach : {1.0, 10.0, 100.0, kSearchWindow}) {
    auto window = [&](const Gk_Domain& d, double& lo, double& hi) {
      Window(d, lo, hi);
      // With both ends unbounded and reach 10, lo becomes 10 - 20 = -10 and hi becomes -10 + 20 =
      // 10. A domain starting at 0 and open above gives 0 to 20.
      if (std::fabs(d.low()) >= Gk_Def::Infinity)
        lo = std::max(lo, std::min(hi, reach) - 2 * reach);
      if (std::fabs(d.high()) >= Gk_Def::Infinity)
        hi = std::min(hi, std::max(lo, -reach) + 2 * reach);
    };
    double ulo, uhi, vlo, vhi;
    window(span.uDomain(), ulo, uhi);
    window(span.vDomain(), vlo, vhi);
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        const ZILKPoint2D uv(ulo + (uhi - ulo) * i / n, vlo + (vhi - vlo) * j / n);
        const double d = eval(uv).Distance(p);
        // The strict comparison keeps the earlier seed on a tie, so smaller windows win over
        // larger ones.
        if (d < bestD) {
          bestD = d;
          best = uv;
        }
      }
  }
  const ZILKPoint2D uv = invertNewton(p, best);
  // Newton may walk to a worse stationary point; keep the better of the two.
  const ZILKPoint2D result = eval(uv).Distance(p) <= bestD ? uv : best;
  if (ders != nullptr) eval(result, ders);
  return result;
}

// p is overwritten only on success; a distance of exactly tol still snaps.
bool Gk_BaseSurface3::snapToPoint(ZILKPoint3D& p, double tol) const {
  const ZILKPoint3D q = eval(invert(p));
  if (q.Distance(p) > tol) return false;
  p = q;
  return true;
}

// Only the four border lines of the span are tested, so a degenerate point inside it is not
// reported. An unbounded span gives an empty list.
void Gk_BaseSurface3::getPoles(std::vector<Gk_SurfacePole>& poles) const {
  poles.clear();
  const Gk_Span span = GetSpan();
  if (!span.isFinite()) return;
  const double u0 = span.uDomain().low(), u1 = span.uDomain().high();
  const double v0 = span.vDomain().low(), v1 = span.vDomain().high();
  // Comparing just the ends would mistake a closed border, such as a circle, for a pole; the
  // points between them rule that out.
  auto check = [&](const ZILKPoint2D& a, const ZILKPoint2D& b) {
    const ZILKPoint3D first = eval(a);
    for (int k = 1; k <= 8; ++k) {
      const ZILKPoint2D uv = a + (b - a) * (k / 8.0);
      if (eval(uv).Distance(first) > Gk_Def::FuzzPos) return;
    }
    poles.emplace_back(first, a, b);
  };
  check(ZILKPoint2D(u0, v0), ZILKPoint2D(u1, v0));
  check(ZILKPoint2D(u0, v1), ZILKPoint2D(u1, v1));
  check(ZILKPoint2D(u0, v0), ZILKPoint2D(u0, v1));
  check(ZILKPoint2D(u1, v0), ZILKPoint2D(u1, v1));
}

namespace {

// The part of span inside the surface's own span; false when nothing is left or it is not
// finite.
bool Clip(const Gk_Span& own, const Gk_Span& span, Gk_Span& out) {
  const double u0 = std::max(own.uDomain().low(), span.uDomain().low());
  const double u1 = std::min(own.uDomain().high(), span.uDomain().high());
  const double v0 = std::max(own.vDomain().low(), span.vDomain().low());
  const double v1 = std::min(own.vDomain().high(), span.vDomain().high());
  out = Gk_Span(Gk_Domain(u0, u1), Gk_Domain(v0, v1));
  // Strict comparisons refuse a span of zero width. out has been written even when the answer is
  // false.
  return u0 < u1 && v0 < v1 && out.isFinite();
}

}  // namespace

// The result is a sampled estimate with a margin, not a strict bound. box is left untouched on
// failure.
ZILPResult Gk_BaseSurface3::GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const {
  Gk_Span s;
  if (!Clip(GetSpan(), span, s)) return zilk_result::kInvalidValue;
  // Samples on a grid, grown by twice the largest sag of a cell edge's midpoint from its chord
  // (the sag of a smooth surface shrinks with the square of the cell size).
  constexpr int n = 32;
  // Doubling the 32 cells gives 65 samples each way: even indices are cell corners, odd ones the
  // midpoints needed for the sag.
  std::vector<ZILKPoint3D> g(static_cast<std::size_t>(2 * n + 1) * (2 * n + 1));
  auto at = [&](int i, int j) -> ZILKPoint3D& {
    return g[static_cast<std::size_t>(i) * (2 * n + 1) + j];
  };
  ZILKBox3D b;
  for (int i = 0; i <= 2 * n; ++i)
    for (int j = 0; j <= 2 * n; ++j) {
      at(i, j) =
          eval(ZILKPoint2D(s.uDomain().locate(i / (2.0 * n)), s.vDomain().locate(j / (2.0 * n))));
      if (!b.ExtendTo(at(i, j))) return zilk_result::kInvalidValue;
    }
  double sag = 0.0;
  for (int i = 0; i + 2 <= 2 * n; i += 2)
    for (int j = 0; j <= 2 * n; ++j) {
      // Measures edges running in u; the next line swaps the indices to measure those running in
      // v.
      sag = std::max(sag, at(i + 1, j).Distance((at(i, j) + at(i + 2, j)) * 0.5));
      sag = std::max(sag, at(j, i + 1).Distance((at(j, i) + at(j, i + 2)) * 0.5));
    }
  b.expand(2.0 * sag);
  box = b;
  return zilk_result::kSuccess;
}

ZILKBSplineNetDef3D Gk_BaseSurface3::bspline(const Gk_Span& span, double tol,
                                             ZILPResult* err) const {
  auto fail = [&](uint32_t code) {
    if (err != nullptr) *err = code;
    return ZILKBSplineNetDef3D();
  };
  Gk_Span s;
  if (!Clip(GetSpan(), span, s) || !(tol > 0.0)) return fail(zilk_result::kInvalidValue);
  // Tries 9, 17, 33, 65 and 129 points each way; each round halves the spacing. A round that fails
  // at any stage moves on to the finer grid.
  for (int n = 9; n <= 129; n = 2 * n - 1) {
    std::vector<double> grid;
    grid.reserve(3 * static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const ZILKPoint3D p =
            eval(ZILKPoint2D(s.uDomain().locate(i / (n - 1.0)), s.vDomain().locate(j / (n - 1.0))));
        grid.insert(grid.end(), {p.x(), p.y(), p.z()});
      }
    gk_occt::FittedNet f;
    // The fit gets half the tolerance, leaving room for the error between grid points, which is
    // checked against the full tol below.
    if (!gk_occt::FitGrid(grid, n, n, 0.5 * tol, f)) continue;
    gk_detail::HNet h;
    h.uDegree = f.uDegree;
    h.vDegree = f.vDegree;
    h.nu = f.nu;
    h.nv = f.nv;
    h.uKnots = f.uKnots;
    h.vKnots = f.vKnots;
    h.cw.reserve(4 * static_cast<std::size_t>(f.nu) * f.nv);
    // With weight 1 the homogeneous coordinates equal the Cartesian ones, so the points are copied
    // unscaled.
    for (std::size_t k = 0; k < f.points.size(); k += 3)
      h.cw.insert(h.cw.end(), {f.points[k], f.points[k + 1], f.points[k + 2], 1.0});
    if (!h.valid()) continue;
    ZILKBSplineNetDef3D net = gk_detail::FromHNet(h, ZILKBSplineNetDef3D());
    // The net must run over s itself, because the check below evaluates net and surface at the
    // same uv.
    if (!Gk_BSplNetUtil::reparametrise(net, s).IsSuccess()) continue;
    // Accept the fit only when it holds between the grid points too.
    double worst = 0.0;
    // Cell centres lie farthest from the fitted points; the outer loop stops once a row has
    // exceeded tol.
    for (int i = 0; i + 1 < n && worst <= tol; ++i)
      for (int j = 0; j + 1 < n; ++j) {
        const ZILKPoint2D uv(s.uDomain().locate((i + 0.5) / (n - 1.0)),
                             s.vDomain().locate((j + 0.5) / (n - 1.0)));
        worst = std::max(worst, net.eval(uv).Distance(eval(uv)));
      }
    if (worst <= tol) {
      if (err != nullptr) *err = zilk_result::kSuccess;
      return net;
    }
  }
  return fail(zilk_result::kFailure);
}
