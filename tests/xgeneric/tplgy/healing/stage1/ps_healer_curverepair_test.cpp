// The healer's edge curve repairs on small bodies carrying one fault each: a cube edge without
// its curve, an edge curve off its faces, a kinked B-spline wire, a duplicated vertex and a closed
// B-spline edge. Repaired bodies check clean and keep their volume, area or length; repairs the
// kernel refuses (scripted) leave the partition exactly as it was, new curves included.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "gk/gk_option.h"
#include "gk/gk_partition.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkmorph3d.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"
#include "tplgy/testsolids.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::CheckRecords;

double CrDistance(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The edge of the body between the vertices nearest the two positions.
int CrEdgeBetween(int body, const ZILKMILVector& a, const ZILKMILVector& b) {
  for (const int edge : zilktest::EdgesOfBody(body)) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    if (ends[0] == 0 || ends[1] == 0) continue;
    const ZILKMILVector p = zilkmil::testing::PositionOf(ends[0]),
                        q = zilkmil::testing::PositionOf(ends[1]);
    if ((CrDistance(p, a) < 1e-7 && CrDistance(q, b) < 1e-7) ||
        (CrDistance(p, b) < 1e-7 && CrDistance(q, a) < 1e-7))
      return edge;
  }
  return 0;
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
  for (const int edge : zilktest::EdgesOfBody(body)) length += CrEdgeLength(edge);
  return length;
}

// The first record of the body check with the code; its entity.
int CrFaultEntity(int body, int code) {
  for (const ZILKMILCheckError& f : CheckRecords(body))
    if (f.code == code) return f.entity;
  ADD_FAILURE() << "no fault " << code;
  return 0;
}

// The session's shape checks off while a test makes geometry they would refuse (a kink); put
// back as they were at the end of the scope.
class CrChecksOff {
 public:
  CrChecksOff()
      : continuity_(ZILKMILSessionIsContinuityCheckEnabled()),
        crossing_(ZILKMILSessionIsSelf_X_CheckEnabled()) {
    ZILKMILSessionSetContinuityCheckFlag(0);
    ZILKMILSessionSetSelf_X_CheckFlag(0);
  }
  ~CrChecksOff() {
    ZILKMILSessionSetContinuityCheckFlag(continuity_);
    ZILKMILSessionSetSelf_X_CheckFlag(crossing_);
  }
  CrChecksOff(const CrChecksOff&) = delete;
  CrChecksOff& operator=(const CrChecksOff&) = delete;

 private:
  ZILKMILLogical continuity_;
  ZILKMILLogical crossing_;
};

// A B-spline curve from the kernel's full knot vector.
int CrBSpline(int order, const std::vector<double>& poles, const std::vector<double>& knots) {
  const CrChecksOff checksOff;
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, order, static_cast<int>(poles.size() / 3), poles.data(),
                                        knots.data(), 0, &curve),
            zilkmil::kResultOk);
  return curve;
}

// A wire body of one edge over the curve's interval.
int CrWire(int curve, double low, double high) {
  const CrChecksOff checksOff;
  int wire = 0;
  EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{low, high}, &wire),
            zilkmil::kResultOk);
  return wire;
}

// The duplicated-vertex square sheet with its short edge's far end moved to (0, y, 0) and the
// edge's curve taken off; the edge, 0 when the sheet could not be made so.
int CrCurvelessShortEdge(int body, double y) {
  const ZILKMILVector corner{0, 0, 0}, close{0, 5e-6, 0};
  const int edge = CrEdgeBetween(body, corner, close);
  if (edge == 0) return 0;
  int ends[2] = {0, 0};
  EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  const int moved =
      CrDistance(zilkmil::testing::PositionOf(ends[0]), corner) < 1e-7 ? ends[1] : ends[0];
  ZILKMILPointDef def;
  def.position = ZILKMILVector{0, y, 0};
  int point = 0;
  if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk) return 0;
  if (ZILKMILVertexAttachPoint(1, &moved, &point) != zilkmil::kResultOk) return 0;
  if (ZILKMILTplgyDeleteGeom(edge) != zilkmil::kResultOk) return 0;
  return edge;
}

class HealerCurveRepairTest : public TopologySession {};

// ---- Limits
// ---------------------------------------------------------------------------------------

