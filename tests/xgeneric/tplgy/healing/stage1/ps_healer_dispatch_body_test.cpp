// The body half of the stage-1 fault dispatch, driven with made-up fault lists on catalogue
// bodies and with scripted checks through the fault loop: an inside-out body turned once a run,
// a solid's region fault taking it to one sheet per face, the tolerance steps of a vertex off its
// edge, an edge reversed against its curve, the edges on a trimmed curve's basis, a face off its
// surface's box and the kernel-version switch of SP-curve faces. The repairs either leave a body
// that checks clean or leave the partition as it was.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_detail.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::NameOf;
using zilktest::Fault;

std::vector<int> DbtList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

// The body check with its defaults ran and found nothing.
bool DbtChecksClean(int body) {
  ZILKMILBodyCheckOpt options;
  Ps_KernelFaults faults;
  return ZILKMILCheckBody(body, &options, faults.count(), faults.out()) == zilkmil::kResultOk &&
         faults.IsEmpty();
}

// The body check with every switch on, as the fault loop's all-switch check.
std::vector<ZILKMILCheckError> DbtCheck(int body) {
  return zilkmil::testing::CheckRecords(body, zilkmil::testing::EverySwitch());
}

Ps_FaultList DbtFaults(const std::vector<ZILKMILCheckError>& records) {
  Ps_FaultList list;
  for (const ZILKMILCheckError& r : records) list.Add(r);
  return list;
}

// One pass of the dispatch over the list: false when a record ended the pass.
bool DbtPass(Ps_Healer& healer, Ps_Healer::HealingLoop& loop,
             const std::vector<ZILKMILCheckError>& records) {
  const Ps_FaultList list = DbtFaults(records);
  for (int i = 0; i < list.Count(); ++i)
    if (!ps_healerdispatch::DispatchBodyFault(healer, loop, list, i)) return false;
  return true;
}

ZILKMILVector DbtVertexPoint(int vertex) {
  int point = 0;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return def.position;
}

std::vector<int> DbtEnds(int edge) {
  int ends[2] = {0, 0};
  EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  return {ends[0], ends[1]};
}

int DbtEdgeFaultCount(int edge) {
  ZILKMILEdgeCheckOpt options;
  Ps_KernelFaults faults;
  EXPECT_EQ(ZILKMILEdgeCheck(edge, &options, faults.count(), faults.out()), zilkmil::kResultOk);
  return faults.Count();
}

void DbtSetVersion(int major) {
  ZILKMILNativeSystemVersion version;
  version.value[0] = major;
  ASSERT_EQ(ZILKMILSessionSetNativeVersion(&version), zilkmil::kResultOk);
}

using HealerDispatchBody = TopologySession;

// ---- Inside out -----------------------------------------------------------------------------

