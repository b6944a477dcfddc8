// Curve lengths are integrated to their true value, on single spans as on whole curves.
#include <cmath>

#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

using CurveLength = ZilkmilSession;

TEST_F(CurveLength, LengthsMatchTheirClosedForms) {
  // The parabola y = t (1 - t) over one unit: (sqrt(2) + asinh(1)) / 2.
  const double parabola = (std::sqrt(2.0) + std::asinh(1.0)) / 2.0;
  const double vertices[] = {0, 0, 0, 0.5, 0.5, 0, 1, 0, 0, 1.5, 0.5, 0, 2, 0, 0};
  const double knots[] = {0, 0, 0, 1, 1, 2, 2, 2};
  int zigzag = 0;
  ZILKMILSessionSetContinuityCheckFlag(0);
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 3, 5, vertices, knots, 0, &zigzag), kResultOk);
  ZILKMILCircleDef def;
  def.radius = 3.0;
  int circle = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&def, &circle), kResultOk);
  const struct {
    const char* name;
    int curve;
    ZILKMILDomain interval;
    double length;
  } cases[] = {
      {"one parabolic span", zigzag, {0.0, 1.0}, parabola},
      {"two spans meeting at a kink", zigzag, {0.0, 2.0}, 2.0 * parabola},
      {"a circular arc", circle, {0.5, 2.0}, 4.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double length = 0.0;
    ASSERT_EQ(ZILKMILGetCurveLength(c.curve, c.interval, &length), kResultOk);
    EXPECT_NEAR(length, c.length, 1e-9 * c.length);
  }
}

}  // namespace