// The coincidence limit of an edge without a curve, on both sides: vertices just within it are
// merged at once, without a tolerance reset or an intersection, and the sheet checks clean; just
// beyond it the edge is not merged and stays, going the way of any edge without a curve.
TEST_F(HealerCurveRepairTest, CoincidenceLimitDecidesTheImmediateMerge) {
  const struct {
    const char* what;
    double gap;
    bool mergedAtOnce;
  } cases[] = {
      {"just within", 0.9 * ps_healercurve::kCoincident, true},
      {"just beyond", 1.1 * ps_healercurve::kCoincident, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::DuplicatedVertex();
    ASSERT_NE(body, 0);
    const int edge = CrCurvelessShortEdge(body, c.gap);
    ASSERT_NE(edge, 0);
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    const int repaired = healer.AttachMissingCurve(edge);
    EXPECT_EQ(script.Calls("ZILKMILEdgeEulerMergeVertices"), c.mergedAtOnce ? 1 : 0);
    EXPECT_EQ(zilkmil::testing::Alive(edge), !c.mergedAtOnce);
    if (c.mergedAtOnce) {
      EXPECT_EQ(repaired, 1);
      EXPECT_EQ(script.Calls("ZILKMILEdgeResetTolerance"), 0);
      EXPECT_EQ(script.Calls("ZILKMILSurfaceIntersectSurface"), 0);
      EXPECT_TRUE(CheckRecords(body).empty());
    }
  }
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
  ASSERT_EQ(zilkmil::testing::CurveOf(edge), 0);
  const zilktest::PartitionState state(partition_);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.AttachMissingCurve(edge), 1);

  const int curve = zilkmil::testing::CurveOf(edge);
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
  EXPECT_NEAR(Amount(body), 1000.0, 1e-9);
  EXPECT_EQ(zilkmil::testing::NameOf(body), name);
  EXPECT_EQ(state.NewEntities(), 1) << "the intersection curves not chosen must go";
}

// A refused attach, or an edge check that cannot be made, answers 0 and leaves the cube exactly
// as it was: no curve on the edge, none left behind.
TEST_F(HealerCurveRepairTest, RefusedAttachLeavesTheCubeAsItWas) {
  const struct {
    const char* refused;
    int attaches;
  } cases[] = {
      {"ZILKMILEdgeAttachCurves", 1},
      {"ZILKMILEdgeCheck", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    const int body = zilkmil::testing::EdgeWithoutCurve();
    ASSERT_NE(body, 0);
    const int edge = CrFaultEntity(body, zilkmil::kFaultEdgeNeedsCurve);
    const zilktest::PartitionState state(partition_);
    zilktest::KernelScript script;
    script.Answer(c.refused, zilkmil::kResultFailure);

    Ps_Healer healer(body);
    EXPECT_EQ(healer.AttachMissingCurve(edge), 0);

    EXPECT_EQ(script.Calls("ZILKMILEdgeAttachCurves"), c.attaches);
    EXPECT_EQ(zilkmil::testing::CurveOf(edge), 0);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
  }
}

// Vertices that lie within 1e-8 of each other are merged at once: no tolerance reset and no
// intersection is tried, and the sheet keeps its area.
TEST_F(HealerCurveRepairTest, CoincidentVerticesAreMergedWithoutAnIntersection) {
  const int body = zilkmil::testing::DuplicatedVertex();
  ASSERT_NE(body, 0);
  const double area = Amount(body);
  // The short edge's far end moved to 5e-9 from the corner and its curve taken off.
  const int edge = CrCurvelessShortEdge(body, 5e-9);
  ASSERT_NE(edge, 0);
  const size_t edgesBefore = zilktest::EdgesOfBody(body).size();

  zilktest::KernelScript script;
  Ps_Healer healer(body);
  EXPECT_EQ(healer.AttachMissingCurve(edge), 1);

  EXPECT_EQ(script.Calls("ZILKMILEdgeEulerMergeVertices"), 1);
  EXPECT_EQ(script.Calls("ZILKMILEdgeResetTolerance"), 0);
  EXPECT_EQ(script.Calls("ZILKMILSurfaceIntersectSurface"), 0);
  EXPECT_FALSE(zilkmil::testing::Alive(edge));
  EXPECT_EQ(zilktest::EdgesOfBody(body).size(), edgesBefore - 1);
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_TRUE(zilkmil::testing::RelativelyEqual(Amount(body), area, 1e-6));
}

// A half cylinder's straight edges lie where its cut plane meets the cylinder, which they do in two
// lines, one along each edge: each edge stripped of its line gets the one through its own
// vertices back (whichever the kernel lists first), and the solid checks clean with its volume.
TEST_F(HealerCurveRepairTest, NearestOfSeveralIntersectionCurvesIsAttached) {
  for (const double x : {2.0, -2.0}) {
    SCOPED_TRACE(x);
    const std::string path = testsolid::ScratchPath("halfcylinder", ".brep");
    ASSERT_TRUE(
        BRepTools::Write(BRepPrimAPI_MakeCylinder(2.0, 5.0, testsolid::kPi).Shape(), path.c_str()));
    int body = 0;
    ASSERT_EQ(zilkmil::ImportBrepFile(path.c_str(), &body), zilkmil::kResultOk);
    std::remove(path.c_str());
    const double volume = Amount(body);
    ASSERT_NEAR(volume, testsolid::kPi * 2.0 * 5.0, 1e-6);
    const int edge = CrEdgeBetween(body, ZILKMILVector{x, 0, 0}, ZILKMILVector{x, 0, 5});
    ASSERT_NE(edge, 0);
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);

    // The edge's pcurves would do without a curve: the check is made to ask for one.
    zilktest::KernelScript script;
    script.Report("ZILKMILEdgeCheck", {zilktest::Fault(zilkmil::kFaultEdgeNeedsCurve, edge)});
    Ps_Healer healer(body);
    EXPECT_EQ(healer.AttachMissingCurve(edge), 1);
    EXPECT_EQ(script.Calls("ZILKMILSurfaceIntersectSurface"), 1);

    ZILKMILLineDef line;
    ASSERT_EQ(ZILKMILGetLine(zilkmil::testing::CurveOf(edge), &line), zilkmil::kResultOk);
    EXPECT_NEAR(line.location.x, x, 1e-9);
    EXPECT_NEAR(line.location.y, 0.0, 1e-9);
    EXPECT_TRUE(CheckRecords(body).empty());
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(Amount(body), volume, 1e-9));
  }
}

