// Planar B-spline records (the form parameter-space curves take): made as curves in z = 0 that
// evaluate to the record's points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/session_fixture.h"

namespace {

// Turns planar B-spline records into curves and compares eleven points of each with closed
// formulas, then checks that malformed records are turned down. A PlanarCase ties a formula to the
// rational flag, and that flag alone picks the vertices and the vertex dimension in the test. A
// further case therefore needs its own vertices there, not only a new row.
class PlanarBSpline : public ZilkmilSession {};

struct PlanarCase {
  const char* name;
  bool rational;
  // Exact curve point at t in [0, 1].
  void (*exact)(double t, double& x, double& y);
};

// Quadratic Bezier (0,0) (1,2) (2,0) and the rational quarter of the unit circle.
void Parabola(double t, double& x, double& y) {
  // The Bernstein sum 2t(1-t)P1 + t^2 P2 with P1 = (1,2), P2 = (2,0) reduces to this; t = 0.5
  // gives (1,1).
  x = 2.0 * t;
  y = 4.0 * t * (1.0 - t);
}
void QuarterCircle(double t, double& x, double& y) {
  // The middle weight is the cosine of half the 90 degree arc. At t = 0.5 the sums give x = y =
  // 0.60355 / 0.85355 = 0.7071, on the unit circle.
  const double w = std::sqrt(0.5);
  const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
  const double d = b0 + b1 + b2;
  x = (b0 * 1.0 + b1 * 1.0 + b2 * 0.0) / d;
  y = (b0 * 0.0 + b1 * 1.0 + b2 * 1.0) / d;
}

TEST_F(PlanarBSpline, RecordsOfDimensionTwoAndRationalThreeLieInZZero) {
  const PlanarCase cases[] = {{"parabola", false, Parabola},
                              {"quarter circle", true, QuarterCircle}};
  for (const PlanarCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double w = std::sqrt(0.5);
    // Rational vertices are stored already multiplied by their weight, with the weight last: (1,1)
    // of weight w goes in as (w, w, w).
    std::vector<double> vertices = c.rational
                                       ? std::vector<double>{1, 0, 1, 1 * w, 1 * w, w, 0, 1, 1}
                                       : std::vector<double>{0, 0, 1, 2, 2, 0};
    double knots[2] = {0.0, 1.0};
    // The multiplicities must add up to n_vertices + degree + 1, here 3 + 3 = 6.
    int mults[2] = {3, 3};
    ZILKMILBSplCrvDef def;
    def.degree = 2;
    def.n_vertices = 3;
    def.vertex_dim = c.rational ? 3 : 2;
    def.is_rational = c.rational ? 1 : 0;
    def.vertex = vertices.data();
    def.n_knots = 2;
    def.knot = knots;
    def.knot_mult = mults;
    int curve = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), zilkmil::kResultOk);
    int cls = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(curve, &cls), zilkmil::kResultOk);
    EXPECT_EQ(cls, zilkmil::kClassBSplineCurve);
    for (int i = 0; i <= 10; ++i) {
      const double t = i / 10.0;
      ZILKMILVector p;
      ASSERT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
      double x = 0, y = 0;
      c.exact(t, x, y);
      EXPECT_NEAR(p.x, x, 1e-12);
      EXPECT_NEAR(p.y, y, 1e-12);
      EXPECT_EQ(p.z, 0.0);
    }
    ZILKMILBSplCrvDef back;
    ASSERT_EQ(ZILKMILGetBSplineCurve(curve, &back), zilkmil::kResultOk);
    // The curve reads back in space, so z lies at offset 2 with or without a trailing weight.
    EXPECT_EQ(back.vertex_dim, c.rational ? 4 : 3);
    for (int i = 0; i < back.n_vertices; ++i) EXPECT_EQ(back.vertex[i * back.vertex_dim + 2], 0.0);
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(back), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &curve), zilkmil::kResultOk);
  }
}

TEST_F(PlanarBSpline, BadPlanarRecordsAreRefused) {
  double vertices[4] = {0, 0, 1, 1};
  double knots[2] = {0.0, 1.0};
  int mults[2] = {2, 2};
  ZILKMILBSplCrvDef def;
  def.degree = 1;
  def.n_vertices = 2;
  def.vertex_dim = 2;
  def.vertex = vertices;
  def.n_knots = 2;
  def.knot = knots;
  def.knot_mult = mults;
  int curve = 0;
  def.vertex = nullptr;
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), zilkmil::kResultBadArgument);
  def.vertex = vertices;
  // The sum becomes 2 + 3 = 5 where 2 vertices of degree 1 need 4.
  mults[1] = 3;  // knots that do not fit the vertex count
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), zilkmil::kResultBadArgument);
  EXPECT_EQ(curve, 0);
}

}  // namespace