// However often the fault comes, in one list or in later passes, the body is turned once and
// ends with the volume of its twin.
TEST_F(HealerDispatchBody, AnInsideOutBodyIsTurnedOnceARun) {
  const double volume = Amount(zilkmil::testing::SolidInsideOut(true));
  const struct {
    const char* name;
    std::vector<int> perPass;  // fault-3 records in each pass
  } cases[] = {{"one record", {1}}, {"two records in one list", {2}}, {"one a pass", {1, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::SolidInsideOut();
    ASSERT_NE(body, 0);
    ASSERT_FALSE(DbtCheck(body).empty());
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    for (int records : c.perPass)
      EXPECT_TRUE(DbtPass(healer, loop, std::vector<ZILKMILCheckError>(records, Fault(3, body))));
    EXPECT_EQ(script.Calls("ZILKMILReverseBodyOrientation"), 1);
    EXPECT_TRUE(loop.bodyReversed);
    EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);
    EXPECT_EQ(FaultCount(body), 0);
  }
}

// Through the fault loop with scripted checks: two passes report the body inside out; it is
// turned once and the loop ends on the clean check that follows.
TEST_F(HealerDispatchBody, TheFaultLoopTurnsTheBodyOnce) {
  const int body = zilkmil::testing::SolidInsideOut();
  ASSERT_NE(body, 0);
  zilktest::KernelScript script;
  script.ReportInTurn("ZILKMILCheckBody",
                      {{Fault(3, body), Fault(3, body)}, {Fault(3, body), Fault(25, body)}});
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  auto dispatch = [&healer](Ps_Healer::HealingLoop& l, const Ps_FaultList& faults, int index) {
    return ps_healerdispatch::DispatchBodyFault(healer, l, faults, index);
  };
  EXPECT_EQ(healer.RunFaultLoop(loop, dispatch), zilkmil::kResultOk);
  EXPECT_EQ(loop.faultCount, 0);
  EXPECT_EQ(script.Calls("ZILKMILReverseBodyOrientation"), 1);
  EXPECT_GT(Amount(body), 0.0);
}

// ---- Lumps and shells -----------------------------------------------------------------------

// A solid of one lump and one shell whose region is at fault becomes one sheet per face, each
// with the body's name and its face's name, their areas adding up to the faces'; the body goes,
// the dispatch ends the pass and the loop is told.
TEST_F(HealerDispatchBody, ARegionFaultTakesAOneShellSolidToSheets) {
  const struct {
    const char* name;
    int facesRemoved;  // beyond the catalogue's one
  } cases[] = {{"cube missing a face", 0}, {"three faces left", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::CubeMissingFace();
    ASSERT_NE(body, 0);
    if (c.facesRemoved > 0) {
      const std::vector<int> regions = DbtList(ZILKMILBodyGetLumps, body);
      ASSERT_EQ(regions.size(), 2u);
      ASSERT_EQ(ZILKMILRegionMakeVoid(regions[1]), zilkmil::kResultOk);
      const std::vector<int> faces = DbtList(ZILKMILBodyGetFaces, body);
      for (int i = 0; i < c.facesRemoved; ++i)
        ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(faces[i]), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILRegionMakeSolid(regions[1]), zilkmil::kResultOk);
    }
    const std::vector<int> faces = DbtList(ZILKMILBodyGetFaces, body);
    std::vector<std::string> faceNames;
    double area = 0.0;
    for (int face : faces) {
      faceNames.push_back(NameOf(face));
      area += Amount(face);
    }
    const std::string bodyName = NameOf(body);
    ASSERT_FALSE(bodyName.empty());

    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    EXPECT_FALSE(DbtPass(healer, loop, {Fault(4, body), Fault(3, body)}));
    EXPECT_TRUE(loop.bodyDeleted);
    EXPECT_FALSE(loop.bodyReversed) << "the pass ended with the body";
    EXPECT_FALSE(zilkmil::testing::Alive(body));
    ASSERT_EQ(healer.ResultBodies.Count(), static_cast<int>(faces.size()));
    double sheetArea = 0.0;
    for (int i = 0; i < healer.ResultBodies.Count(); ++i) {
      const int sheet = healer.ResultBodies[i];
      const std::vector<int> sheetFaces = DbtList(ZILKMILBodyGetFaces, sheet);
      ASSERT_EQ(sheetFaces.size(), 1u);
      EXPECT_EQ(FaultCount(sheet), 0);
      EXPECT_EQ(NameOf(sheet), bodyName);
      EXPECT_EQ(NameOf(sheetFaces[0]), faceNames[i]);
      sheetArea += Amount(sheet);
    }
    EXPECT_NEAR(sheetArea, area, 1e-9 * area);
  }
}

// The run of the healer on the cube missing a face, its whole-body repair refused so that the
// fault loop meets the region fault: it ends with the five sheets and the body gone, and answers
// false, the body not being healed in place.
TEST_F(HealerDispatchBody, RunHealingEndsWithTheSheetsOfTheCubeMissingAFace) {
  const int body = zilkmil::testing::CubeMissingFace();
  ASSERT_NE(body, 0);
  zilktest::KernelScript script;
  script.Answer("ZILKMILRepairBody", zilkmil::kResultFailure, 10);
  Ps_Healer healer(body);
  EXPECT_FALSE(healer.RunHealing());
  EXPECT_FALSE(zilkmil::testing::Alive(body));
  ASSERT_EQ(healer.ResultBodies.Count(), 5);
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) {
    EXPECT_EQ(DbtList(ZILKMILBodyGetFaces, healer.ResultBodies[i]).size(), 1u);
    EXPECT_NEAR(Amount(healer.ResultBodies[i]), 100.0, 1e-6);
    EXPECT_EQ(FaultCount(healer.ResultBodies[i]), 0);
  }
}