// A wire edge has no faces to meet in a curve: neither a missing curve nor a replacement is
// found, and the wire stays exactly as it was.
TEST_F(HealerCurveRepairTest, EdgeWithoutTwoFacesGetsNoCurve) {
  const struct {
    const char* what;
    int (*repair)(Ps_Healer&, int);
  } cases[] = {
      {"missing curve", [](Ps_Healer& h, int edge) { return h.AttachMissingCurve(edge); }},
      {"replacement", [](Ps_Healer& h, int edge) { return h.ReplaceEdgeCurve(edge); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::KinkedBSplineWire(true);
    ASSERT_NE(body, 0);
    const int edge = zilktest::EdgesOfBody(body)[0];
    const zilktest::PartitionState state(partition_);
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    EXPECT_EQ(c.repair(healer, edge), 0);
    EXPECT_EQ(script.Calls("ZILKMILSurfaceIntersectSurface"), 0);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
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
  const int old = zilkmil::testing::CurveOf(edge);
  ASSERT_FALSE(CheckRecords(body).empty());
  const zilktest::PartitionState state(partition_);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.ReplaceEdgeCurve(edge), 1);

  EXPECT_NE(zilkmil::testing::CurveOf(edge), old);
  EXPECT_FALSE(zilkmil::testing::Alive(old));
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_TRUE(zilkmil::testing::RelativelyEqual(Amount(body), Amount(twin), 1e-9));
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
    const int old = zilkmil::testing::CurveOf(edge);
    const zilktest::PartitionState state(partition_);
    zilktest::KernelScript script;
    script.Answer(c.refused, zilkmil::kResultFailure, c.calls);

    Ps_Healer healer(body);
    EXPECT_EQ(healer.ReplaceEdgeCurve(edge), 0);

    EXPECT_EQ(zilkmil::testing::CurveOf(edge), old);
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
  const int old = zilkmil::testing::CurveOf(edge);
  ZILKMILLineDef before;
  ASSERT_EQ(ZILKMILGetLine(old, &before), zilkmil::kResultOk);
  const zilktest::PartitionState state(partition_);

  Ps_Healer healer(body);
  EXPECT_EQ(healer.ReverseEdgeCurve(edge), zilkmil::kResultOk);
  const int reversed = zilkmil::testing::CurveOf(edge);
  ASSERT_NE(reversed, old);
  EXPECT_FALSE(zilkmil::testing::Alive(old));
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
    EXPECT_EQ(zilkmil::testing::CurveOf(edge), reversed);
    EXPECT_TRUE(refusedState.ExactlyAsItWas());
    EXPECT_TRUE(refusedState.NothingLeftBehind());
  }

  EXPECT_EQ(healer.ReverseEdgeCurve(edge), zilkmil::kResultOk);
  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_NEAR(Amount(body), 1000.0, 1e-9);
}

}  // namespace

