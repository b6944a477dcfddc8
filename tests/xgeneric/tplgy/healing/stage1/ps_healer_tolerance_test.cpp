// The healer's edge and vertex tolerance repairs on cubes that carry one gap each: the repaired
// cube checks clean and keeps the volume of its fault-free twin; under refusals scripted in the
// kernel the tolerances tried follow their steps up to the ceiling, and what is undone is undone
// exactly.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::HealFixture;

// The vertex of the body nearest a position.
int HtVertexNear(int body, double x, double y, double z) {
  Ps_KernelArray<int> vertices;
  EXPECT_EQ(ZILKMILBodyGetVertices(body, vertices.count(), vertices.out()), zilkmil::kResultOk);
  int nearest = 0;
  double best = 1e30;
  for (int i = 0; i < vertices.Count(); ++i) {
    int point = 0;
    ZILKMILPointDef def;
    if (ZILKMILVertexGetPoint(vertices[i], &point) != zilkmil::kResultOk ||
        ZILKMILGetPoint(point, &def) != zilkmil::kResultOk)
      continue;
    const double d = std::hypot(def.position.x - x, def.position.y - y, def.position.z - z);
    if (d < best) {
      best = d;
      nearest = vertices[i];
    }
  }
  return nearest;
}

// Moves a vertex's point by a displacement (a new point in its place).
void HtMoveVertex(int vertex, double dx, double dy, double dz) {
  const ZILKMILVector p = zilkmil::testing::PositionOf(vertex);
  ZILKMILPointDef def;
  def.position = ZILKMILVector{p.x + dx, p.y + dy, p.z + dz};
  int point = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(vertex), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), zilkmil::kResultOk);
}

// The edge from corner 0 to corner 1 of a catalogue cube (on the faces y = 0 and z = 0).
int HtFirstCubeEdge(int body) {
  const int a = HtVertexNear(body, 0, 0, 0), b = HtVertexNear(body, 10, 0, 0);
  Ps_KernelArray<int> edges;
  EXPECT_EQ(ZILKMILBodyGetEdges(body, edges.count(), edges.out()), zilkmil::kResultOk);
  for (int i = 0; i < edges.Count(); ++i) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edges[i], ends), zilkmil::kResultOk);
    if ((ends[0] == a && ends[1] == b) || (ends[0] == b && ends[1] == a)) return edges[i];
  }
  return 0;
}

// The cube whose corner (10, 10, 10) stands `move` above its place, off its two edges along x
// and y and off its top face by that much (the catalogue's vertex-gap cube, with the corner moved
// along one of its edges so that the gap is the same whichever way it is measured).
int HtCornerRaisedCube(double move) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  if (body != 0 && move != 0.0) HtMoveVertex(HtVertexNear(body, 10, 10, 10), 0.0, 0.0, move);
  return body;
}

int HtCornerRaisedCube() {
  return HtCornerRaisedCube(1e-4);
}

// The first record of the body check with the code.
ZILKMILCheckError HtFirstFault(int body, int code) {
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body))
    if (f.code == code) return f;
  ADD_FAILURE() << "no fault " << code;
  return zilktest::Fault(0, 0);
}

// The next `calls` calls of the function answer `result`; none when `calls` is 0.
void HtRefuse(zilktest::KernelScript& script, const char* function, int calls,
              ZILKMILResult result = zilkmil::kResultToleranceTooLarge) {
  if (calls > 0) script.Answer(function, result, calls);
}

class HealerToleranceTest : public TopologySession {};

