// Straight 2D B-splines recognised as the lines they are.
#include "peer_pcurve_line.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>

namespace {

// How far, against the curve's size, a pole may lie off the line (and the speed differ from 1).
constexpr double kRelative = 1e-9;

// PeerExactLine's work; the engine's constructors may throw on degenerate data.
Handle(Geom2d_Curve) LineOf(const Handle(Geom2d_Curve) & pcurve) {
  const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(pcurve);
  if (spline.IsNull() || spline->IsPeriodic()) return pcurve;
  const int n = spline->NbPoles(), degree = spline->Degree();
  if (n < 2 || degree < 1) return pcurve;
  if (spline->IsRational()) {
    const double w = spline->Weight(1);
    for (int i = 2; i <= n; ++i) {
      if (std::fabs(spline->Weight(i) - w) > kRelative * w) return pcurve;
    }
  }
  // A B-spline is the map t -> origin + t * direction exactly when each pole is that map's value
  // at the pole's Greville abscissa (the mean of the degree knots after the pole's first).
  const TColStd_Array1OfReal& knots = spline->KnotSequence();
  const int k0 = knots.Lower();
  const auto greville = [&](int pole) {
    double sum = 0.0;
    for (int j = 1; j <= degree; ++j) sum += knots(k0 + pole - 1 + j);
    return sum / degree;
  };
  const double g1 = greville(1), gn = greville(n);
  if (!(gn > g1)) return pcurve;
  const gp_Pnt2d p1 = spline->Pole(1), pn = spline->Pole(n);
  const gp_Vec2d velocity(p1, pn);
  const double speed = velocity.Magnitude() / (gn - g1);
  if (!(std::fabs(speed - 1.0) <= kRelative)) return pcurve;
  const gp_Dir2d direction(velocity);
  double size = gn - g1;
  for (int i = 1; i <= n; ++i) {
    const gp_Pnt2d& p = spline->Pole(i);
    size = std::max({size, std::fabs(p.X()), std::fabs(p.Y())});
  }
  const double tolerance = kRelative * size;
  for (int i = 2; i < n; ++i) {
    const gp_Pnt2d on = p1.Translated(gp_Vec2d(direction) * (greville(i) - g1));
    if (on.Distance(spline->Pole(i)) > tolerance) return pcurve;
  }
  const gp_Pnt2d origin = p1.Translated(gp_Vec2d(direction) * -g1);
  return new Geom2d_Line(origin, direction);
}

}  // namespace

Handle(Geom2d_Curve) PeerExactLine(const Handle(Geom2d_Curve) & pcurve) {
  try {
    return LineOf(pcurve);
  } catch (const Standard_Failure&) {
    return pcurve;
  }
}