namespace {

// ---- Splits at tangent breaks
// ---------------------------------------------------------------------

// The kinked wire splits at its break into two edges meeting at the kink, whose lengths add up to
// the wire's; the pieces are B-splines and the wire checks clean.
TEST_F(HealerCurveRepairTest, KinkedWireSplitsAtItsBreak) {
  const int body = zilkmil::testing::KinkedBSplineWire();
  ASSERT_NE(body, 0);
  const double length = CrWireLength(body);
  ASSERT_EQ(zilktest::EdgesOfBody(body).size(), 1u);

  Ps_Healer healer(body);
  EXPECT_TRUE(healer.SplitWireEdgesAtG1Discontinuities());

  const std::vector<int> edges = zilktest::EdgesOfBody(body);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_NEAR(CrWireLength(body), length, 1e-4);
  for (const int edge : edges)
    EXPECT_EQ(zilkmil::testing::ClassOf(zilkmil::testing::CurveOf(edge)),
              zilkmil::kClassBSplineCurve);
  EXPECT_NE(CrEdgeBetween(body, ZILKMILVector{0, 0, 0}, ZILKMILVector{10, 0, 0}), 0);
  EXPECT_NE(CrEdgeBetween(body, ZILKMILVector{10, 0, 0}, ZILKMILVector{10, 10, 0}), 0);
  EXPECT_TRUE(CheckRecords(body).empty());
}

// A wire over the kinked curve up to its break has the break at its end only: no vertex is made,
// but the curve is re-made as a B-spline of the whole interval.
TEST_F(HealerCurveRepairTest, BreakAtTheEndGivesNoVertexButARefittedCurve) {
  const std::vector<double> poles = {0, 0, 0, 5, 0, 0, 10, 0, 0, 10, 5, 0, 10, 10, 0};
  const int curve = CrBSpline(3, poles, {0, 0, 0, 1, 1, 2, 2, 2});
  const int body = CrWire(curve, 0.0, 1.0);
  ASSERT_NE(body, 0);
  const int edge = zilktest::EdgesOfBody(body)[0];
  const int old = zilkmil::testing::CurveOf(edge);
  const double length = CrWireLength(body);

  Ps_Healer healer(body);
  EXPECT_TRUE(healer.SplitWireEdgesAtG1Discontinuities());

  ASSERT_EQ(zilktest::EdgesOfBody(body).size(), 1u);
  const int refitted = zilkmil::testing::CurveOf(edge);
  EXPECT_NE(refitted, old);
  EXPECT_EQ(zilkmil::testing::ClassOf(refitted), zilkmil::kClassBSplineCurve);
  EXPECT_NEAR(CrWireLength(body), length, 1e-4);
  EXPECT_TRUE(CheckRecords(body).empty());
}

// A closed polyline made periodic is split at its corners, its start getting a vertex first (the
// seam's vertex is not cut twice): one edge per side, their lengths adding up to the perimeter.
// A wire that starts half way along a side has its corner at the seam cut where the edge meets it,
// a period on.
TEST_F(HealerCurveRepairTest, PeriodicEdgeIsSplitFromItsStart) {
  const struct {
    double low;
    std::vector<double> lengths;
  } cases[] = {
      {0.0, {10, 10, 10, 10}},
      {0.5, {5, 10, 10, 10, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low);
    ZILKMILBSplCrvDef def;
    std::vector<double> poles = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    std::vector<double> knots = {0, 1, 2, 3, 4};
    std::vector<int> mults = {1, 1, 1, 1, 1};
    def.degree = 1;
    def.n_vertices = 4;
    def.vertex_dim = 3;
    def.vertex = poles.data();
    def.n_knots = 5;
    def.knot = knots.data();
    def.knot_mult = mults.data();
    def.is_periodic = 1;
    int curve = 0;
    {
      const CrChecksOff checksOff;
      ASSERT_EQ(ZILKMILCreateBSplineCurve(&def, &curve), zilkmil::kResultOk);
    }
    const int body = CrWire(curve, c.low, c.low + 4.0);
    ASSERT_NE(body, 0);
    ASSERT_EQ(zilktest::EdgesOfBody(body).size(), 1u);

    Ps_Healer healer(body);
    EXPECT_TRUE(healer.SplitWireEdgesAtG1Discontinuities());

    std::vector<double> lengths;
    for (const int edge : zilktest::EdgesOfBody(body)) lengths.push_back(CrEdgeLength(edge));
    std::sort(lengths.begin(), lengths.end());
    std::vector<double> expected = c.lengths;
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(lengths.size(), expected.size());
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], expected[i], 1e-4);
    EXPECT_NE(CrEdgeBetween(body, ZILKMILVector{0, 10, 0}, ZILKMILVector{0, 0, 0}), 0);
    EXPECT_NE(CrEdgeBetween(body, ZILKMILVector{10, 0, 0}, ZILKMILVector{10, 10, 0}), 0);
  }
}

