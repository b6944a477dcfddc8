// Lower bounds on a B-spline surface's speed along its parameters, from its control net.
#include "occt/geometry/surface_speed.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zilkmil {
namespace occt {
namespace {

// The least speed along u (the net's rows, i) or along v (its columns) of the curves
// sum_i N_i(t) Q_i with Q_i = sum_j l_j P(i, j), l_j >= 0 summing to one and the same for every i,
// (j the other index) move along d at least min_i degree * min_j d.(P(i+1, j) - P(i, j)) /
// (t(i+degree+1) - t(i+1)) (knots counted from one): their derivative's B-spline coefficients are
// those differences over the spans, its basis sums to one. 0 when some step does not move forward
// along d.
double LeastSpeed(const TColgp_Array2OfPnt& poles, bool along_v,
                  const TColStd_Array1OfReal& flat_knots, int degree) {
  const int n = along_v ? poles.RowLength() : poles.ColLength();
  const int m = along_v ? poles.ColLength() : poles.RowLength();
  auto pole = [&](int i, int j) -> const gp_Pnt& {
    return along_v ? poles(poles.LowerRow() + j, poles.LowerCol() + i)
                   : poles(poles.LowerRow() + i, poles.LowerCol() + j);
  };
  if (n < 2 || m < 1) return 0.0;
  gp_Vec forward(0.0, 0.0, 0.0);
  for (int j = 0; j < m; ++j) forward += gp_Vec(pole(0, j), pole(n - 1, j));
  const double length = forward.Magnitude();
  if (!(length > 0.0) || !std::isfinite(length)) return 0.0;
  const gp_Vec d = forward / length;
  const int k0 = flat_knots.Lower();
  double least = std::numeric_limits<double>::infinity();
  for (int i = 0; i + 1 < n; ++i) {
    // Knots t(i+2) .. t(i+degree+2), counted from one: the span of the derivative's basis i.
    const double span = flat_knots(k0 + i + degree + 1) - flat_knots(k0 + i + 1);
    if (!(span > 0.0)) continue;  // that basis function is zero everywhere
    double step = std::numeric_limits<double>::infinity();
    for (int j = 0; j < m; ++j) step = std::min(step, d.Dot(gp_Vec(pole(i, j), pole(i + 1, j))));
    if (!(step > 0.0)) return 0.0;
    least = std::min(least, degree * step / span);
  }
  return std::isfinite(least) ? least : 0.0;
}

// Whether the weights stay the same along u (down each column of the net) or along v (along each
// row): then every iso line that way is a polynomial spline.
bool WeightsSteadyAlong(const TColStd_Array2OfReal* weights, bool along_v) {
  if (!weights) return true;
  for (int r = weights->LowerRow(); r <= weights->UpperRow(); ++r)
    for (int c = weights->LowerCol(); c <= weights->UpperCol(); ++c) {
      const double first =
          along_v ? (*weights)(r, weights->LowerCol()) : (*weights)(weights->LowerRow(), c);
      if ((*weights)(r, c) != first) return false;
    }
  return true;
}

}  // namespace

ParameterSpeed MinimumSpeed(const Handle(Geom_Surface) & surface, double u0, double u1, double v0,
                            double v1) {
  ParameterSpeed speed;
  const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
  if (spline.IsNull()) return speed;
  const TColgp_Array2OfPnt& poles = spline->Poles();
  for (int r = poles.LowerRow(); r <= poles.UpperRow(); ++r)
    for (int c = poles.LowerCol(); c <= poles.UpperCol(); ++c)
      speed.size = std::max({speed.size, std::fabs(poles(r, c).X()), std::fabs(poles(r, c).Y()),
                             std::fabs(poles(r, c).Z())});
  if (!std::isfinite(speed.size)) return ParameterSpeed();
  if (spline->IsUPeriodic() || spline->IsVPeriodic()) return speed;
  double first_u, last_u, first_v, last_v;
  spline->Bounds(first_u, last_u, first_v, last_v);
  // Outside its range a spline runs on as its end pieces, whose bases no longer sum to one.
  if (!(u0 >= first_u && u1 <= last_u && v0 >= first_v && v1 <= last_v)) return speed;
  // Poles(i, j): i runs along u (rows of the array), j along v.
  const TColStd_Array2OfReal* weights = spline->Weights();
  if (WeightsSteadyAlong(weights, false))
    speed.u = LeastSpeed(poles, false, spline->UKnotSequence(), spline->UDegree());
  if (WeightsSteadyAlong(weights, true))
    speed.v = LeastSpeed(poles, true, spline->VKnotSequence(), spline->VDegree());
  return speed;
}

}  // namespace occt
}  // namespace zilkmil
