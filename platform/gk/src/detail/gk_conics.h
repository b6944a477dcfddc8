// Exact B-spline forms and coordinate extremes of lines and ellipses, for 3D and 2D curves.
#pragma once

#include <cmath>
#include <vector>

#include "gk/gk_domain.h"
#include "gk/gk_partition.h"
#include "zilkbase/zilp_result.h"

namespace gk_detail {

constexpr double kMaxEllipseArcs = 1.0e4;

// Degree 1 through the points at the domain's ends: the same parametrisation as the line.
template <class Def, class Poly, class WPt, class Line>
Def LineBSpline(const Line& line, const Gk_Domain& domain, ZILPResult* err) {
  if (err) *err = zilk_result::kSuccess;
  if (!domain.isFinite() || !(domain.length() > 0.0) || !line.isDefined()) {
    if (err) *err = zilk_result::kInvalidValue;
    return Def();
  }
  const double knots[2] = {domain.low(), domain.high()};
  const int mults[2] = {2, 2};
  Poly poles(2);
  poles[0] = WPt(line.eval(domain.low()), 1.0, true);
  poles[1] = WPt(line.eval(domain.high()), 1.0, true);
  return Def(Gk_Partition(1, knots, 2, mults, 2, false, Gk_Def::FuzzKnot), poles, false);
}

// Rational quadratic arcs of at most a quarter turn each. The point set is the ellipse's; the
// knots are the arcs' end angles, where the two parametrisations agree.
template <class Def, class Poly, class WPt, class Pt>
Def EllipseBSpline(const Pt& c, const Pt& a, const Pt& b, bool defined, const Gk_Domain& domain,
                   ZILPResult* err) {
  if (err) *err = zilk_result::kSuccess;
  if (!defined || !domain.isFinite() || !(domain.length() > 0.0)) {
    if (err) *err = zilk_result::kInvalidValue;
    return Def();
  }
  // More than a few thousand turns is not a curve anyone draws: refuse rather than allocate.
  const double arcs = std::ceil(domain.length() / (0.5 * M_PI) - 1e-9);
  if (arcs > kMaxEllipseArcs) {
    if (err) *err = zilk_result::kInvalidValue;
    return Def();
  }
  const int k = std::max(1, static_cast<int>(arcs));
  const double d = domain.length() / k;
  const double w = std::cos(0.5 * d);
  std::vector<double> knots;
  std::vector<int> mults;
  Poly poles;
  for (int j = 0; j <= k; ++j) {
    const double t = domain.low() + j * d;
    knots.push_back(t);
    mults.push_back(j == 0 || j == k ? 3 : 2);
    if (j > 0) {
      const double m = t - 0.5 * d;
      poles.append(WPt(c + (a * std::cos(m) + b * std::sin(m)) * (1.0 / w), w, true));
    }
    poles.append(WPt(c + a * std::cos(t) + b * std::sin(t), 1.0, true));
  }
  return Def(Gk_Partition(2, knots.data(), k + 1, mults.data(), k + 1, false, Gk_Def::FuzzKnot),
             poles, false);
}

// The domain's ends and the parameters in it where a coordinate of a cos t + b sin t is extreme.
template <class Pt>
std::vector<double> EllipseExtremes(const Pt& a, const Pt& b, int dim, const Gk_Domain& domain) {
  std::vector<double> ts = {domain.low(), domain.high()};
  for (int i = 0; i < dim; ++i) {
    if (a[i] == 0.0 && b[i] == 0.0) continue;
    const double t0 = std::atan2(b[i], a[i]);
    const double first = t0 + M_PI * std::ceil((domain.low() - t0) / M_PI);
    // The extremes repeat every turn: one turn's worth covers any longer domain.
    for (double t = first; t <= domain.high() && t < first + 2.0 * M_PI + 1.0; t += M_PI)
      ts.push_back(t);
  }
  return ts;
}

}  // namespace gk_detail
