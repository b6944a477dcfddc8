// The two knot conventions of B-spline curve creation: distinct knots with multiplicities (the
// record) and the knot vector with repeats; a periodic curve made both ways is the same curve,
// and the tangent breaks of a curve come sorted, its seam included.
#include <cmath>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;

// One periodic cubic in both forms: the record's (the knots of one period, end multiplicities
// equal) and the unwrapped knot vector less its first three knots and its last one.
struct PeriodicCase {
  const char* name;
  std::vector<double> recordKnots;
  std::vector<int> recordMults;
  std::vector<double> vector;  // the repeated-knot form
};

const std::vector<double> kPentagon{3, 0, 0, 1, 2, 1, -1, 2, 2, -2, 0, 3, 0, -2, -1};

int MakeFromRecord(const PeriodicCase& c) {
  ZILKMILBSplCrvDef def;
  def.degree = 3;
  def.n_vertices = 5;
  def.vertex_dim = 3;
  def.vertex = const_cast<double*>(kPentagon.data());
  def.n_knots = static_cast<int>(c.recordKnots.size());
  def.knot = const_cast<double*>(c.recordKnots.data());
  def.knot_mult = const_cast<int*>(c.recordMults.data());
  def.is_periodic = 1;
  def.is_closed = 1;
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), kResultOk);
  return curve;
}

TEST_F(ZilkmilSession, PeriodicCurveOfEitherKnotFormIsOneCurve) {
  const PeriodicCase cases[] = {
      // Unwrapped: -3 -2 -1 0 1 2 3 4 5 6 7 8 over eight control points.
      {"simple knots", {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7}},
      // A double knot on the seam: -2 -1 0 0 1 1 2 3 3 4 4 over seven control points.
      {"double seam", {0, 1, 2, 3}, {2, 2, 1, 2}, {0, 1, 1, 2, 3, 3, 4}},
  };
  for (const PeriodicCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int record = MakeFromRecord(c);
    int vector = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 5, kPentagon.data(), c.vector.data(), 1, &vector),
              kResultOk);
    ASSERT_NE(record, 0);
    ZILKMILBSplCrvDef got;
    ASSERT_EQ(ZILKMILGetBSplineCurve(vector, &got), kResultOk);
    EXPECT_EQ(got.is_periodic, 1);
    EXPECT_EQ(got.n_vertices, 5);
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(got), kResultOk);
    ZILKMILDomain a, b;
    ASSERT_EQ(ZILKMILGetCurveDomain(record, &a), kResultOk);
    ASSERT_EQ(ZILKMILGetCurveDomain(vector, &b), kResultOk);
    EXPECT_DOUBLE_EQ(a.low, b.low);
    EXPECT_DOUBLE_EQ(a.high, b.high);
    // Past the domain's end too: the periodic curve wraps the same way.
    for (int i = 0; i <= 20; ++i) {
      const double t = a.low + (a.high - a.low) * (i / 16.0);
      EXPECT_LT(Dist(CurvePoint(record, t), CurvePoint(vector, t)), 1e-12) << t;
    }
  }
}

TEST_F(ZilkmilSession, PeriodicKnotVectorsThatDoNotFitAreRefused) {
  // The period's end repeated more often than the degree allows, and a period of no length.
  const std::vector<double> overfull{0, 1, 2, 2, 2, 2, 3, 4};
  const std::vector<double> empty{0, 0.5, 0.5, 0.5, 0.5, 0, 1, 2};
  int curve = -1;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 5, kPentagon.data(), overfull.data(), 1, &curve),
            kResultBadArgument);
  EXPECT_NE(ZILKMILCreateBSplineCurve_2(3, 4, 5, kPentagon.data(), empty.data(), 1, &curve),
            kResultOk);
  EXPECT_EQ(curve, -1);
}

TEST_F(ZilkmilSession, ClosedClampedKnotVectorStaysAcceptedAsPeriodic) {
  const std::vector<double> loop{0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 0, 0, 0};
  const std::vector<double> knots{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 5, loop.data(), knots.data(), 1, &curve), kResultOk);
  EXPECT_LT(Dist(CurvePoint(curve, 0.0), CurvePoint(curve, 1.0)), 1e-12);
}

TEST_F(ZilkmilSession, TangentBreaksComeSortedWithTheSeamFirst) {
  // A closed square as a periodic polyline: corners at 1, 2, 3 and on the seam at 0.
  const std::vector<double> square{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const std::vector<double> knots{0, 1, 2, 3, 4};
  const std::vector<int> mults{1, 1, 1, 1, 1};
  ZILKMILBSplCrvDef def;
  def.degree = 1;
  def.n_vertices = 4;
  def.vertex_dim = 3;
  def.vertex = const_cast<double*>(square.data());
  def.n_knots = 5;
  def.knot = const_cast<double*>(knots.data());
  def.knot_mult = const_cast<int*>(mults.data());
  def.is_periodic = 1;
  def.is_closed = 1;
  int curve = 0;
  // The session's continuity check refuses a curve with corners; the search is what is tested.
  ZILKMILSessionSetContinuityCheckFlag(0);
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), kResultOk);
  ZILKMILSessionSetContinuityCheckFlag(1);
  int n = 0;
  double* breaks = nullptr;
  ASSERT_EQ(ZILKMILFindG1DiscontinuityOnBSplineCurve(curve, &n, &breaks), kResultOk);
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(breaks[i], i);
  EXPECT_EQ(ZILKMILMemoryRelease(breaks), kResultOk);
}

}  // namespace
