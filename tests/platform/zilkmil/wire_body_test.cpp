// Wire bodies made from curves: one edge per curve over its interval, carrying the curve itself,
// edges meeting at shared vertices; bad intervals are refused and leave nothing behind.
#include <cmath>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::BSpline;
using zilktest::kPi;

// The tag starts at 0 and a failed creation only records an expectation failure, so the caller
// still gets 0 and carries on.
int Line(ZILKMILVector at, ZILKMILVector direction) {
  ZILKMILLineDef def;
  def.location = at;
  def.direction = direction;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &tag), kResultOk);
  return tag;
}
// Only the radius is set, the placement being the definition's default. With radius 2 an
// interval's length is twice its angle, which gives the lengths in the table below.
int OriginCircle() {
  ZILKMILCircleDef def;
  def.radius = 2.0;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &tag), kResultOk);
  return tag;
}

class WireBody : public ZilkmilSession {
 protected:
  // Copies the faults into a vector so that the kernel's array can be given back here and callers
  // own nothing. A null array with a count of 0 gives an empty vector, which the tests read as a
  // sound body.
  std::vector<ZILKMILCheckError> Check(int body) {
    ZILKMILBodyCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    std::vector<ZILKMILCheckError> out(faults, faults + n);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    return out;
  }
  // Counted before and after a refused call, this shows whether a half-made body stayed in the
  // partition.
  size_t LiveBodies() { return TagList(ZILKMILPartitionAskBodies, partition_).size(); }
};

struct WireCase {
  const char* name;
  // A function rather than a tag, so each case makes its own curve inside the loop; deleting one
  // case's body cannot touch the next case's curve.
  int (*curve)();
  ZILKMILDomain interval;
  // 2 for an open stretch, 1 when both ends fall on the same point, as on the whole circle.
  int vertices;
  // Zero or less skips the length comparison; the B-spline case uses -1.
  double length;
};

TEST_F(WireBody, OneCurveMakesOneEdgeCarryingTheCurve) {
  const WireCase cases[] = {
      {"line",
       [] {
         return Line({0, 0, 0}, {1, 0, 0});
       },
       {-2.0, 3.0},
       2,
       5.0},
      {"arc", OriginCircle, {1.0, 2.0}, 2, 2.0},
      {"whole circle", OriginCircle, {0.0, 2 * kPi}, 1, 4 * kPi},
      {"B-spline part", BSpline, {0.25, 0.75}, 2, -1.0},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int curve = c.curve();
    int body = 0;
    ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(curve, c.interval, &body), kResultOk);
    int type = -1;
    ASSERT_EQ(ZILKMILBodyGetType(body, &type), kResultOk);
    EXPECT_EQ(type, kBodyTypeWire);
    const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), static_cast<size_t>(c.vertices));
    int edge_curve = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edges[0], &edge_curve), kResultOk);
    EXPECT_EQ(edge_curve, curve) << "the edge carries the curve entity itself";
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edges[0], &d), kResultOk);
    EXPECT_NEAR(d.low, c.interval.low, 1e-9);
    EXPECT_NEAR(d.high, c.interval.high, 1e-9);
    if (c.length > 0.0) {
      double length = 0.0;
      // Measured over the interval read back from the edge, not the one passed in: the line gives
      // 3 - (-2) = 5, the arc 2 * (2 - 1) = 2.
      ASSERT_EQ(ZILKMILGetCurveLength(curve, d, &length), kResultOk);
      EXPECT_NEAR(length, c.length, 1e-7);
    }
    EXPECT_TRUE(Check(body).empty());
    // The curve is in use: it goes with the body.
    EXPECT_EQ(ZILKMILDeleteEntity(1, &curve), kResultEntityInUse);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  }
}