// When the body cannot go, the sheets made for it go instead: the partition holds what it held.
// A code-28 fault on a one-shell body takes nothing out and names no replacement.
TEST_F(HealerDispatchBody, ARegionRepairThatCannotStandLeavesTheBody) {
  const int body = zilkmil::testing::CubeMissingFace();
  ASSERT_NE(body, 0);
  {
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILDeleteEntity", zilkmil::kResultFailure);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(4, body)}));
    EXPECT_FALSE(loop.bodyDeleted);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_TRUE(zilkmil::testing::Alive(body));
    EXPECT_EQ(before.NewEntities(), 0);
    EXPECT_TRUE(before.NothingLeftBehind());
  }
  {
    const zilktest::PartitionState before(partition_);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(28, body)}));
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

// A shell fault on a body of two lumps takes the second lump's shell out and merges it back in
// containment order: the body keeps both lumps and its volume, checks clean again, and no other
// body is left in the partition.
TEST_F(HealerDispatchBody, AShellFaultMergesTheLumpsBack) {
  const int body = zilkmil::testing::OverlappingLumps(true);
  ASSERT_NE(body, 0);
  ASSERT_EQ(DbtList(ZILKMILBodyGetLumps, body).size(), 3u);
  const std::vector<int> bodies = DbtList(ZILKMILPartitionAskBodies, partition_);
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  EXPECT_TRUE(DbtPass(healer, loop, {Fault(28, body)}));
  EXPECT_TRUE(zilkmil::testing::Alive(body));
  EXPECT_EQ(healer.ReplacementBody, 0) << "merged back into the body itself";
  EXPECT_EQ(DbtList(ZILKMILBodyGetLumps, body).size(), 3u);
  EXPECT_NEAR(Amount(body), 2000.0, 1e-9 * 2000.0);
  EXPECT_TRUE(DbtCheck(body).empty());
  EXPECT_EQ(DbtList(ZILKMILPartitionAskBodies, partition_), bodies);
}

// A shell that cannot be taken out stays with the body: nothing is merged and no replacement is
// named, and a body of two lumps is not taken to sheets either.
TEST_F(HealerDispatchBody, AShellThatCannotBeTakenOutIsSkipped) {
  const int body = zilkmil::testing::OverlappingLumps(true);
  ASSERT_NE(body, 0);
  for (const int code : {4, 28}) {
    SCOPED_TRACE(code);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILBodyUnhookFaces", zilkmil::kResultFailure, 10);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(code, body)}));
    EXPECT_EQ(script.Calls("ZILKMILBodyUnhookFaces"), 1);
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_FALSE(loop.bodyDeleted);
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_TRUE(before.NothingLeftBehind());
  }
}

// ---- A vertex off its edge ------------------------------------------------------------------

// While the edge check keeps finding the vertex off its edge and the other end is far away, the
// tolerance grows by a tenth of its start a try, a hundred tries at most, the last eleven times
// the start. An accurate vertex starts from the healer's least tolerance.
TEST_F(HealerDispatchBody, AVertexOffItsEdgeTakesAtMostAHundredTolerances) {
  const struct {
    const char* name;
    double preset;  // 0: accurate
    double minTolerance;
    double start;
  } cases[] = {{"tolerant vertex", 3e-6, 1e-6, 3e-6}, {"accurate vertex", 0.0, 2e-6, 2e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const int edge = DbtList(ZILKMILBodyGetEdges, body)[0];
    const int vertex = DbtEnds(edge)[0];
    if (c.preset > 0.0) {
      ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, c.preset), zilkmil::kResultOk);
    }
    ASSERT_EQ(zilkmil::testing::VertexTolerance(vertex), c.preset);
    zilktest::KernelScript script;
    script.Report("ZILKMILEdgeCheck", {Fault(6, edge, vertex)}, 1000);
    Ps_Healer healer(body);
    healer.MinTolerance = c.minTolerance;
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(6, edge, vertex)}));
    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), 100);
    EXPECT_NEAR(zilkmil::testing::VertexTolerance(vertex), 11.0 * c.start, 1e-12);
  }
}