// Only a wire is split edge by edge: a solid answers false and stays exactly as it was; a wire
// without breaks answers true and stays as it was too.
TEST_F(HealerCurveRepairTest, WireEdgeSplitLeavesOtherBodiesAlone) {
  const struct {
    const char* what;
    int (*build)();
    bool result;
  } cases[] = {
      {"solid", [] { return zilkmil::testing::EdgeWithoutCurve(true); }, false},
      {"sheet", [] { return zilkmil::testing::DuplicatedVertex(true); }, false},
      {"wire without breaks", [] { return zilkmil::testing::KinkedBSplineWire(true); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = c.build();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    EXPECT_EQ(healer.SplitWireEdgesAtG1Discontinuities(), c.result);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// The kernel's split of a wire runs unless XGeneric_MakeG1 is on and "/XGeneric/SplitenOnWire"
// off; then the wire is left whole and the answer is 0.
TEST_F(HealerCurveRepairTest, KernelSplitOfAWireFollowsTheOptions) {
  const struct {
    bool makeG1;
    bool splitOnWire;
    int calls;
    size_t edges;
  } cases[] = {
      {true, false, 0, 1},
      {true, true, 1, 2},
      {false, false, 1, 2},
      {false, true, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "MakeG1 " << c.makeG1 << ", on wire " << c.splitOnWire);
    ASSERT_TRUE(Ps_OptionDoc::MakeG1->SetValue(c.makeG1).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::SplitenOnWire->SetValue(c.splitOnWire).IsSuccess());
    const int body = zilkmil::testing::KinkedBSplineWire();
    ASSERT_NE(body, 0);
    const int edge = zilktest::EdgesOfBody(body)[0];
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    EXPECT_EQ(healer.SplitEdgeBodyAtG1Discontinuity(edge), zilkmil::kResultOk);
    EXPECT_EQ(script.Calls("ZILKMILBodySplitAtG1Discontinuity"), c.calls);
    EXPECT_EQ(zilktest::EdgesOfBody(body).size(), c.edges);
  }
}

// A refused kernel split is passed on and rolled back.
TEST_F(HealerCurveRepairTest, RefusedKernelSplitIsPassedOn) {
  const int body = zilkmil::testing::KinkedBSplineWire();
  ASSERT_NE(body, 0);
  const zilktest::PartitionState state(partition_);
  zilktest::KernelScript script;
  script.Answer("ZILKMILBodySplitAtG1Discontinuity", zilkmil::kResultFailure);
  Ps_Healer healer(body);
  EXPECT_EQ(healer.SplitAtG1Discontinuity(body), zilkmil::kResultFailure);
  EXPECT_TRUE(state.ExactlyAsItWas());
}

}  // namespace

namespace {

// ---- Short and degenerate edges
// -------------------------------------------------------------------

// The 5e-6 edge between a corner and its duplicate goes: the cube (the square sheet) checks clean
// with the volume (area) of its fault-free twin, one edge fewer, and its names kept.
TEST_F(HealerCurveRepairTest, DuplicatedVertexEdgeIsMerged) {
  const struct {
    const char* what;
    int (*build)(bool);
    ZILKMILVector duplicate;
  } cases[] = {
      {"cube", zilkmil::testing::DuplicatedVertexCube, ZILKMILVector{5e-6, 0, 0}},
      {"sheet", zilkmil::testing::DuplicatedVertex, ZILKMILVector{0, 5e-6, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = c.build(false);
    ASSERT_NE(body, 0);
    const int twin = c.build(true);
    ASSERT_NE(twin, 0);
    const std::string name = zilkmil::testing::NameOf(body);
    const int edge = CrEdgeBetween(body, ZILKMILVector{0, 0, 0}, c.duplicate);
    ASSERT_NE(edge, 0);
    const size_t edges = zilktest::EdgesOfBody(body).size();

    Ps_Healer healer(body);
    EXPECT_EQ(healer.FixDegenerateEdge(edge), zilkmil::kResultOk);

    EXPECT_FALSE(zilkmil::testing::Alive(edge));
    EXPECT_EQ(zilktest::EdgesOfBody(body).size(), edges - 1);
    EXPECT_TRUE(CheckRecords(body).empty());
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(Amount(body), Amount(twin), 1e-6));
    EXPECT_EQ(zilkmil::testing::NameOf(body), name);
  }
}

// The square sheet's short edge bent out into a curve about 2.6e-5 long between vertices 5e-6
// apart: merged while a vertex tolerance (kept at 1e-5, the kernel refusing to lower it) spans
// the gap; left alone when both tolerances lie within the gap; never merged when the gap cannot
// be measured.
TEST_F(HealerCurveRepairTest, ShortEdgeIsMergedOnlyWhenItsGapAllows) {
  const struct {
    const char* what;
    double tolerance;  // both vertices' tolerance before the repair; 0: as built (1e-5)
    bool unmeasured;   // the gap query refused
    bool merged;
  } cases[] = {
      {"tolerance spans the gap", 0.0, false, true},
      {"tolerances within the gap", 4e-6, false, false},
      {"gap not measured", 0.0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::DuplicatedVertex();
    ASSERT_NE(body, 0);
    const int edge = CrEdgeBetween(body, ZILKMILVector{0, 0, 0}, ZILKMILVector{0, 5e-6, 0});
    ASSERT_NE(edge, 0);
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    const ZILKMILVector a = zilkmil::testing::PositionOf(ends[0]),
                        b = zilkmil::testing::PositionOf(ends[1]);
    const int bent = CrBSpline(3, {a.x, a.y, a.z, -2.5e-5, 0.5 * (a.y + b.y), 0, b.x, b.y, b.z},
                               {0, 0, 0, 1, 1, 1});
    {
      const CrChecksOff checksOff;
      ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &bent), zilkmil::kResultOk);
    }
    ASSERT_GT(CrEdgeLength(edge), 1e-5);
    ASSERT_LT(CrEdgeLength(edge), 1e-4);
    if (c.tolerance > 0.0) {
      // The kernel lowers a tolerance only while the spheres stay apart: the points go off for
      // the change, as when the fixture was built.
      int points[2] = {0, 0};
      for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(ZILKMILVertexGetPoint(ends[i], &points[i]), zilkmil::kResultOk);
        ASSERT_EQ(ZILKMILTplgyDeleteGeom(ends[i]), zilkmil::kResultOk);
      }
      for (const int vertex : ends)
        ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, c.tolerance), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILVertexAttachPoint(2, ends, points), zilkmil::kResultOk);
    }
    const size_t edges = zilktest::EdgesOfBody(body).size();

    zilktest::KernelScript script;
    // Two vertices, three tries each.
    script.Answer("ZILKMILVertexSetTolerance", zilkmil::kResultToleranceTooLarge, 6);
    if (c.unmeasured) script.Answer("ZILKMILGeomGetMinDistance", zilkmil::kResultFailure);
    Ps_Healer healer(body);
    EXPECT_EQ(healer.FixDegenerateEdge(edge), zilkmil::kResultOk);

    EXPECT_EQ(script.Calls("ZILKMILEdgeEulerMergeVertices"), c.merged ? 1 : 0);
    EXPECT_EQ(zilkmil::testing::Alive(edge), !c.merged);
    EXPECT_EQ(zilktest::EdgesOfBody(body).size(), c.merged ? edges - 1 : edges);
  }
}

// A closed B-spline edge cannot be collapsed (its ends are one vertex): its curve is closed and
// made again instead, the old curve going once the new one is on the edge; a refused attach
// keeps the old curve and leaves nothing behind.
TEST_F(HealerCurveRepairTest, ClosedEdgeGetsItsCurveClosed) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "attach refused" : "attach made");
    const int curve = CrBSpline(4, {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 0},
                                {0, 0, 0, 0, 1, 2, 2, 2, 2});
    const int body = CrWire(curve, 0.0, 2.0);
    ASSERT_NE(body, 0);
    const int edge = zilktest::EdgesOfBody(body)[0];
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    ASSERT_EQ(ends[0], ends[1]);
    const int old = zilkmil::testing::CurveOf(edge);
    const double length = CrEdgeLength(edge);
    const zilktest::PartitionState state(partition_);

    zilktest::KernelScript script;
    if (refused) script.Answer("ZILKMILEdgeAttachCurves", zilkmil::kResultEntityInUse);
    Ps_Healer healer(body);
    const ZILKMILResult result = healer.FixDegenerateEdge(edge);

    if (refused) {
      EXPECT_EQ(result, zilkmil::kResultEntityInUse);
      EXPECT_EQ(zilkmil::testing::CurveOf(edge), old);
      EXPECT_TRUE(state.ExactlyAsItWas());
      EXPECT_TRUE(state.NothingLeftBehind());
    } else {
      EXPECT_EQ(result, zilkmil::kResultOk);
      EXPECT_NE(zilkmil::testing::CurveOf(edge), old);
      EXPECT_FALSE(zilkmil::testing::Alive(old));
      EXPECT_EQ(state.NewEntities(), 0);
      EXPECT_TRUE(zilkmil::testing::RelativelyEqual(CrEdgeLength(edge), length, 1e-9));
      EXPECT_TRUE(CheckRecords(body).empty());
    }
  }
}

