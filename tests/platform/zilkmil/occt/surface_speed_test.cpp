// The least speed of a B-spline surface along its parameters, read from its control net: it must
// never exceed what the surface really moves (else a fold or a collapse would go unmeasured), and
// a surface whose net turns back somewhere, or whose weights vary along the way, gets none.
#include "occt/geometry/surface_speed.h"

#include <gtest/gtest.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <cmath>
#include <functional>
#include <vector>

#include "occt/geometry/surface_fold.h"

namespace zilkmil {
namespace occt {
namespace {

// A clamped B-spline surface of degree 3 x 2 over [0, 1] x [0, 2] (an inner knot each way, set
// off the middle) with 6 x 5 poles `pole(i, j)` and weights `weight(i, j)` (none: polynomial).
Handle(Geom_BSplineSurface) Net(const std::function<gp_Pnt(int, int)>& pole,
                                const std::function<double(int, int)>& weight = nullptr) {
  constexpr int kU = 6, kV = 5;
  TColgp_Array2OfPnt poles(1, kU, 1, kV);
  TColStd_Array2OfReal weights(1, kU, 1, kV);
  for (int i = 1; i <= kU; ++i)
    for (int j = 1; j <= kV; ++j) {
      poles(i, j) = pole(i, j);
      weights(i, j) = weight ? weight(i, j) : 1.0;
    }
  // u: degree 3, knots 0, 0.3, 0.7, 1 (6 poles); v: degree 2, knots 0, 0.5, 2 (5 poles).
  TColStd_Array1OfReal u_knots(1, 4), v_knots(1, 3);
  TColStd_Array1OfInteger u_mults(1, 4), v_mults(1, 3);
  const double uk[] = {0.0, 0.3, 0.7, 1.0};
  const int um[] = {4, 1, 1, 4};
  for (int k = 0; k < 4; ++k) {
    u_knots(k + 1) = uk[k];
    u_mults(k + 1) = um[k];
  }
  const double vk[] = {0.0, 0.5, 2.0};
  const int vm[] = {3, 2, 3};
  for (int k = 0; k < 3; ++k) {
    v_knots(k + 1) = vk[k];
    v_mults(k + 1) = vm[k];
  }
  if (!weight) return new Geom_BSplineSurface(poles, u_knots, v_knots, u_mults, v_mults, 3, 2);
  return new Geom_BSplineSurface(poles, weights, u_knots, v_knots, u_mults, v_mults, 3, 2);
}

// A wavy sheet that moves forward both ways: x grows with i, y with j, z waves.
gp_Pnt Wavy(int i, int j) {
  return gp_Pnt(2.0 * i + 0.4 * std::sin(j), 1.5 * j + 0.3 * std::cos(2.0 * i), std::sin(i + j));
}

// The least of |dS/du| and |dS/dv| sampled over the box.
void SampledSpeed(const Handle(Geom_Surface) & s, double u0, double u1, double v0, double v1,
                  double& su, double& sv) {
  su = sv = HUGE_VAL;
  constexpr int kSteps = 40;
  for (int a = 0; a <= kSteps; ++a)
    for (int b = 0; b <= kSteps; ++b) {
      gp_Pnt p;
      gp_Vec du, dv;
      s->D1(u0 + (u1 - u0) * a / kSteps, v0 + (v1 - v0) * b / kSteps, p, du, dv);
      su = std::min(su, du.Magnitude());
      sv = std::min(sv, dv.Magnitude());
    }
}

TEST(SurfaceSpeed, NeverAboveWhatTheSurfaceMovesAndNoneWhereTheNetTurnsBack) {
  const struct {
    const char* what;
    Handle(Geom_BSplineSurface) surface;
    double u0, u1, v0, v1;
    bool along_u, along_v;  // a bound is known that way
  } cases[] = {
      {"wavy sheet", Net(Wavy), 0.0, 1.0, 0.0, 2.0, true, true},
      {"wavy sheet, inner box", Net(Wavy), 0.2, 0.6, 0.4, 1.1, true, true},
      // One step of one column goes back along u: a local fold may lie there.
      {"one step back along u",
       Net([](int i, int j) { return i == 4 && j == 2 ? Wavy(2, j) : Wavy(i, j); }), 0.0, 1.0, 0.0,
       2.0, false, true},
      {"one step back along v",
       Net([](int i, int j) { return i == 3 && j == 4 ? Wavy(i, 2) : Wavy(i, j); }), 0.0, 1.0, 0.0,
       2.0, true, false},
      // Weights that change along v leave every u iso line polynomial, not the v iso lines.
      {"weights varying along v", Net(Wavy, [](int, int j) { return 1.0 + 0.7 * (j % 2); }), 0.0,
       1.0, 0.0, 2.0, true, false},
      {"weights varying along u", Net(Wavy, [](int i, int) { return 1.0 + 0.7 * (i % 2); }), 0.0,
       1.0, 0.0, 2.0, false, true},
      // Beyond its range a spline runs on as its end pieces: no bound there.
      {"box beyond the range", Net(Wavy), -0.1, 1.0, 0.0, 2.0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ParameterSpeed speed = MinimumSpeed(c.surface, c.u0, c.u1, c.v0, c.v1);
    EXPECT_EQ(speed.u > 0.0, c.along_u);
    EXPECT_EQ(speed.v > 0.0, c.along_v);
    double su = 0.0, sv = 0.0;
    SampledSpeed(c.surface, c.u0, c.u1, c.v0, c.v1, su, sv);
    EXPECT_LE(speed.u, su);
    EXPECT_LE(speed.v, sv);
  }
  Handle(Geom_BSplineSurface) periodic = Net(Wavy);
  periodic->SetUPeriodic();
  const ParameterSpeed none = MinimumSpeed(periodic, 0.0, 1.0, 0.0, 2.0);
  EXPECT_EQ(none.u, 0.0);
  EXPECT_EQ(none.v, 0.0);
}

// A sheet moving forward along u whose v iso lines loop in a small part of it (one pole pulled
// back across its neighbours): the u lines need no sampling, the fold along v is still found.
TEST(SurfaceSpeed, AFoldOneWayIsFoundWhileTheOtherWayNeedsNoSampling) {
  const auto looped = [](int i, int j) {
    gp_Pnt p(2.0 * i, 1.5 * j, 0.0);
    if (j == 3) p.SetCoord(2.0 * i, 9.0, 2.0 * (i == 3 || i == 4));
    if (j == 4) p.SetCoord(2.0 * i, -3.0, 0.0);
    return p;
  };
  const Handle(Geom_BSplineSurface) surface = Net(looped);
  const ParameterSpeed speed = MinimumSpeed(surface, 0.0, 1.0, 0.0, 2.0);
  EXPECT_GT(speed.u, 0.0);
  EXPECT_EQ(speed.v, 0.0);
  gp_Pnt where;
  EXPECT_TRUE(IsoLineCrosses(surface, 0.0, 1.0, 0.0, 2.0, 1.0e-3, where));
  // The same sheet with no loop: nothing to find either way.
  EXPECT_FALSE(IsoLineCrosses(Net(Wavy), 0.0, 1.0, 0.0, 2.0, 1.0e-3, where));
}

// A sheet whose u iso lines (a polyline profile, extruded) pass their own earlier stretch at
// `gap`: a fold exactly when the gap is within the tolerance, however close to it, though the
// quick look through the evaluation cache cannot tell such gaps apart.
TEST(SurfaceSpeed, AFoldIsFoundExactlyUpToTheTolerance) {
  constexpr double kTolerance = 1.0e-7;
  for (const double ratio : {0.0, 0.5, 0.999, 1.001, 2.0}) {
    SCOPED_TRACE(ratio);
    const double gap = ratio * kTolerance;
    const gp_Pnt profile[] = {gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(1, 1, 0),
                              gp_Pnt(1, -1, 2.0 * gap)};
    TColgp_Array2OfPnt poles(1, 4, 1, 2);
    for (int i = 1; i <= 4; ++i) {
      poles(i, 1) = profile[i - 1];
      poles(i, 2) = profile[i - 1].Translated(gp_Vec(0, 0, 5));
    }
    TColStd_Array1OfReal u_knots(1, 4), v_knots(1, 2);
    TColStd_Array1OfInteger u_mults(1, 4), v_mults(1, 2);
    for (int k = 1; k <= 4; ++k) {
      u_knots(k) = (k - 1) / 3.0;
      u_mults(k) = k == 1 || k == 4 ? 2 : 1;
    }
    v_knots(1) = 0.0;
    v_knots(2) = 1.0;
    v_mults.Init(2);
    const Handle(Geom_Surface) sheet =
        new Geom_BSplineSurface(poles, u_knots, v_knots, u_mults, v_mults, 1, 1);
    gp_Pnt where;
    EXPECT_EQ(IsoLineCrosses(sheet, 0.0, 1.0, 0.0, 1.0, kTolerance, where), ratio <= 1.0);
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