// The edge check finding no such fault (or one on the other vertex) stops before any try.
TEST_F(HealerDispatchBody, AVertexTheEdgeCheckClearsGetsNoTries) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const int edge = DbtList(ZILKMILBodyGetEdges, body)[0];
  const std::vector<int> ends = DbtEnds(edge);
  for (const int reported : {0, ends[1]}) {
    SCOPED_TRACE(reported);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (reported != 0) script.Report("ZILKMILEdgeCheck", {Fault(6, edge, reported)}, 10);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(6, edge, ends[0])}));
    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), 0);
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

// ---- Real faults of the catalogue -----------------------------------------------------------

// The check's own records of a code, dispatched, clear every record of that code; where the
// code is the cube's only trouble, it then checks clean with its twin's volume. The vertex off
// its edges leaves face faults for the face half, its volume as it was.
TEST_F(HealerDispatchBody, TheCatalogueFaultsAreRepairedInPlace) {
  const struct {
    const char* name;
    int (*build)(bool);
    int code;
    bool clean;
  } cases[] = {
      {"vertex off its edges", zilkmil::testing::VertexOffEdges, 6, false},
      {"edge tolerance below its gap", zilkmil::testing::EdgeToleranceBelowGap, 8, true},
      {"duplicated vertex cube", zilkmil::testing::DuplicatedVertexCube, 9, true},
      {"edge without its curve", zilkmil::testing::EdgeWithoutCurve, 34, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double volume = Amount(c.build(true));
    const int body = c.build(false);
    ASSERT_NE(body, 0);
    const double before = Amount(body);
    const std::vector<ZILKMILCheckError> faults = DbtCheck(body);
    std::vector<ZILKMILCheckError> records;
    for (const ZILKMILCheckError& f : faults)
      if (f.code == c.code) records.push_back(f);
    ASSERT_FALSE(records.empty()) << zilkmil::testing::DescribeRecords(faults);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, records));
    const std::vector<ZILKMILCheckError> after = DbtCheck(body);
    for (const ZILKMILCheckError& f : after)
      EXPECT_NE(f.code, c.code) << zilkmil::testing::DescribeRecords(after);
    if (c.clean) {
      EXPECT_TRUE(after.empty()) << zilkmil::testing::DescribeRecords(after);
      EXPECT_NEAR(Amount(body), volume, 1e-6 * volume);
    } else {
      EXPECT_NEAR(Amount(body), before, 1e-9 * before);
    }
  }
}

// ---- An edge against its curve --------------------------------------------------------------

// An edge whose curve was turned round runs against it (fault 7): it gets a reversed copy, the
// turned curve goes, and edge and body check clean.
TEST_F(HealerDispatchBody, AnEdgeAgainstItsCurveGetsItTurnedBack) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const double volume = Amount(body);
  const int edge = DbtList(ZILKMILBodyGetEdges, body)[0];
  const int curve = zilkmil::testing::CurveOf(edge);
  int turned = 0;
  ASSERT_EQ(ZILKMILReverseCurve(curve, &turned), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &turned), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &curve), zilkmil::kResultOk);
  ASSERT_FALSE(DbtChecksClean(body)) << "an edge against its curve";

  const zilktest::PartitionState before(partition_);
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  EXPECT_TRUE(DbtPass(healer, loop, {Fault(7, edge)}));
  const int now = zilkmil::testing::CurveOf(edge);
  EXPECT_NE(now, turned);
  EXPECT_NE(now, 0);
  EXPECT_FALSE(zilkmil::testing::Alive(turned));
  EXPECT_EQ(before.NewEntities(), 0) << "one curve for another";
  EXPECT_EQ(DbtEdgeFaultCount(edge), 0);
  EXPECT_TRUE(DbtCheck(body).empty()) << zilkmil::testing::DescribeRecords(DbtCheck(body));
  EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);
}

