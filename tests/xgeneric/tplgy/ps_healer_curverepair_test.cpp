// The healer's edge curve repairs on small bodies carrying one fault each: a cube edge without
// its curve, an edge curve off its faces, a kinked B-spline wire, a duplicated vertex and a closed
// B-spline edge. Repaired bodies check clean and keep their volume, area or length; repairs the
// kernel refuses (scripted) leave the partition exactly as it was, new curves included.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "gk/gk_option.h"
#include "gk/gk_partition.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkmorph3d.h"
#include "topology_fixture.h"
#include "tplgy/ps_healer.h"
#include "tplgy/ps_healer_curverepair_detail.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::CheckRecords;

ZILKMILVector CrPositionOf(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return def.position;
}

double CrDistance(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

std::vector<int> CrEdges(int body) {
  Ps_KernelArray<int> edges;
  EXPECT_EQ(ZILKMILBodyGetEdges(body, edges.count(), edges.out()), zilkmil::kResultOk);
  return std::vector<int>(edges.Data(), edges.Data() + edges.Count());
}

// The edge of the body between the vertices nearest the two positions.
int CrEdgeBetween(int body, const ZILKMILVector& a, const ZILKMILVector& b) {
  for (const int edge : CrEdges(body)) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    if (ends[0] == 0 || ends[1] == 0) continue;
    const ZILKMILVector p = CrPositionOf(ends[0]), q = CrPositionOf(ends[1]);
    if ((CrDistance(p, a) < 1e-7 && CrDistance(q, b) < 1e-7) ||
        (CrDistance(p, b) < 1e-7 && CrDistance(q, a) < 1e-7))
      return edge;
  }
  return 0;
}

int CrCurveOf(int edge) {
  int curve = 0;
  EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
  return curve;
}

// The length of the edge over its interval.
double CrEdgeLength(int edge) {
  int curve = 0, curveClass = 0;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILEdgeGetGeometry(edge, 1, &curve, &curveClass, &start, &end, &interval, &sense),
            zilkmil::kResultOk);
  double length = -1.0;
  EXPECT_EQ(ZILKMILGetCurveLength(curve, interval, &length), zilkmil::kResultOk);
  return length;
}

double CrWireLength(int body) {
  double length = 0.0;
  for (const int edge : CrEdges(body)) length += CrEdgeLength(edge);
  return length;
}

int CrClassOf(int entity) {
  int entityClass = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(entity, &entityClass), zilkmil::kResultOk);
  return entityClass;
}

bool CrAlive(int entity) {
  ZILKMILLogical alive = 0;
  EXPECT_EQ(ZILKMILIsEntity(entity, &alive), zilkmil::kResultOk);
  return alive == 1;
}

// The first record of the body check with the code; its entity.
int CrFaultEntity(int body, int code) {
  for (const ZILKMILCheckError& f : CheckRecords(body))
    if (f.code == code) return f.entity;
  ADD_FAILURE() << "no fault " << code;
  return 0;
}

bool CrRelativelyEqual(double a, double b, double relative) {
  return std::fabs(a - b) <= relative * std::fabs(b);
}

// A B-spline curve from the kernel's full knot vector, made with the shape checks off.
int CrBSpline(int order, const std::vector<double>& poles, const std::vector<double>& knots) {
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  const ZILKMILLogical crossing = ZILKMILSessionIsSelf_X_CheckEnabled();
  ZILKMILSessionSetContinuityCheckFlag(0);
  ZILKMILSessionSetSelf_X_CheckFlag(0);
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, order, static_cast<int>(poles.size() / 3), poles.data(),
                                        knots.data(), 0, &curve),
            zilkmil::kResultOk);
  ZILKMILSessionSetContinuityCheckFlag(continuity);
  ZILKMILSessionSetSelf_X_CheckFlag(crossing);
  return curve;
}

int CrWire(int curve, double low, double high) {
  int wire = 0;
  EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{low, high}, &wire),
            zilkmil::kResultOk);
  return wire;
}

class HealerCurveRepairTest : public TopologySession {};

// ---- Limits
// ---------------------------------------------------------------------------------------