// The repair each gap calls for, driven by the fault record the body check gives, as the healing
// pipeline drives it; afterwards the cube checks clean, keeps its volume, stays within the gap's
// effect of its fault-free twin's volume, and keeps its name.
TEST_F(HealerToleranceTest, RepairedCubesCheckCleanAndKeepTheirVolume) {
  const struct {
    const char* what;
    int (*build)();
    int fault;
    // Runs the repair on the fault; true when the repair says it succeeded.
    bool (*repair)(Ps_Healer&, const ZILKMILCheckError&);
  } cases[] = {
      {"corner 1e-4 off its edges", HtCornerRaisedCube, zilkmil::kFaultVertexNotOnCurve,
       [](Ps_Healer& h, const ZILKMILCheckError& f) {
         return h.FixVertexTolerance(f.entity_2) == zilkmil::kResultOk;
       }},
      // The kernel's edge repair stands but leaves the curves apart (answering failure); the
      // tolerance growth then closes the gap the check reports.
      {"edge curve 3e-5 off its faces, repaired",
       [] { return zilkmil::testing::EdgeCurveOffFaces(); }, zilkmil::kFaultEdgeNotOnSurface,
       [](Ps_Healer& h, const ZILKMILCheckError& f) {
         const bool repaired = h.EdgeRepair(f.entity_2, true) == zilkmil::kResultOk;
         const ZILKMILCheckError left = HtFirstFault(h.Body, zilkmil::kFaultEdgeOffPCurves);
         return !repaired && left.entity == f.entity_2 && h.FixEdgeTolerance(left.entity);
       }},
      // The kernel's edge repair refused: the tolerance grows from the curve's distance to its
      // faces' planes (3e-5 / sqrt 2 from each), twice that being the first try.
      {"edge curve 3e-5 off its faces, repair refused",
       [] { return zilkmil::testing::EdgeCurveOffFaces(); }, zilkmil::kFaultEdgeNotOnSurface,
       [](Ps_Healer& h, const ZILKMILCheckError& f) {
         zilktest::KernelScript script;
         script.Answer("ZILKMILEdgeRepair", zilkmil::kResultFailure);
         return h.EdgeRepair(f.entity_2, true) == zilkmil::kResultOk &&
                std::fabs(zilkmil::testing::EdgeTolerance(f.entity_2) - 2 * 3e-5 / std::sqrt(2.0)) <
                    1e-12;
       }},
      {"edge tolerance below its gap", [] { return zilkmil::testing::EdgeToleranceBelowGap(); },
       zilkmil::kFaultEdgeOffPCurves,
       [](Ps_Healer& h, const ZILKMILCheckError& f) { return h.FixEdgeTolerance(f.entity); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int twin = zilkmil::testing::EdgeCurveOffFaces(true);
    const int body = c.build();
    ASSERT_NE(twin, 0);
    ASSERT_NE(body, 0);
    const std::string name = zilkmil::testing::NameOf(body);
    const double volume = zilkmil::testing::Amount(body);
    const ZILKMILCheckError fault = HtFirstFault(body, c.fault);

    Ps_Healer healer(body);
    EXPECT_TRUE(c.repair(healer, fault));

    const std::vector<ZILKMILCheckError> after = zilkmil::testing::CheckRecords(body);
    EXPECT_TRUE(after.empty()) << "first fault left: " << (after.empty() ? 0 : after[0].code);
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body), volume, 1e-9));
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(volume, zilkmil::testing::Amount(twin), 1e-5));
    EXPECT_EQ(zilkmil::testing::NameOf(body), name);
    EXPECT_EQ(healer.Body, body);
  }
}

// The edge tolerance grown on the cube whose edge curves part by 3e-5: from the edge's own 1e-5,
// doubled while the edge check still finds the curves apart; the tolerance kept covers the gap
// without overshooting it by more than one step.
TEST_F(HealerToleranceTest, EdgeToleranceGrowsJustPastTheGap) {
  const int body = zilkmil::testing::EdgeToleranceBelowGap();
  ASSERT_NE(body, 0);
  const int edge = HtFirstCubeEdge(body);
  ASSERT_NE(edge, 0);
  ASSERT_DOUBLE_EQ(zilkmil::testing::EdgeTolerance(edge), 1e-5);
  Ps_Healer healer(body);
  EXPECT_TRUE(healer.FixEdgeTolerance(edge));
  const double kept = zilkmil::testing::EdgeTolerance(edge);
  EXPECT_GE(kept, 3e-5);
  EXPECT_LE(kept, 6e-5);
  EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty());
}

