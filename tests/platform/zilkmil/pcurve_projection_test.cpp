// A curve that lies on a surface projects onto it within the tolerance asked, wherever on the
// surface it runs: the pcurve's points are the curve's at every parameter, not only at the
// projection's own approximation points.
#include <cmath>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;
using zilkmil::testing::V;
using zilktest::kPi;

class PCurveProjection : public ZilkmilSession {};

// A torus whose tube crosses its axis (minor radius above the major one, as a screw's rounded
// head has it) and a circle about the axis on the part of the tube beyond the axis, where the
// surface's point lies on the far side of the axis from its u direction.
struct TorusCircle {
  const char* name;
  double major, minor;
  double radius;    // of the circle about the axis
  bool beyondAxis;  // on the tube's part beyond the axis
};

const TorusCircle kTorusCircles[] = {
    {"ordinary torus, outer circle", 8.0, 2.0, 9.0, false},
    {"tube across the axis, near part", 8.25, 54.8737187, 20.0, false},
    {"tube across the axis, far part", 8.25, 54.8737187, 10.0, true},
};

TEST_F(PCurveProjection, ACircleOnATorusProjectsOntoItsOwnPoints) {
  for (const TorusCircle& c : kTorusCircles) {
    ZILKMILTorusDef torusDef;
    torusDef.major_radius = c.major;
    torusDef.minor_radius = c.minor;
    int torus = 0;
    ASSERT_EQ(ZILKMILCreateTorus(&torusDef, &torus), kResultOk) << c.name;
    // The tube's centre circle runs at c.major from the axis; a point at distance rho from the
    // axis on the near side is c.major - rho from it (rho + c.major on the far side).
    const double across = c.beyondAxis ? c.radius + c.major : c.radius - c.major;
    const double height = std::sqrt(c.minor * c.minor - across * across);
    ZILKMILCircleDef circleDef;
    circleDef.basis.location = {0, 0, height};
    circleDef.radius = c.radius;
    int circle = 0;
    ASSERT_EQ(ZILKMILCreateCircle(&circleDef, &circle), kResultOk) << c.name;
    const ZILKMILDomain interval{0.5 * kPi, 0.96 * kPi};
    int n = 0;
    int* made = nullptr;
    ASSERT_EQ(
        ZILKMILCreatePCurveFromCurveAndSurface(circle, interval, torus, 0, 1, 1e-6, &n, &made),
        kResultOk)
        << c.name;
    ASSERT_EQ(n, 1) << c.name;
    const int pcurve = made[0];
    EXPECT_EQ(ZILKMILMemoryRelease(made), kResultOk);
    for (int i = 0; i <= 16; ++i) {
      const double t = interval.low + (interval.high - interval.low) * i / 16;
      EXPECT_LT(Dist(CurvePoint(pcurve, t), CurvePoint(circle, t)), 1e-6) << c.name << " at " << t;
    }
    int all[] = {pcurve, circle, torus};
    EXPECT_EQ(ZILKMILDeleteEntity(3, all), kResultOk) << c.name;
  }
}

// A surface with a pole: a patch linear in u and cubic in v whose first row of vertices (v = 0)
// is one point, so that the whole iso v = 0 is that point; and a curve on it running into the
// pole, C(t) = S(a(t), t) with a(t) linear. At the pole the inversion of the curve's point answers
// any u; the pcurve is to run into the pole as it runs near it, at u = a(0).
struct PoleCurve {
  const char* name;
  double uAtPole, uAway;  // a(t) at the pole and one unit of t away from it
  double reach;           // the curve's interval: [0, reach] from the pole
  bool poleAtEnd;         // the curve runs out of the pole (false) or into it (true)
  double tolerance;
};

