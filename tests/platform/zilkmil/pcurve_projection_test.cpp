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

}  // namespace