// A vertex 0.002 off two of its edges and one face: the tolerance tried first is the gap, each
// refusal triples it, and the tries end before one reaches the 0.1 ceiling (0.162); a vertex
// 1e-4 off its edges meets the five-try limit first. The refusals are what the tries are for:
// none reaches the error stream, the caller gets the last answer.
TEST_F(HealerToleranceTest, VertexToleranceTriplesUnderRefusalsUpToTheCeiling) {
  const struct {
    double move;   // along z, from the corner (10, 10, 10)
    int refusals;  // tolerance sets the kernel refuses
    int calls;     // tolerance sets made
    double kept;   // the tolerance the vertex ends with; -1: as it was
  } cases[] = {
      {0.002, 0, 1, 0.002}, {0.002, 1, 2, 0.006}, {0.002, 2, 3, 0.018}, {0.002, 3, 4, 0.054},
      {0.002, 9, 4, -1.0},  {1e-4, 4, 5, 0.0081}, {1e-4, 9, 5, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.move << " with " << c.refusals << " refusals");
    const int body = HtCornerRaisedCube(c.move);
    ASSERT_NE(body, 0);
    const int vertex = HtVertexNear(body, 10, 10, 10);
    const double before = zilkmil::testing::VertexTolerance(vertex);

    Ps_Healer healer(body);
    zilktest::KernelScript script;
    HtRefuse(script, "ZILKMILVertexSetTolerance", c.refusals);
    Gk_ErrMgr::resetCounters();
    const ZILKMILResult result = healer.FixVertexTolerance(vertex);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "a refused tolerance is no surprise";

    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), c.calls);
    if (c.kept < 0) {
      EXPECT_EQ(result, zilkmil::kResultToleranceTooLarge);
      EXPECT_EQ(zilkmil::testing::VertexTolerance(vertex), before);
    } else {
      EXPECT_EQ(result, zilkmil::kResultOk);
      EXPECT_NEAR(zilkmil::testing::VertexTolerance(vertex), c.kept, c.kept * 1e-9);
    }
  }
}

// Vertices that need nothing, or more than the ceiling, are left as they are.
TEST_F(HealerToleranceTest, VertexToleranceLeftAloneOnItsGeometryOrBeyondTheCeiling) {
  const struct {
    double move;
    double ceiling;
    ZILKMILResult result;
  } cases[] = {
      {0.0, 0.1, zilkmil::kResultOk},    // on all its curves and surfaces
      {0.2, 0.1, zilkmil::kResultOk},    // beyond the ceiling: the last query's result
      {0.05, 0.05, zilkmil::kResultOk},  // a ceiling equal to the gap is no room
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.move << " under " << c.ceiling);
    const int body = HtCornerRaisedCube(c.move);
    const int vertex = HtVertexNear(body, 10, 10, 10);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    healer.MaxVertexTolerance = c.ceiling;
    zilktest::KernelScript script;
    EXPECT_EQ(healer.FixVertexTolerance(vertex), c.result);
    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), 0);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// An edge lying on its faces whose tolerance the check never accepts (fault 8 scripted on each
// check): the tries start at MinTolerance and double, each one undone, seventeen at most before
// 0.131072 passes the 0.1 ceiling. The first try the check accepts is kept.
TEST_F(HealerToleranceTest, EdgeToleranceDoublesFromTheMinimumUnderScriptedFaults) {
  const struct {
    int rejected;  // checks that still report the curves apart
    bool result;
    double kept;  // -1: as it was
  } cases[] = {
      {0, true, 1e-6},
      {3, true, 8e-6},
      {16, true, 0.065536},
      {17, false, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rejected << " rejected");
    // An accurate edge: its tolerance (0) is below the minimum.
    const int body = HtCornerRaisedCube(0.0);
    ASSERT_NE(body, 0);
    const int edge = HtFirstCubeEdge(body);
    ASSERT_EQ(zilkmil::testing::EdgeTolerance(edge), 0.0);
    Ps_Healer healer(body);
    const zilktest::PartitionState state(partition_);

    zilktest::KernelScript script;
    if (c.rejected > 0)
      script.Report("ZILKMILEdgeCheck", {zilktest::Fault(zilkmil::kFaultEdgeOffPCurves, edge)},
                    c.rejected);
    EXPECT_EQ(healer.FixEdgeTolerance(edge), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), std::min(c.rejected + 1, 17));
    if (c.kept < 0) {
      EXPECT_TRUE(state.ExactlyAsItWas());
    } else {
      EXPECT_NEAR(zilkmil::testing::EdgeTolerance(edge), c.kept, c.kept * 1e-9);
    }
  }
}