TEST_F(WireBody, BadIntervalsAreRefusedAndLeaveNothing) {
  const int line = Line({0, 0, 0}, {1, 0, 0});
  const int circle = OriginCircle();
  const int bspline = BSpline();
  // Each row has one reason for refusal. A full turn is about 6.283, so 7.0 is too much for the
  // circle, while the reversed and the empty interval on the same line must give different codes.
  const struct {
    const char* name;
    int curve;
    ZILKMILDomain interval;
    ZILKMILResult expected;
  } cases[] = {
      {"reversed", line, {3.0, 1.0}, kResultIntervalReversed},
      {"empty", line, {1.0, 1.0}, kResultBadArgument},
      {"more than a turn", circle, {0.0, 7.0}, kResultIntervalOutsideCurve},
      {"beyond the B-spline", bspline, {0.5, 1.5}, kResultIntervalOutsideCurve},
      {"not finite", line, {0.0, INFINITY}, kResultBadArgument},
  };
  const size_t before = LiveBodies();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no creation would give, so the checks below show that a refused call leaves the
    // output alone.
    int body = -1;
    EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(c.curve, c.interval, &body), c.expected);
    EXPECT_EQ(body, -1);
    int n = -1;
    // The array form with a single curve must refuse with the same code as the simple form.
    EXPECT_EQ(ZILKMILCreateWireBodyFromCurve_2(1, &c.curve, &c.interval, nullptr, &body, &n,
                                               nullptr, nullptr),
              c.expected);
    EXPECT_EQ(body, -1);
  }
  EXPECT_EQ(LiveBodies(), before);
  int body = -1;
  // The interval is a good one, so the tag alone can cause the refusal.
  EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(999999, {0, 1}, &body), kResultNotAnEntity);
}

TEST_F(WireBody, CurvesWhoseEndsMeetShareVertices) {
  // A triangle of three lines, each over its own stretch.
  const int curves[] = {Line({0, 0, 0}, {1, 0, 0}), Line({4, 0, 0}, {-4, 3, 0}),
                        Line({0, 3, 0}, {0, -1, 0})};
  // The second direction (-4, 3, 0) has length 5 but the parameter runs as distance: from (4, 0,
  // 0), 5 units along it reach (0, 3, 0), where the third line starts. The six curve ends thus
  // fall on three points, hence three vertices.
  const ZILKMILDomain intervals[] = {{0.0, 4.0}, {0.0, 5.0}, {0.0, 3.0}};
  ZILKMILCreateWireBodyFromCurveOpt options;
  options.check = 0;
  options.want_edges = 1;
  options.want_indices = 1;
  int body = 0, n = 0;
  int *edges = nullptr, *indices = nullptr;
  ASSERT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(3, curves, intervals, &options, &body, &n, &edges, &indices),
      kResultOk);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<int>(edges, edges + n), TagList(ZILKMILBodyGetEdges, body));
  EXPECT_EQ(std::vector<int>(indices, indices + n), (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < n; ++i) {
    int curve = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edges[i], &curve), kResultOk);
    // The indices tie each returned edge to its place in the input array, so this holds whatever
    // order the edges come in.
    EXPECT_EQ(curve, curves[indices[i]]);
  }
  EXPECT_EQ(ZILKMILMemoryRelease(edges), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(indices), kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 3u);
  EXPECT_EQ(TagList(ZILKMILBodyGetShells, body).size(), 1u);
  EXPECT_TRUE(Check(body).empty());
}

TEST_F(WireBody, DisjointCurvesMakeOneShellEachOnlyWhenAllowed) {
  const int curves[] = {Line({0, 0, 0}, {1, 0, 0}), Line({0, 5, 0}, {1, 0, 0})};
  const ZILKMILDomain intervals[] = {{0.0, 1.0}, {0.0, 1.0}};
  ZILKMILCreateWireBodyFromCurveOpt options;
  options.check = 0;
  int body = -1, n = 0;
  // Taken before the refused call, as the allowed one further down adds a body.
  const size_t before = LiveBodies();
  EXPECT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(2, curves, intervals, &options, &body, &n, nullptr, nullptr),
      kResultFailure);
  EXPECT_EQ(body, -1);
  EXPECT_EQ(LiveBodies(), before);
  // The only option changed between the two calls, so it alone decides between refusal and
  // success.
  options.allow_disjoint = 1;
  ASSERT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(2, curves, intervals, &options, &body, &n, nullptr, nullptr),
      kResultOk);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(TagList(ZILKMILBodyGetShells, body).size(), 2u);
  // The lines lie 5 apart and no ends meet, so each edge keeps two vertices of its own.
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 4u);
  EXPECT_TRUE(Check(body).empty());
}

}  // namespace

namespace {

// A point body (one vertex, no edge) is a body the check judges like any other: sound when its
// vertex has a point, and then it has no fault.
TEST_F(WireBody, APointBodyPassesTheCheck) {
  ZILKMILPointDef def;
  def.position = ZILKMILVector{1.0, 2.0, 3.0};
  int point = 0, body = 0;
  // The point comes first because the body is made from its tag; a failure stops the test before a
  // zero tag is used.
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
  ASSERT_EQ(ZILKMILCreatePointMinimumBody(point, &body), kResultOk);
  EXPECT_TRUE(Check(body).empty());
}

}  // namespace
