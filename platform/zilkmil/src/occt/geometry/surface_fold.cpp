// Folds of a surface found along sampled iso lines.
#include "occt/geometry/surface_fold.h"

#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

#include "occt/geometry/surface_speed.h"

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
// With `slack`, the polyline is judged for points known within slack / 2 each: a segment is
// dismissed as collapsed, and the line as closed, only when it is so by the slack to spare, and
// segments meet within the tolerance plus the slack. No meeting then means the exact points'
// polyline meets nowhere either.
bool PolylineCrosses(const std::vector<gp_Pnt>& pts, double tolerance, double slack,
                     gp_Pnt& where) {
  const size_t n = pts.size() - 1;
  const bool closed = pts.front().Distance(pts.back()) <= tolerance - slack;
  struct Segment {
    bool real;  // segments collapsed to a point (an iso line through a pole) cross nothing
    double low[3], high[3];
  };
  std::vector<Segment> segments(n);
  double size = 0.0;
  for (const gp_Pnt& p : pts)
    size = std::max({size, std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
  const double reach = tolerance + slack + 1.0e-9 * (size + tolerance);
  for (size_t i = 0; i < n; ++i) {
    Segment& s = segments[i];
    s.real = pts[i].Distance(pts[i + 1]) > tolerance - slack;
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
      if (SegmentGap(pts[i], pts[i + 1], pts[j], pts[j + 1], where) <= tolerance + slack)
        return true;
    }
  }
  return false;
}

// Whether an iso line of a B-spline surface might cross itself, looked at through the surface's
// evaluation cache (its polynomial pieces, made once per span): the same points to within
// rounding, at a fifth of the cost. `slack` is far above that rounding; no crossing found with it
// means the exact polylines have none.
bool MayCross(const Handle(Geom_Surface) & surface, double u0, double u1, double v0, double v1,
              double tolerance, double slack, bool test_u, bool test_v) {
  GeomAdaptor_Surface cached(surface, u0, u1, v0, v1);
  std::vector<gp_Pnt> pts(kIsoSegments + 1);
  gp_Pnt where;
  for (int line = 1; line <= kIsoLines; ++line) {
    const double fu = u0 + (u1 - u0) * line / (kIsoLines + 1);
    const double fv = v0 + (v1 - v0) * line / (kIsoLines + 1);
    if (test_u) {
      for (int k = 0; k <= kIsoSegments; ++k)
        pts[static_cast<size_t>(k)] = cached.Value(u0 + (u1 - u0) * k / kIsoSegments, fv);
      if (PolylineCrosses(pts, tolerance, slack, where)) return true;
    }
    if (test_v) {
      for (int k = 0; k <= kIsoSegments; ++k)
        pts[static_cast<size_t>(k)] = cached.Value(fu, v0 + (v1 - v0) * k / kIsoSegments);
      if (PolylineCrosses(pts, tolerance, slack, where)) return true;
    }
  }
  return false;
}

}  // namespace

bool IsoLineCrosses(const Handle(Geom_Surface) & surface, double u0, double u1, double v0,
                    double v1, double tolerance, gp_Pnt& where) {
  // Iso lines one way whose surface moves forward along one direction at least so fast: every
  // segment of their polylines stretches along it, so segments apart by one or more keep at
  // least a segment's stretch between them, well beyond the tolerance and the rounding of the
  // points (the polylines' own margin, twice): they cannot cross and are not sampled.
  const ParameterSpeed speed = MinimumSpeed(surface, u0, u1, v0, v1);
  const double margin = 2.0 * (tolerance + 1.0e-9 * (speed.size + tolerance));
  const bool test_u = !(speed.u * ((u1 - u0) / kIsoSegments) > margin);
  const bool test_v = !(speed.v * ((v1 - v0) / kIsoSegments) > margin);
  if (!test_u && !test_v) return false;
  // The exact polylines are sampled only where the quick look finds a crossing, or nearly one.
  if (!Handle(Geom_BSplineSurface)::DownCast(surface).IsNull() &&
      !MayCross(surface, u0, u1, v0, v1, tolerance,
                kCachedEvaluationSlack * (speed.size + tolerance), test_u, test_v))
    return false;
  for (int line = 1; line <= kIsoLines && (test_u || test_v); ++line) {
    const double fu = u0 + (u1 - u0) * line / (kIsoLines + 1);
    const double fv = v0 + (v1 - v0) * line / (kIsoLines + 1);
    std::vector<gp_Pnt> along_u, along_v;
    for (int k = 0; k <= kIsoSegments; ++k) {
      if (test_u) along_u.push_back(surface->Value(u0 + (u1 - u0) * k / kIsoSegments, fv));
      if (test_v) along_v.push_back(surface->Value(fu, v0 + (v1 - v0) * k / kIsoSegments));
    }
    if ((test_u && PolylineCrosses(along_u, tolerance, 0.0, where)) ||
        (test_v && PolylineCrosses(along_v, tolerance, 0.0, where)))
      return true;
  }
  return false;
}

}  // namespace occt
}  // namespace zilkmil