// A fault other than the curves apart ends the growth with the tolerance of that try kept; a
// tolerance at or beyond the ceiling is not tried at all.
TEST_F(HealerToleranceTest, EdgeToleranceStopsAtAnotherFaultOrAboveTheCeiling) {
  const int body = zilkmil::testing::EdgeToleranceBelowGap();
  const int edge = HtFirstCubeEdge(body);
  {
    Ps_Healer healer(body);
    zilktest::KernelScript script;
    script.Report("ZILKMILEdgeCheck", {zilktest::Fault(zilkmil::kFaultShortEdge, edge)});
    EXPECT_TRUE(healer.FixEdgeTolerance(edge));
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), 1);
    EXPECT_DOUBLE_EQ(zilkmil::testing::EdgeTolerance(edge), 1e-5);
  }
  {
    Ps_Healer healer(body);
    healer.MaxEdgeTolerance = 1e-5;  // the edge's own tolerance: no room
    const zilktest::PartitionState state(partition_);
    zilktest::KernelScript script;
    EXPECT_FALSE(healer.FixEdgeTolerance(edge));
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), 0);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// The kernel's edge repair refused on an edge that lies on its faces: with use-minimum the
// tolerance tries are 2e-6, 1e-5, 5e-5 and 2.5e-4; without it nothing is tried and the edge
// counts as repaired. An edge without a curve has nothing to grow a tolerance from.
TEST_F(HealerToleranceTest, EdgeRepairGrowsFromTheMinimumWhenTheKernelRepairFails) {
  const struct {
    HealFixture fixture;
    bool useMinimum;
    int refusals;  // tolerance sets refused
    ZILKMILResult result;
    int calls;
    double kept;  // -1: as it was
  } cases[] = {
      {HealFixture::kEdgeCurveOffFaces, true, 0, zilkmil::kResultOk, 1, 2e-6},
      {HealFixture::kEdgeCurveOffFaces, true, 1, zilkmil::kResultOk, 2, 1e-5},
      {HealFixture::kEdgeCurveOffFaces, true, 2, zilkmil::kResultOk, 3, 5e-5},
      {HealFixture::kEdgeCurveOffFaces, true, 3, zilkmil::kResultOk, 4, 2.5e-4},
      {HealFixture::kEdgeCurveOffFaces, true, 9, zilkmil::kResultToleranceTooLarge, 4, -1.0},
      {HealFixture::kEdgeCurveOffFaces, false, 0, zilkmil::kResultOk, 0, -1.0},
      {HealFixture::kEdgeWithoutCurve, true, 0, zilkmil::kResultFailure, 0, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << zilkmil::testing::HealEntry(c.fixture).name << ", "
                                    << c.refusals << " refusals, minimum " << c.useMinimum);
    // The twins lie on their faces; the cube without a curve has no twin without the fault.
    const bool twin = c.fixture != HealFixture::kEdgeWithoutCurve;
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, twin);
    ASSERT_NE(body, 0);
    int edge = HtFirstCubeEdge(body);
    if (!twin) edge = zilkmil::testing::CheckRecords(body).at(0).entity;
    ASSERT_NE(edge, 0);
    const double before = zilkmil::testing::EdgeTolerance(edge);
    const zilktest::PartitionState state(partition_);

    Ps_Healer healer(body);
    zilktest::KernelScript script;
    script.Answer("ZILKMILEdgeRepair", zilkmil::kResultFailure);
    HtRefuse(script, "ZILKMILEdgeSetTolerance", c.refusals);
    EXPECT_EQ(healer.EdgeRepair(edge, c.useMinimum), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), c.calls);
    if (c.kept < 0) {
      EXPECT_EQ(zilkmil::testing::EdgeTolerance(edge), before);
      EXPECT_TRUE(state.ExactlyAsItWas());
    } else {
      EXPECT_NEAR(zilkmil::testing::EdgeTolerance(edge), c.kept, c.kept * 1e-9);
    }
  }
}