// ---- B-spline curves and definitions
// ----------------------------------------------------------------

// The definition of a curve of degree `degree` over the knots (distinct values, multiplicities)
// with `n` control points along x.
ZILKBSplineDef3D CrDefinition(int degree, const std::vector<double>& knots,
                              const std::vector<int>& mults, int n, bool periodic) {
  const Gk_Partition partition(degree, knots.data(), static_cast<int>(knots.size()), mults.data(),
                               static_cast<int>(mults.size()), true);
  ZILKPolygonWeight3D poles(n);
  for (int i = 0; i < n; ++i) poles[i] = ZILKWeightPoint3D(ZILKPoint3D(i, i % 2, 0), 1.0);
  return ZILKBSplineDef3D(partition, poles, periodic);
}

// The knots and count a definition is handed to the kernel with: as held when open; periodic,
// without the first `degree` knots and the last, and count + first multiplicity - degree - 1
// control points.
TEST_F(HealerCurveRepairTest, KnotLayoutOfOpenAndPeriodicDefinitions) {
  const struct {
    const char* what;
    int degree;
    std::vector<double> knots;
    std::vector<int> mults;
    int n;
    bool periodic;
    std::vector<double> expectedKnots;
    int expectedCount;
  } cases[] = {
      {"open cubic", 3, {0, 1, 2}, {4, 2, 4}, 6, false, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 6},
      {"periodic cubic, 10 points",
       3,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       std::vector<int>(14, 1),
       10,
       true,
       {3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       7},
      {"periodic quadratic, clamped first knot",
       2,
       {0, 1, 2, 3},
       {3, 1, 1, 3},
       5,
       true,
       {0, 1, 2, 3, 3},
       5},
      {"periodic line, 4 points",
       1,
       {0, 1, 2, 3, 4, 5},
       std::vector<int>(6, 1),
       4,
       true,
       {1, 2, 3, 4},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ps_healercurve::KnotLayout layout =
        ps_healercurve::CurveKnotLayout(CrDefinition(c.degree, c.knots, c.mults, c.n, c.periodic));
    EXPECT_EQ(layout.knots, c.expectedKnots);
    EXPECT_EQ(layout.count, c.expectedCount);
  }
}

// A rational quarter circle moved by a morph: the curve made lies on the moved circle (weights
// and weighted coordinates kept apart), and its definition read back has the moved control points
// and the same weights.
TEST_F(HealerCurveRepairTest, RationalCurveMadeAndReadBackUnderAMorph) {
  const double w = std::sqrt(0.5);
  const std::vector<double> knots = {0, 1};
  const std::vector<int> mults = {3, 3};
  const Gk_Partition partition(2, knots.data(), 2, mults.data(), 2, true);
  ZILKPolygonWeight3D poles(3);
  poles[0] = ZILKWeightPoint3D(ZILKPoint3D(1, 0, 0), 1.0);
  poles[1] = ZILKWeightPoint3D(ZILKPoint3D(1, 1, 0), w);
  poles[2] = ZILKWeightPoint3D(ZILKPoint3D(0, 1, 0), 1.0);
  const ZILKBSplineDef3D def(partition, poles);
  const ZILKMorph3D morph(ZILKAffine3D(), ZILKPoint3D(1, 2, 3));
  const zilktest::PartitionState state(partition_);

  const int curve = Ps_Healer::CreateBSplineCurve(def, morph);
  ASSERT_NE(curve, 0);
  EXPECT_EQ(state.NewEntities(), 1);
  for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    ZILKMILVector p;
    ASSERT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
    EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 1.0, 1e-12) << t;
    EXPECT_NEAR(p.z, 3.0, 1e-12);
  }

  const ZILKBSplineDef3D back = Ps_Healer::GetBSplineCurveDef(curve);
  ASSERT_EQ(back.numPoles(), 3);
  EXPECT_EQ(back.degree(), 2);
  for (int i = 0; i < 3; ++i) {
    const ZILKPoint3D moved = def.pole(i).GetCoords() + ZILKPoint3D(1, 2, 3);
    EXPECT_TRUE(back.pole(i).GetCoords().IsWithinTolerance(moved, 1e-12)) << i;
    EXPECT_NEAR(back.pole(i).GetWeight(), def.pole(i).GetWeight(), 1e-12) << i;
  }
}

