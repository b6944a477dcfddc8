// A bounded B-spline surface continued past its parameter box: each end span made a strip of its
// own, its poles taken on past the box by Bézier extrapolation in homogeneous form, the other
// knots and poles left as they were.
#include "occt/geometry/surface_continue.h"

#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

#include "occt/base/guard.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// The knot removal that gives the span's inner knot back its multiplicity is exact but for
// rounding: this share of the poles' size is all it may move them.
constexpr double kRemovalShare = 1e-10;

double PoleSize(const Handle(Geom_BSplineSurface) & s) {
  double size = 1.0;
  for (int i = 1; i <= s->NbUPoles(); ++i)
    for (int j = 1; j <= s->NbVPoles(); ++j) {
      const gp_XYZ p = s->Pole(i, j).XYZ();
      size = std::max({size, std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
    }
  return size;
}

// The first (`at_start`) or last span of U taken on to `to`, in place. The span's inner knot is
// first raised to the degree, so that the span's poles are a Bézier strip that no other span uses;
// each row of that strip is extrapolated by de Casteljau's algorithm at the parameter of `to`
// (before 0 or past 1), whose part from `to` to the inner knot is the same polynomial over the
// longer span; the inner knot then goes back to its multiplicity (the spans meet as smoothly as
// before, since neither changed). False when a weight would not stay positive or the knot cannot
// be taken out again.
bool ContinueU(const Handle(Geom_BSplineSurface) & s, bool at_start, double to) {
  const int p = s->UDegree();
  const int knots = s->NbUKnots();
  const int inner = at_start ? 2 : knots - 1;
  const bool interior = inner > 1 && inner < knots;
  const int had = s->UMultiplicity(inner);
  if (interior && had < p) s->IncreaseUMultiplicity(inner, p);
  const double end = s->UKnot(at_start ? 1 : knots);
  const double lo = at_start ? end : s->UKnot(inner);
  const double hi = at_start ? s->UKnot(inner) : end;
  const double t = (to - lo) / (hi - lo);
  const int first = at_start ? 1 : s->NbUPoles() - p;
  const bool rational = s->IsURational() || s->IsVRational();
  std::vector<gp_XYZ> b(p + 1), out(p + 1);
  std::vector<double> w(p + 1), wout(p + 1);
  for (int j = 1; j <= s->NbVPoles(); ++j) {
    for (int i = 0; i <= p; ++i) {
      w[i] = s->Weight(first + i, j);
      b[i] = s->Pole(first + i, j).XYZ() * w[i];
    }
    // Left part (0 to t): the first entry after each level; right part (t to 1): entry p - r
    // after level r.
    out[at_start ? p : 0] = at_start ? b[p] : b[0];
    wout[at_start ? p : 0] = at_start ? w[p] : w[0];
    for (int r = 1; r <= p; ++r) {
      for (int i = 0; i <= p - r; ++i) {
        b[i] = b[i] * (1.0 - t) + b[i + 1] * t;
        w[i] = w[i] * (1.0 - t) + w[i + 1] * t;
      }
      const int at = at_start ? p - r : r;
      out[at] = at_start ? b[p - r] : b[0];
      wout[at] = at_start ? w[p - r] : w[0];
    }
    for (int i = 0; i <= p; ++i) {
      if (!(wout[i] > 0.0)) return false;
      if (rational)
        s->SetPole(first + i, j, gp_Pnt(out[i] / wout[i]), wout[i]);
      else
        s->SetPole(first + i, j, gp_Pnt(out[i]));
    }
  }
  s->SetUKnot(at_start ? 1 : knots, to);
  if (interior && had < p && !s->RemoveUKnot(inner, had, kRemovalShare * PoleSize(s))) return false;
  return true;
}

// U's sides taken on to u0 and u1 where they lie beyond it.
bool ContinueUTo(const Handle(Geom_BSplineSurface) & s, double u0, double u1) {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  s->Bounds(a, b, c, d);
  if (u0 < a && !ContinueU(s, true, u0)) return false;
  if (u1 > b && !ContinueU(s, false, u1)) return false;
  return true;
}

}  // namespace

Status ContinueSurfaceToBox(const SurfaceGeom& surface, double u0, double u1, double v0, double v1,
                            SurfaceRef& continued) {
  if (surface.Surface().IsNull()) return Status::kBadArgument;
  if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) || !std::isfinite(v1) ||
      u0 > u1 || v0 > v1)
    return Status::kBadArgument;
  const Handle(Geom_BSplineSurface) given =
      Handle(Geom_BSplineSurface)::DownCast(surface.Surface());
  if (given.IsNull()) return Status::kUnsupported;
  return Guarded([&]() {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    given->Bounds(a, b, c, d);
    const bool past_u = u0 < a || u1 > b;
    const bool past_v = v0 < c || v1 > d;
    if (!past_u && !past_v) return Status::kBadArgument;
    if ((past_u && given->IsUPeriodic()) || (past_v && given->IsVPeriodic()))
      return Status::kUnsupported;
    const double most_u = kMostContinuation * (b - a);
    const double most_v = kMostContinuation * (d - c);
    if (a - u0 > most_u || u1 - b > most_u || c - v0 > most_v || v1 - d > most_v)
      return Status::kSpanTooLarge;
    const Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(given->Copy());
    if (past_u && !ContinueUTo(s, u0, u1)) return Status::kAlgorithmFailed;
    if (past_v) {
      // V continued as U of the surface with its directions exchanged.
      s->ExchangeUV();
      const bool done = ContinueUTo(s, v0, v1);
      s->ExchangeUV();
      if (!done) return Status::kAlgorithmFailed;
    }
    continued = SurfaceGeom::Make(s);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