// What the edge check says after a kernel repair that went through decides whether the repair
// stands: an edge the check cannot find, an invalid SP-curve, or a missing curve on a wire undo
// it (and the tolerance growth, all refused here, leaves the cube exactly as it was); any other
// fault keeps it but answers failure.
TEST_F(HealerToleranceTest, EdgeRepairUndoneWhenTheEdgeCheckRejectsIt) {
  const struct {
    const char* what;
    std::vector<ZILKMILCheckError> faults;
    ZILKMILResult checkResult;  // 0: the faults are reported
    int bodyType;
    bool undone;
    ZILKMILResult result;
  } cases[] = {
      {"SP-curve invalid",
       {zilktest::Fault(zilkmil::kFaultSPCurveInvalid, 0)},
       0,
       zilkmil::kBodyTypeSolid,
       true,
       zilkmil::kResultToleranceTooLarge},
      {"edge gone",
       {},
       zilkmil::kResultNotAnEntity,
       zilkmil::kBodyTypeSolid,
       true,
       zilkmil::kResultToleranceTooLarge},
      {"curve needed on a wire",
       {zilktest::Fault(zilkmil::kFaultEdgeNeedsCurve, 0)},
       0,
       zilkmil::kBodyTypeWire,
       true,
       zilkmil::kResultToleranceTooLarge},
      {"curve needed on a solid",
       {zilktest::Fault(zilkmil::kFaultEdgeNeedsCurve, 0)},
       0,
       zilkmil::kBodyTypeSolid,
       false,
       zilkmil::kResultFailure},
      {"short edge",
       {zilktest::Fault(zilkmil::kFaultShortEdge, 0)},
       0,
       zilkmil::kBodyTypeSolid,
       false,
       zilkmil::kResultFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::EdgeCurveOffFaces();
    const int edge = HtFirstCubeEdge(body);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    healer.BodyType = c.bodyType;
    zilktest::KernelScript script;
    if (c.checkResult != 0)
      script.Answer("ZILKMILEdgeCheck", c.checkResult);
    else
      script.Report("ZILKMILEdgeCheck", c.faults);  // an empty list: no fault
    script.Answer("ZILKMILEdgeSetTolerance", zilkmil::kResultToleranceTooLarge, 9);
    EXPECT_EQ(healer.EdgeRepair(edge, true), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeRepair"), 1);
    EXPECT_EQ(state.ExactlyAsItWas(), c.undone);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), c.undone ? 4 : 0);
  }
}

// A raised vertex tolerance lowered again: towards the vertex's real gap, ten times larger per
// try while the edges still find the vertex off its curves. The cube checks clean at the end.
TEST_F(HealerToleranceTest, ReducedVertexToleranceStaysAboveTheGap) {
  const int body = HtCornerRaisedCube();
  const int vertex = HtVertexNear(body, 10, 10, 10);
  ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, 0.05), zilkmil::kResultOk);
  Ps_Healer healer(body);
  EXPECT_EQ(healer.ReduceVertexTolerance(vertex), zilkmil::kResultOk);
  const double kept = zilkmil::testing::VertexTolerance(vertex);
  const double gap = 1e-4;  // the corner's distance from its edges
  EXPECT_GE(kept, gap * (1 - 1e-9));
  EXPECT_LE(kept, 10 * gap * (1 + 1e-9));
  EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty());
}

// Every lowering the edge check rejects: the last try is undone by the milestone, so the vertex
// is exactly as it was.
TEST_F(HealerToleranceTest, ReducedVertexToleranceUndoneWhenEveryTryLeavesTheVertexOff) {
  const int body = HtCornerRaisedCube();
  const int vertex = HtVertexNear(body, 10, 10, 10);
  ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, 0.05), zilkmil::kResultOk);
  const zilktest::PartitionState state(partition_);
  Ps_Healer healer(body);
  zilktest::KernelScript script;
  script.Report("ZILKMILEdgeCheck", {zilktest::Fault(zilkmil::kFaultVertexNotOnCurve, 0, vertex)},
                1000);
  EXPECT_EQ(healer.ReduceVertexTolerance(vertex), zilkmil::kResultOk);
  // 1e-4, 1e-3 and 1e-2 tried; 0.1 is above the present 0.05.
  EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), 3);
  EXPECT_TRUE(state.ExactlyAsItWas());
}