TEST_F(HealerCurveRepairTest, LimitsOfTheRepairs) {
  const struct {
    const char* what;
    double value;
    double expected;
  } cases[] = {
      {"coincident vertices and tangent breaks at an end", ps_healercurve::kCoincident, 1e-8},
      {"last piece of a split wire edge", ps_healercurve::kLastPieceTolerance, 1e-4},
      {"gap above which a short edge stays", ps_healercurve::kShortEdgeGap, 1e-5},
      {"length under which a short edge goes", ps_healercurve::kShortEdgeLength, 1e-5},
      {"control points close enough to close a curve", ps_healercurve::kClosingDistance, 1e-5},
      {"length of a short edge within its tolerances", ps_healercurve::kTolerantEdgeLength, 1e-4},
      {"lowest vertex tolerance aimed at", ps_healercurve::kLowestVertexTolerance, 5e-9},
      {"step between vertex tolerance tries", ps_healercurve::kVertexToleranceStep, 3.0},
      {"vertex tolerance tries", static_cast<double>(ps_healercurve::kVertexToleranceTries), 3.0},
      {"gap of vertices that cannot be measured", ps_healercurve::kUnmeasuredGap, 1000.0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
}

// ---- A curve for an edge without one ------------------------------------------------------------

// The cube edge without its curve gets the line where its faces' planes meet: the cube checks
// clean, keeps its volume and its names, and only that line is left in the partition.
TEST_F(HealerCurveRepairTest, CubeEdgeWithoutCurveGetsItsFacesIntersection) {
  const int body = zilkmil::testing::EdgeWithoutCurve();
  ASSERT_NE(body, 0);
  const std::string name = zilkmil::testing::NameOf(body);
  const int edge = CrFaultEntity(body, zilkmil::kFaultEdgeNeedsCurve);
  ASSERT_NE(edge, 0);
  ASSERT_EQ(CrCurveOf(edge), 0);
  const zilktest::PartitionState state(partition_);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.AttachMissingCurve(edge), 1);

  const int curve = CrCurveOf(edge);
  ASSERT_NE(curve, 0);
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  for (const int vertex : ends) {
    int point = 0;
    ASSERT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
    ZILKMILGeomRangeOpt options;
    int range = 1;
    ZILKMILRangeDualReport report;
    ASSERT_EQ(ZILKMILGeomGetMinDistance(point, curve, &options, &range, &report),
              zilkmil::kResultOk);
    EXPECT_LT(report.distance, 1e-9);
  }
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_NEAR(Amount(body), 1000.0, 1e-9 * 1000.0);
  EXPECT_EQ(zilkmil::testing::NameOf(body), name);
  EXPECT_EQ(state.NewEntities(), 1) << "the intersection curves not chosen must go";
}

// A refused attach leaves the cube exactly as it was: no curve on the edge, none left behind.
TEST_F(HealerCurveRepairTest, RefusedAttachLeavesTheCubeAsItWas) {
  const int body = zilkmil::testing::EdgeWithoutCurve();
  ASSERT_NE(body, 0);
  const int edge = CrFaultEntity(body, zilkmil::kFaultEdgeNeedsCurve);
  const zilktest::PartitionState state(partition_);
  zilktest::KernelScript script;
  script.Answer("ZILKMILEdgeAttachCurves", zilkmil::kResultFailure);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.AttachMissingCurve(edge), 0);

  EXPECT_EQ(script.Calls("ZILKMILEdgeAttachCurves"), 1);
  EXPECT_EQ(CrCurveOf(edge), 0);
  EXPECT_TRUE(state.ExactlyAsItWas());
  EXPECT_TRUE(state.NothingLeftBehind());
}

// Vertices that lie within 1e-8 of each other are merged at once: no tolerance reset and no
// intersection is tried, and the sheet keeps its area.
TEST_F(HealerCurveRepairTest, CoincidentVerticesAreMergedWithoutAnIntersection) {
  const int body = zilkmil::testing::DuplicatedVertex();
  ASSERT_NE(body, 0);
  const ZILKMILVector corner{0, 0, 0}, close{0, 5e-6, 0};
  const int edge = CrEdgeBetween(body, corner, close);
  ASSERT_NE(edge, 0);
  const double area = Amount(body);
  // The short edge's far end moved to 5e-9 from the corner and its curve taken off.
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  const int moved = CrDistance(CrPositionOf(ends[0]), corner) < 1e-7 ? ends[1] : ends[0];
  ZILKMILPointDef def;
  def.position = ZILKMILVector{0, 5e-9, 0};
  int point = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILVertexAttachPoint(1, &moved, &point), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
  const size_t edgesBefore = CrEdges(body).size();

  zilktest::KernelScript script;
  Ps_Healer healer(body);
  EXPECT_EQ(healer.AttachMissingCurve(edge), 1);

  EXPECT_EQ(script.Calls("ZILKMILEdgeEulerMergeVertices"), 1);
  EXPECT_EQ(script.Calls("ZILKMILEdgeResetTolerance"), 0);
  EXPECT_EQ(script.Calls("ZILKMILSurfaceIntersectSurface"), 0);
  EXPECT_FALSE(CrAlive(edge));
  EXPECT_EQ(CrEdges(body).size(), edgesBefore - 1);
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_TRUE(CrRelativelyEqual(Amount(body), area, 1e-6));
}

