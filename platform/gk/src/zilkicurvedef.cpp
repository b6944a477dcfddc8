// Intersection-curve definitions: the cubic Hermite curve through the samples.
#include "gk/zilkicurvedef.h"

#include <algorithm>

// Turns samples of position and tangent into a piecewise cubic, either evaluated directly or
// written out as a B-spline with the same segments. Both depend on isDefined: at least two samples
// with strictly increasing parameters, which also keeps every segment width above zero. Without
// that, evaluation falls back to the first sample and the spline comes out empty.
bool ZILKICurveDef3D::isDefined() const {
  if (samples_.size() < 2) return false;
  for (size_t i = 1; i < samples_.size(); ++i)
    if (!(samples_[i].parameter() > samples_[i - 1].parameter())) return false;
  return true;
}

Gk_Domain ZILKICurveDef3D::domain() const {
  if (samples_.empty()) return Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot);
  return Gk_Domain(samples_.front().parameter(), samples_.back().parameter(), Gk_Def::FuzzKnot);
}

ZILKPoint3D ZILKICurveDef3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  // Clears every slot first, so the early returns below leave no stale derivatives behind.
  if (ders)
    for (int i = 0; i < ders->size(); ++i) ders->setDerivative(i, ZILKPoint3D());
  if (samples_.empty()) return ZILKPoint3D();
  if (!isDefined()) {
    if (ders) ders->setDerivative(0, samples_.front().point());
    return samples_.front().point();
  }
  // Outside the samples the curve holds its end values; there is no extrapolation.
  t = std::clamp(t, samples_.front().parameter(), samples_.back().parameter());
  auto it = std::upper_bound(samples_.begin(), samples_.end(), t,
                             [](double v, const ZILKHeptaVector& s) { return v < s.parameter(); });
  // Picks the segment that starts at or before t. With parameters 0, 1, 3 and t = 1 the search
  // stops at index 2, giving segment 1. At t = 3 it runs off the end, giving 2, which the next
  // line pulls back to 1, the last segment.
  size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - samples_.begin())) - 1;
  i = std::min(i, samples_.size() - 2);
  const ZILKHeptaVector& a = samples_[i];
  const ZILKHeptaVector& b = samples_[i + 1];
  const double h = b.parameter() - a.parameter();
  const double s = (t - a.parameter()) / h;
  // Tangents are per unit of t, the basis works in s from 0 to 1, hence the factor h.
  const ZILKPoint3D m0 = a.tangent() * h;
  const ZILKPoint3D m1 = b.tangent() * h;
  // Hermite basis and its derivatives in s; d/dt = (1/h) d/ds.
  const double b0[4] = {2 * s * s * s - 3 * s * s + 1, 6 * s * s - 6 * s, 12 * s - 6, 12};
  const double b1[4] = {s * s * s - 2 * s * s + s, 3 * s * s - 4 * s + 1, 6 * s - 4, 6};
  const double b2[4] = {-2 * s * s * s + 3 * s * s, -6 * s * s + 6 * s, -12 * s + 6, -12};
  const double b3[4] = {s * s * s - s * s, 3 * s * s - 2 * s, 6 * s - 2, 6};
  const int n = ders ? ders->size() : 1;
  ZILKPoint3D pos;
  double f = 1.0;
  for (int k = 0; k < n; ++k) {
    ZILKPoint3D v;
    // From the fourth derivative on a cubic is zero, so v stays at its default. The factor f is
    // 1/h to the power k.
    if (k < 4) v = (a.point() * b0[k] + m0 * b1[k] + b.point() * b2[k] + m1 * b3[k]) * f;
    if (k == 0) pos = v;
    if (ders) ders->setDerivative(k, v);
    f /= h;
  }
  return pos;
}

ZILKBSplineDef3D ZILKICurveDef3D::bspline() const {
  if (!isDefined()) return ZILKBSplineDef3D();
  const int segs = numSamples() - 1;
  Gk_Partition knots(3, Gk_Def::FuzzKnot);
  ZILKPolygonWeight3D poles;
  for (int j = 0; j <= segs; ++j) {
    const ZILKHeptaVector& s = samples_[static_cast<size_t>(j)];
    (void)knots.insert(s.parameter(), j == 0 || j == segs ? 4 : 3);
    if (j > 0) {
      // The Bezier poles next to a sample lie a third of the segment width along its tangent.
      // Three samples give 3 + 2 * 2 = 7 poles, matching 4 + 3 + 4 = 11 knots less 4 for a cubic.
      const double h = s.parameter() - samples_[static_cast<size_t>(j - 1)].parameter();
      poles.append(ZILKWeightPoint3D(s.point() - s.tangent() * (h / 3.0), 1.0));
    }
    poles.append(ZILKWeightPoint3D(s.point(), 1.0));
    if (j < segs) {
      const double h = samples_[static_cast<size_t>(j + 1)].parameter() - s.parameter();
      poles.append(ZILKWeightPoint3D(s.point() + s.tangent() * (h / 3.0), 1.0));
    }
  }
  return ZILKBSplineDef3D(knots, poles, false);
}