// A face fault: at a vertex's own point the vertex's tolerance is lowered, never raised; off the
// vertices the nearest one is raised to the distance; with the repair of self-intersecting faces
// switched off nothing happens.
TEST_F(HealerToleranceTest, FaceFaultTolerancesFollowTheNearestVertex) {
  const int body = HtCornerRaisedCube();
  const int corner = HtVertexNear(body, 10, 10, 10);
  const ZILKMILVector at = zilkmil::testing::PositionOf(corner);
  // The face x = 10 holds the corner.
  int face = 0;
  {
    Ps_KernelArray<int> faces;
    ASSERT_EQ(ZILKMILVertexGetFaces(corner, faces.count(), faces.out()), zilkmil::kResultOk);
    ASSERT_GT(faces.Count(), 0);
    face = faces[0];
  }
  Gk_Option* option =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Repair_FixSelfIntersectingFaces);
  ASSERT_NE(option, nullptr);

  ASSERT_EQ(ZILKMILVertexSetTolerance(corner, 0.05), zilkmil::kResultOk);
  {
    SCOPED_TRACE("at the corner");
    Ps_Healer healer(body);
    EXPECT_EQ(healer.FixFaceVertexTolerance(
                  zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, face, 0, at)),
              zilkmil::kResultOk);
    EXPECT_LT(zilkmil::testing::VertexTolerance(corner), 0.05);
  }
  {
    SCOPED_TRACE("switched off");
    ASSERT_TRUE(option->SetValue(false).IsSuccess());
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    const ZILKMILVector near{at.x, at.y, at.z - 0.003};
    EXPECT_EQ(healer.FixFaceVertexTolerance(
                  zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, face, 0, near)),
              zilkmil::kResultFailure);
    EXPECT_TRUE(state.ExactlyAsItWas());
    ASSERT_TRUE(option->SetValue(true).IsSuccess());
  }
  {
    SCOPED_TRACE("near the corner");
    Ps_Healer healer(body);
    const ZILKMILVector near{at.x, at.y, at.z - 0.003};
    EXPECT_EQ(healer.FixFaceVertexTolerance(
                  zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, face, 0, near)),
              zilkmil::kResultOk);
    EXPECT_NEAR(zilkmil::testing::VertexTolerance(corner), 0.003, 1e-12);
  }
}

// The whole-body vertex pass measures every gap before it sets any tolerance, surface by surface:
// on a model of curved faces with a vertex moved off them, each gap and its result are those the
// vertex's own measure finds, to the bit, and the pass leaves every vertex of the body with the
// tolerance the vertex-by-vertex repair of a twin gives it.
TEST_F(HealerToleranceTest, VertexPassSetsWhatEachVertexAloneSets) {
  const int bodies[2] = {Import("/usr/share/opencascade/data/occ/bottle.brep"),
                         Import("/usr/share/opencascade/data/occ/bottle.brep")};
  ASSERT_NE(bodies[0], 0);
  ASSERT_NE(bodies[1], 0);
  std::vector<int> vertices[2];
  for (int b = 0; b < 2; ++b) {
    vertices[b] = List(ZILKMILBodyGetVertices, bodies[b]);
    ASSERT_GT(vertices[b].size(), 2u);
    HtMoveVertex(vertices[b][1], 2e-4, -1e-4, 3e-4);
  }
  ASSERT_EQ(vertices[0].size(), vertices[1].size());
  const int count = static_cast<int>(vertices[0].size());

  const std::vector<ps_healertolerance::VertexGap> gaps =
      ps_healertolerance::LargestGapsAtVertices(vertices[0].data(), count);
  ASSERT_EQ(gaps.size(), vertices[0].size());
  int off = 0;
  for (int i = 0; i < count; ++i) {
    double gap = 0.0;
    const ZILKMILResult result = ps_healertolerance::LargestGapAtVertex(vertices[0][i], false, gap);
    EXPECT_EQ(gaps[i].gap, gap) << "vertex " << i;
    EXPECT_EQ(gaps[i].result, result) << "vertex " << i;
    if (gap > 1e-5) ++off;
  }
  EXPECT_GT(off, 0) << "the moved vertex stands off its geometry";

  Ps_Healer alone(bodies[0]);
  ZILKMILResult last = zilkmil::kResultFailure;
  for (const int vertex : vertices[0]) last = alone.FixVertexTolerance(vertex);
  Ps_Healer pass(bodies[1]);
  EXPECT_EQ(pass.FixVertexTolerances(vertices[1].data(), count, zilkmil::kResultFailure), last);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(zilkmil::testing::VertexTolerance(vertices[1][i]),
              zilkmil::testing::VertexTolerance(vertices[0][i]))
        << "vertex " << i;
  EXPECT_GT(zilkmil::testing::VertexTolerance(vertices[1][1]), 1e-4);
}

}  // namespace