// ---- Degenerate geometry --------------------------------------------------------------------

// The edges on the basis of a trimmed curve that runs backwards are each turned round with their
// curve: their ends swap and they check clean.
TEST_F(HealerDispatchBody, EdgesOnABackwardsBasisAreTurnedWithTheirCurves) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const std::vector<int> all = DbtList(ZILKMILBodyGetEdges, body);
  const std::vector<int> edges = {all[0], all[1]};
  std::vector<std::vector<int>> ends;
  std::vector<ZILKMILVector> starts;
  for (int edge : edges) {
    ends.push_back(DbtEnds(edge));
    starts.push_back(DbtVertexPoint(ends.back()[0]));
  }
  ASSERT_TRUE(ps_healerdispatch::ReverseEdgesWithCurves(edges));
  for (size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(DbtEnds(edges[i]), (std::vector<int>{ends[i][1], ends[i][0]}));
    EXPECT_EQ(DbtEdgeFaultCount(edges[i]), 0);
    ZILKMILVector start, end;
    ZILKMILDomain interval;
    int curve = 0, curveClass = 0;
    ZILKMILLogical sense = 0;
    ASSERT_EQ(
        ZILKMILEdgeGetGeometry(edges[i], 1, &curve, &curveClass, &start, &end, &interval, &sense),
        zilkmil::kResultOk);
    EXPECT_NEAR(zilkmil::testing::Dist(end, starts[i]), 0.0, 1e-9) << "the curve runs along";
  }
  EXPECT_TRUE(DbtCheck(body).empty()) << zilkmil::testing::DescribeRecords(DbtCheck(body));
}

// The second edge refusing to turn sends everything back: the first edge is as it was.
TEST_F(HealerDispatchBody, AnEdgeThatCannotTurnRollsTheOthersBack) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const std::vector<int> all = DbtList(ZILKMILBodyGetEdges, body);
  const int face = DbtList(ZILKMILBodyGetFaces, body)[0];
  const zilktest::PartitionState before(partition_);
  // A face in place of the second edge: the kernel refuses to reverse it.
  EXPECT_FALSE(ps_healerdispatch::ReverseEdgesWithCurves({all[0], face, all[1]}));
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_TRUE(before.NothingLeftBehind());
}

// A trimmed curve running forwards over an edge whose faces have area leaves a solid as it was.
TEST_F(HealerDispatchBody, AForwardTrimmedCurveOverFacesWithAreaChangesNothing) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const int edge = DbtList(ZILKMILBodyGetEdges, body)[0];
  ZILKMILDomain interval;
  ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
  int trimmed = 0;
  ASSERT_EQ(ZILKMILCreateTrimCurve(zilkmil::testing::CurveOf(edge), interval.low, interval.high,
                                   &trimmed),
            zilkmil::kResultOk);
  const zilktest::PartitionState before(partition_);
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  EXPECT_TRUE(DbtPass(healer, loop, {Fault(16, trimmed)}));
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_FALSE(healer.NoFacesLeft);
}

