// 2D B-splines recognised as lines only where they are the line parameter for parameter: a line
// put for any other would move its edge's points on the surface.
#include "peer_pcurve_line.h"

#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <vector>

namespace {

// Knots are listed once each with their multiplicities, which must add up to poles + degree + 1: 3
// + 1 + 3 = 7 for four poles of degree 2.
struct PlSpline {
  std::vector<gp_Pnt2d> poles;
  std::vector<double> knots;
  std::vector<int> mults;
  int degree;
  std::vector<double> weights;  // empty: not rational
};

// The engine's arrays are declared from 1, hence the shift by one when copying. Without weights
// the non-rational constructor is used and the filled array of ones is ignored.
Handle(Geom2d_BSplineCurve) PlMake(const PlSpline& s) {
  const int n = static_cast<int>(s.poles.size()), nk = static_cast<int>(s.knots.size());
  TColgp_Array1OfPnt2d poles(1, n);
  TColStd_Array1OfReal knots(1, nk), weights(1, n);
  TColStd_Array1OfInteger mults(1, nk);
  for (int i = 0; i < n; ++i) {
    poles(i + 1) = s.poles[static_cast<size_t>(i)];
    weights(i + 1) = s.weights.empty() ? 1.0 : s.weights[static_cast<size_t>(i)];
  }
  for (int i = 0; i < nk; ++i) {
    knots(i + 1) = s.knots[static_cast<size_t>(i)];
    mults(i + 1) = s.mults[static_cast<size_t>(i)];
  }
  if (s.weights.empty()) return new Geom2d_BSplineCurve(poles, knots, mults, s.degree);
  return new Geom2d_BSplineCurve(poles, weights, knots, mults, s.degree);
}

TEST(PeerExactLine, OnlyAStraightSplineAtUnitSpeedBecomesALine) {
  // Along (0.6, 0.8) from (1, 2) at t = 3: the point at t is (1, 2) + (t - 3) (0.6, 0.8).
  const auto at = [](double t) { return gp_Pnt2d(1.0 + (t - 3.0) * 0.6, 2.0 + (t - 3.0) * 0.8); };
  struct Case {
    const char* name;
    PlSpline spline;
    bool line;
  };
  // A spline follows a line at unit speed when each pole sits at its Greville point, the mean of
  // degree consecutive knots. For the cubic on 3 to 8 these are 3, (3 + 3 + 8) / 3 = 3 + 5/3, 3 +
  // 10/3 and 8. Even weights cancel out, but the weights 1, 2, 1 do not: a quarter of the way
  // along the range the curve is already 0.4375 / 1.375, about 0.32, of the way along the line.
  // The pole 1e-7 off shows that the check must be finer than that distance.
  const Case cases[] = {
      {"two poles at unit speed", {{at(3.0), at(8.0)}, {3.0, 8.0}, {2, 2}, 1, {}}, true},
      {"an iso line of a B-spline surface's parameters",
       {{gp_Pnt2d(0.25, 0.0), gp_Pnt2d(0.25, 1.0)}, {0.0, 1.0}, {2, 2}, 1, {}},
       true},
      {"cubic, poles at their Greville points",
       {{at(3.0), at(3.0 + 5.0 / 3.0), at(3.0 + 10.0 / 3.0), at(8.0)}, {3.0, 8.0}, {4, 4}, 3, {}},
       true},
      {"quadratic of two spans, evenly weighted",
       {{at(0.0), at(1.0), at(3.0), at(4.0)}, {0.0, 2.0, 4.0}, {3, 1, 3}, 2, {2.0, 2.0, 2.0, 2.0}},
       true},
      {"two poles at twice the speed", {{at(3.0), at(13.0)}, {3.0, 8.0}, {2, 2}, 1, {}}, false},
      {"cubic, straight but poles off their Greville points",
       {{at(3.0), at(4.0), at(7.0), at(8.0)}, {3.0, 8.0}, {4, 4}, 3, {}},
       false},
      {"cubic, a middle pole 1e-7 off the line",
       {{at(3.0), at(3.0 + 5.0 / 3.0).Translated(gp_Vec2d(0.8e-7, -0.6e-7)), at(3.0 + 10.0 / 3.0),
         at(8.0)},
        {3.0, 8.0},
        {4, 4},
        3,
        {}},
       false},
      {"quadratic, unevenly weighted",
       {{at(3.0), at(5.5), at(8.0)}, {3.0, 8.0}, {3, 3}, 2, {1.0, 2.0, 1.0}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle(Geom2d_BSplineCurve) spline = PlMake(c.spline);
    const Handle(Geom2d_Curve) made = PeerExactLine(spline);
    ASSERT_FALSE(made.IsNull());
    // DownCast gives a null handle for any curve that is not a Geom2d_Line, so a non-null result
    // means a line was made.
    EXPECT_EQ(!Handle(Geom2d_Line)::DownCast(made).IsNull(), c.line);
    if (!c.line) {
      // Handles compare by the object they point to, so a refused spline must come back itself and
      // not as a copy.
      EXPECT_EQ(made, Handle(Geom2d_Curve)(spline));
      continue;
    }
    // The line runs through the spline's points at the spline's parameters.
    const double t0 = spline->FirstParameter(), t1 = spline->LastParameter();
    // Nine evenly spaced parameters, both ends included, would reveal a line with the right shape
    // but a shifted origin or another speed.
    for (int i = 0; i <= 8; ++i) {
      const double t = t0 + (t1 - t0) * i / 8.0;
      EXPECT_LT(made->Value(t).Distance(spline->Value(t)), 1e-12);
    }
  }
}

}  // namespace