// A periodic curve read as a definition and made again gives the same curve: the kernel is never
// handed fewer knots than its call reads.
TEST_F(HealerCurveRepairTest, PeriodicCurveMadeAgainFromItsDefinition) {
  ZILKMILBSplCrvDef record;
  std::vector<double> poles = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
  std::vector<double> knots = {0, 1, 2, 3, 4};
  std::vector<int> mults = {1, 1, 1, 1, 1};
  record.degree = 3;
  record.n_vertices = 4;
  record.vertex_dim = 3;
  record.vertex = poles.data();
  record.n_knots = 5;
  record.knot = knots.data();
  record.knot_mult = mults.data();
  record.is_periodic = 1;
  int original = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&record, &original), zilkmil::kResultOk);

  const ZILKBSplineDef3D def = Ps_Healer::GetBSplineCurveDef(original);
  ASSERT_TRUE(def.isPeriodic());
  const int made = Ps_Healer::CreateBSplineCurve(def, ZILKMorph3D());
  ASSERT_NE(made, 0);
  for (double t = 0.0; t < 4.0; t += 0.25) {
    ZILKMILVector p;
    ASSERT_EQ(ZILKMILEvaluateCurve(original, t, 0, &p), zilkmil::kResultOk);
    ZILKMILGeomRangeVectorOpt options;
    int range = 1;
    ZILKMILRangeSingleReport report;
    ASSERT_EQ(ZILKMILGeomGetMinDistanceFromVector(made, p, &options, &range, &report),
              zilkmil::kResultOk);
    EXPECT_LT(report.distance, 1e-9) << t;
  }
}

}  // namespace

