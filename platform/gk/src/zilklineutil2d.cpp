// Fitting a line to 2D samples: principal axis of the points, accepted within a tolerance.
#include "gk/zilklineutil2d.h"

#include <cmath>

ZILKLine2DHandle ZILKLineUtil2D::fitLine(const ZILKPolygon2D& samples,
                                         const ZILKSnapper2D* snapper) {
  const int n = samples.size();
  if (n < 2) return ZILKLine2DHandle();
  const double tol = snapper ? snapper->pointTolerance() : Gk_Def::FuzzSnap;
  ZILKPoint2D mean;
  for (int i = 0; i < n; ++i) mean = mean + samples[i];
  mean = mean * (1.0 / n);
  double sxx = 0, sxy = 0, syy = 0;
  for (int i = 0; i < n; ++i) {
    const ZILKPoint2D d = samples[i] - mean;
    sxx += d.x() * d.x();
    sxy += d.x() * d.y();
    syy += d.y() * d.y();
  }
  if (sxx + syy <= 0.0) return ZILKLine2DHandle();  // all samples in one place
  // The principal axis of the scatter matrix.
  const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
  ZILKPoint2D dir(std::cos(angle), std::sin(angle));
  // Run from the first sample towards the last.
  if ((samples[n - 1] - samples[0]) * dir < 0.0) dir = -dir;
  for (int i = 0; i < n; ++i) {
    const ZILKPoint2D d = samples[i] - mean;
    if (std::fabs(d.VectorProduct(dir)) > tol) return ZILKLine2DHandle();
  }
  const ZILKPoint2D root = mean + dir * ((samples[0] - mean) * dir);
  const double end = (samples[n - 1] - root) * dir;
  if (!(end > 0.0)) return ZILKLine2DHandle();
  return new ZILKLine2D(ZILKLineDef2D(root, dir), Gk_Domain(0.0, end, Gk_Def::FuzzKnot));
}