// A thin sheet face under an SP-curve goes from its sheet from kernel version 15 on; below it
// the sheet is left as it was.
TEST_F(HealerDispatchBody, AThinFaceUnderAnSPCurveGoesFromVersionFifteen) {
  for (const int version : {14, 15}) {
    SCOPED_TRACE(version);
    DbtSetVersion(version);
    int plane = zilkmil::testing::Plane();
    int sheet = 0;
    ZILKMILSpan span;
    span.u_high = 10.0;
    span.v_high = 1e-4;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(plane, span, &sheet), zilkmil::kResultOk);
    const int face = DbtList(ZILKMILBodyGetFaces, sheet)[0];
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
    const int edge = DbtList(ZILKMILFaceGetEdges, face)[0];
    ZILKMILDomain interval;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
    int bounded = 0;
    ASSERT_EQ(ZILKMILCreateTrimCurve(zilkmil::testing::CurveOf(edge), interval.low, interval.high,
                                     &bounded),
              zilkmil::kResultOk);
    int n = 0;
    int* made = nullptr;
    ASSERT_EQ(ZILKMILCurveEmbedOnSurface(bounded, surface, &n, &made), zilkmil::kResultOk);
    ASSERT_EQ(n, 1);
    const int spcurve = made[0];
    ASSERT_EQ(ZILKMILMemoryRelease(made), zilkmil::kResultOk);
    const int coedge = DbtList(ZILKMILEdgeGetCoedges, edge)[0];
    ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &coedge, &spcurve), zilkmil::kResultOk);
    ASSERT_EQ(zilkmil::testing::ClassOf(spcurve), zilkmil::kClassSPCurve);

    const zilktest::PartitionState before(partition_);
    Ps_Healer healer(sheet);
    Ps_Healer::HealingLoop loop;
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(16, spcurve)}));
    if (version < 15) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      EXPECT_TRUE(DbtList(ZILKMILBodyGetFaces, sheet).empty());
    }
  }
}

// ---- A vertex off its face ------------------------------------------------------------------

// A face that still shows the fault and lies inside its surface's box is taken out once, a sheet
// of the whole surface in its place carrying the face's name; a face that fills its surface's box
// is left, and nothing is made.
TEST_F(HealerDispatchBody, AFaceOffItsSurfaceGivesWayToASheetOfTheSurface) {
  ZILKMILSphereDef sphereDef;
  sphereDef.radius = 2.0;
  const double pi = std::acos(-1.0);
  const struct {
    const char* name;
    ZILKMILSpan span;
    bool replaced;
  } cases[] = {{"a cap", {0.0, 0.5, 2 * pi, 0.5 * pi}, true},
               {"the whole sphere", {0.0, -0.5 * pi, 2 * pi, 0.5 * pi}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int sphere = 0;
    ASSERT_EQ(ZILKMILCreateSphere(&sphereDef, &sphere), zilkmil::kResultOk);
    int body = 0;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(sphere, c.span, &body), zilkmil::kResultOk);
    const int face = DbtList(ZILKMILBodyGetFaces, body)[0];
    ASSERT_TRUE(zilkmil::testing::Label(face, "cap face", {0.5, 0.25, 1.0}));

    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Report("ZILKMILFaceCheck", {Fault(17, face)}, 10);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    // The same record twice, as a later pass meets it again: one sheet only.
    EXPECT_TRUE(DbtPass(healer, loop, {Fault(17, face), Fault(17, face)}));
    if (!c.replaced) {
      EXPECT_EQ(loop.facesTakenOut.Count(), 0);
      EXPECT_EQ(healer.ResultBodies.Count(), 0);
      EXPECT_TRUE(before.ExactlyAsItWas());
      continue;
    }
    ASSERT_EQ(loop.facesTakenOut.Count(), 1);
    EXPECT_EQ(loop.facesTakenOut[0], face);
    ASSERT_EQ(healer.ResultBodies.Count(), 1);
    const int sheet = healer.ResultBodies[0];
    EXPECT_NEAR(Amount(sheet), 4.0 * pi * 4.0, 1e-6 * 16.0 * pi);
    const std::vector<int> sheetFaces = DbtList(ZILKMILBodyGetFaces, sheet);
    ASSERT_EQ(sheetFaces.size(), 1u);
    EXPECT_EQ(NameOf(sheetFaces[0]), "cap face");
    EXPECT_TRUE(zilkmil::testing::Alive(face)) << "the face leaves the body only when the run ends";
  }
}

// Codes of the other half, and codes no repair answers, pass through untouched.
TEST_F(HealerDispatchBody, OtherCodesChangeNothing) {
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  const int edge = DbtList(ZILKMILBodyGetEdges, body)[0];
  const zilktest::PartitionState before(partition_);
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  EXPECT_TRUE(DbtPass(healer, loop, {Fault(25, body), Fault(1, edge), Fault(99, edge)}));
  EXPECT_TRUE(before.ExactlyAsItWas());
}

}  // namespace