namespace {

// A polyline the curve check finds degenerate comes back as the line through its middle along its
// tangent there, and the B-spline made first is gone; with its middle on a collapsed leg no line
// can be made, and the B-spline comes back as made (the curve is never lost), with no assertion
// reported for the refusal. With "/XGeneric/AbsolutelyNoHealing" on the polyline stays.
TEST_F(HealerCurveRepairTest, DegeneratePolylineBecomesALine) {
  const struct {
    const char* what;
    std::vector<double> poles;
    bool noHealing;
    int made;  // class of the curve answered; 0: none
  } cases[] = {
      {"3e-9 long", {0, 0, 0, 1e-9, 0, 0, 2e-9, 0, 0, 3e-9, 0, 0}, false, zilkmil::kClassLine},
      {"middle on a collapsed leg",
       {0, 0, 0, 5, 0, 0, 5, 0, 0, 10, 0, 0},
       false,
       zilkmil::kClassBSplineCurve},
      {"healing off",
       {0, 0, 0, 1e-9, 0, 0, 2e-9, 0, 0, 3e-9, 0, 0},
       true,
       zilkmil::kClassBSplineCurve},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(c.noHealing).IsSuccess());
    const std::vector<double> knots = {0, 1, 2, 3};
    const std::vector<int> mults = {2, 1, 1, 2};
    const Gk_Partition partition(1, knots.data(), 4, mults.data(), 4, true);
    ZILKPolygonWeight3D poles(4);
    for (int i = 0; i < 4; ++i)
      poles[i] = ZILKWeightPoint3D(ZILKPoint3D(c.poles[3 * i], c.poles[3 * i + 1], 0), 1.0);
    const zilktest::PartitionState state(partition_);

    const CrChecksOff checksOff;
    const zilktest::AssertionRecorder assertions;
    const int curve =
        Ps_Healer::CreateBSplineCurve(ZILKBSplineDef3D(partition, poles), ZILKMorph3D());

    EXPECT_EQ(assertions.Count(), 0)
        << assertions.LastFile() << "(" << assertions.LastLine() << ")";
    EXPECT_EQ(state.NewEntities(), 1);
    ASSERT_NE(curve, 0);
    EXPECT_EQ(zilkmil::testing::ClassOf(curve), c.made);
    if (c.made != zilkmil::kClassLine) {
      // The B-spline kept runs through the polyline's ends as given.
      const double last = c.poles[9];
      for (const auto& [t, x] : {std::pair{0.0, 0.0}, std::pair{3.0, last}}) {
        ZILKMILVector p;
        ASSERT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
        EXPECT_NEAR(p.x, x, 1e-15) << t;
      }
      continue;
    }
    ZILKMILLineDef line;
    ASSERT_EQ(ZILKMILGetLine(curve, &line), zilkmil::kResultOk);
    EXPECT_NEAR(line.location.x, 1.5e-9, 1e-15);
    EXPECT_NEAR(std::fabs(line.direction.x), 1.0, 1e-12);
  }
}

}  // namespace
