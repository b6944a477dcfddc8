// Folds of a surface found along sampled iso lines.
#include "occt/geometry/surface_fold.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

constexpr int kIsoLines = 5;  // iso lines per direction
constexpr int kIsoSegments = 48;

// Closest distance of segments [a0, a1], [b0, b1] (sampled: both are short).
double SegmentGap(const gp_Pnt& a0, const gp_Pnt& a1, const gp_Pnt& b0, const gp_Pnt& b1,
                  gp_Pnt& where) {
  const gp_Vec d1(a0, a1), d2(b0, b1), r(b0, a0);
  const double a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r), c = d1.Dot(r), b = d1.Dot(d2);
  const double denom = a * e - b * b;
  double s = denom > 1e-30 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
  double t = e > 1e-30 ? (b * s + f) / e : 0.0;
  if (t < 0.0 || t > 1.0) {
    t = std::clamp(t, 0.0, 1.0);
    s = a > 1e-30 ? std::clamp((b * t - c) / a, 0.0, 1.0) : 0.0;
  }
  const gp_Pnt p = a0.Translated(d1 * s), q = b0.Translated(d2 * t);
  where = gp_Pnt((p.XYZ() + q.XYZ()) * 0.5);
  return p.Distance(q);
}

// A polyline of the iso line that comes back onto itself: non-neighbouring segments that meet.
// Pairs are taken in order and the first that meets answers. A pair whose segments' boxes lie
// farther apart than the tolerance along some axis cannot meet (the nearest points lie in the
// boxes), so its closest distance is not measured; the margin covers the rounding of those points.
bool PolylineCrosses(const std::vector<gp_Pnt>& pts, double tolerance, gp_Pnt& where) {
  const size_t n = pts.size() - 1;
  const bool closed = pts.front().Distance(pts.back()) <= tolerance;
  struct Segment {
    bool real;  // segments collapsed to a point (an iso line through a pole) cross nothing
    double low[3], high[3];
  };
  std::vector<Segment> segments(n);
  double size = 0.0;
  for (const gp_Pnt& p : pts)
    size = std::max({size, std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
  const double reach = tolerance + 1.0e-9 * (size + tolerance);
  for (size_t i = 0; i < n; ++i) {
    Segment& s = segments[i];
    s.real = pts[i].Distance(pts[i + 1]) > tolerance;
    for (int k = 0; k < 3; ++k) {
      const double a = pts[i].Coord(k + 1), b = pts[i + 1].Coord(k + 1);
      s.low[k] = std::min(a, b);
      s.high[k] = std::max(a, b);
    }
  }
  auto apart = [&](const Segment& a, const Segment& b) {
    for (int k = 0; k < 3; ++k)
      if (b.low[k] - a.high[k] > reach || a.low[k] - b.high[k] > reach) return true;
    return false;
  };
  for (size_t i = 0; i < n; ++i) {
    if (!segments[i].real) continue;
    for (size_t j = i + 2; j < n; ++j) {
      if ((closed && i == 0 && j == n - 1) || !segments[j].real) continue;
      if (apart(segments[i], segments[j])) continue;
      if (SegmentGap(pts[i], pts[i + 1], pts[j], pts[j + 1], where) <= tolerance) return true;
    }
  }
  return false;
}

}  // namespace

bool IsoLineCrosses(const Handle(Geom_Surface) & surface, double u0, double u1, double v0,
                    double v1, double tolerance, gp_Pnt& where) {
  for (int line = 1; line <= kIsoLines; ++line) {
    const double fu = u0 + (u1 - u0) * line / (kIsoLines + 1);
    const double fv = v0 + (v1 - v0) * line / (kIsoLines + 1);
    std::vector<gp_Pnt> along_u, along_v;
    for (int k = 0; k <= kIsoSegments; ++k) {
      along_u.push_back(surface->Value(u0 + (u1 - u0) * k / kIsoSegments, fv));
      along_v.push_back(surface->Value(fu, v0 + (v1 - v0) * k / kIsoSegments));
    }
    if (PolylineCrosses(along_u, tolerance, where) || PolylineCrosses(along_v, tolerance, where))
      return true;
  }
  return false;
}

}  // namespace occt
}  // namespace zilkmil