const PoleCurve kPoleCurves[] = {
    {"out of the pole, whole curve", 0.3, 0.7, 1.0, false, 1e-3},
    {"out of the pole, along v", 0.5, 0.5, 0.5, false, 1e-3},
    {"out of the pole, half the curve", 0.3, 0.7, 0.5, false, 1e-3},
    {"into the pole", 0.9, 0.2, 1.0, true, 1e-6},
};

TEST_F(PCurveProjection, ACurveIntoAPoleProjectsAlongItsOwnPath) {
  // The rows of the patch: u index 0, then 1, each of four vertices along v from the pole.
  const double rows[2][4][3] = {{{0, 0, 0}, {1, 0, 1}, {2, 0, 1.5}, {3, 0, 1}},
                                {{0, 0, 0}, {0.8, 1.5, 0.2}, {1.6, 2.6, 1.2}, {2.2, 3.4, 0.4}}};
  const double uKnots[] = {0, 0, 1, 1};
  const double cubicKnots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  int patch = 0;
  ASSERT_EQ(
      ZILKMILCreateBSplSurface_2(3, 2, 4, 2, 4, &rows[0][0][0], uKnots, cubicKnots, 0, 0, &patch),
      kResultOk);
  for (const PoleCurve& c : kPoleCurves) {
    // C(t) = (1 - a(t)) Q0(t) + a(t) Q1(t), Qr the cubic of row r: a quartic whose Bezier
    // vertices are the products' (degree 1 times degree 3).
    const double a[2] = {c.uAtPole, c.uAway};
    double vertices[5][3] = {};
    for (int r = 0; r < 2; ++r) {
      const double w[2] = {r == 0 ? 1 - a[0] : a[0], r == 0 ? 1 - a[1] : a[1]};
      for (int k = 0; k <= 4; ++k)
        for (int x = 0; x < 3; ++x) {
          const double* q[4] = {rows[r][0], rows[r][1], rows[r][2], rows[r][3]};
          double h = 0.0;
          if (k < 4) h += w[0] * q[k][x] * (4 - k) / 4.0;
          if (k > 0) h += w[1] * q[k - 1][x] * k / 4.0;
          vertices[c.poleAtEnd ? 4 - k : k][x] += h;
        }
    }
    const double quarticKnots[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    int curve = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 5, 5, &vertices[0][0], quarticKnots, 0, &curve),
              kResultOk)
        << c.name;
    const ZILKMILDomain interval =
        c.poleAtEnd ? ZILKMILDomain{1.0 - c.reach, 1.0} : ZILKMILDomain{0.0, c.reach};
    int n = 0;
    int* made = nullptr;
    ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(curve, interval, patch, 0, 1, c.tolerance, &n,
                                                     &made),
              kResultOk)
        << c.name;
    ASSERT_EQ(n, 1) << c.name;
    const int pcurve = made[0];
    EXPECT_EQ(ZILKMILMemoryRelease(made), kResultOk);
    ZILKMILPCurveDef def;
    ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &def), kResultOk) << c.name;
    for (int i = 0; i <= 16; ++i) {
      const double t = interval.low + (interval.high - interval.low) * i / 16;
      EXPECT_LT(Dist(CurvePoint(pcurve, t), CurvePoint(curve, t)), c.tolerance)
          << c.name << " at " << t;
      // In the surface's parameters the pcurve keeps to the curve's own path, the pole too: a
      // swing across the pole's row would cross the face's edge there.
      const double fromPole = c.poleAtEnd ? 1.0 - t : t;
      const ZILKMILVector uv = CurvePoint(def.curve_2d, t);
      EXPECT_LT(Dist(uv, V(a[0] + (a[1] - a[0]) * fromPole, fromPole, 0)), 1e-3)
          << c.name << " at " << t;
    }
    int all[] = {pcurve, curve};
    EXPECT_EQ(ZILKMILDeleteEntity(2, all), kResultOk) << c.name;
  }
  EXPECT_EQ(ZILKMILDeleteEntity(1, &patch), kResultOk);
}

}  // namespace