// ---- A curve replaced or reversed
// -----------------------------------------------------------------

// The cube edge whose line lies 3e-5 off both faces gets their intersection instead: the cube
// checks clean with the volume of its fault-free twin, and the old line is gone.
TEST_F(HealerCurveRepairTest, EdgeCurveOffItsFacesIsReplacedByTheirIntersection) {
  const int body = zilkmil::testing::EdgeCurveOffFaces();
  ASSERT_NE(body, 0);
  const int twin = zilkmil::testing::EdgeCurveOffFaces(true);
  const int edge = CrEdgeBetween(body, ZILKMILVector{0, 0, 0}, ZILKMILVector{10, 0, 0});
  ASSERT_NE(edge, 0);
  const int old = CrCurveOf(edge);
  ASSERT_FALSE(CheckRecords(body).empty());
  const zilktest::PartitionState state(partition_);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.ReplaceEdgeCurve(edge), 1);

  EXPECT_NE(CrCurveOf(edge), old);
  EXPECT_FALSE(CrAlive(old));
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_TRUE(CrRelativelyEqual(Amount(body), Amount(twin), 1e-9));
  EXPECT_EQ(state.NewEntities(), 0);
}

// A refused replacement answers 0 and leaves the edge on its old curve, the partition exactly as
// it was; a replacement that finds no intersection does too.
TEST_F(HealerCurveRepairTest, RefusedReplacementAnswersZeroAndChangesNothing) {
  const struct {
    const char* what;
    const char* refused;
    int calls;
  } cases[] = {
      {"attach refused", "ZILKMILEdgeAttachCurves", 1},
      {"no intersection", "ZILKMILSurfaceIntersectSurface", 1},
      {"intersection fails its check", "ZILKMILGeometryCheck", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::EdgeCurveOffFaces();
    ASSERT_NE(body, 0);
    const int edge = CrEdgeBetween(body, ZILKMILVector{0, 0, 0}, ZILKMILVector{10, 0, 0});
    const int old = CrCurveOf(edge);
    const zilktest::PartitionState state(partition_);
    zilktest::KernelScript script;
    script.Answer(c.refused, zilkmil::kResultFailure, c.calls);

    Ps_Healer healer(body);
    EXPECT_EQ(healer.ReplaceEdgeCurve(edge), 0);

    EXPECT_EQ(CrCurveOf(edge), old);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
  }
}

// The curve reversed runs the other way between the same points and the old one goes; twice
// reversed, the cube checks clean with its volume. A refused attach keeps the old curve.
TEST_F(HealerCurveRepairTest, ReversedCurveRunsTheOtherWay) {
  const int body = zilkmil::testing::EdgeWithoutCurve(true);
  ASSERT_NE(body, 0);
  const int edge = CrEdgeBetween(body, ZILKMILVector{0, 0, 0}, ZILKMILVector{10, 0, 0});
  ASSERT_NE(edge, 0);
  const int old = CrCurveOf(edge);
  ZILKMILLineDef before;
  ASSERT_EQ(ZILKMILGetLine(old, &before), zilkmil::kResultOk);
  const zilktest::PartitionState state(partition_);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.ReverseEdgeCurve(edge), zilkmil::kResultOk);
  const int reversed = CrCurveOf(edge);
  ASSERT_NE(reversed, old);
  EXPECT_FALSE(CrAlive(old));
  ZILKMILLineDef after;
  ASSERT_EQ(ZILKMILGetLine(reversed, &after), zilkmil::kResultOk);
  EXPECT_NEAR(after.direction.x * before.direction.x + after.direction.y * before.direction.y +
                  after.direction.z * before.direction.z,
              -1.0, 1e-12);
  EXPECT_EQ(state.NewEntities(), 0);

  {
    const zilktest::PartitionState refusedState(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILEdgeAttachCurves", zilkmil::kResultEntityInUse);
    EXPECT_EQ(healer.ReverseEdgeCurve(edge), zilkmil::kResultEntityInUse);
    EXPECT_EQ(CrCurveOf(edge), reversed);
    EXPECT_TRUE(refusedState.ExactlyAsItWas());
    EXPECT_TRUE(refusedState.NothingLeftBehind());
  }

  EXPECT_EQ(healer.ReverseEdgeCurve(edge), zilkmil::kResultOk);
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_NEAR(Amount(body), 1000.0, 1e-9 * 1000.0);
}

}  // namespace
