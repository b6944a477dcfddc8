// The stage-2 healer's run over one body: its task events in their order and nesting, the
// options that switch its steps on, the clean-up of redundant topology, and the outcome on every
// fixture of the healing catalogue and on a real sample model, with and without deep healing.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_task_event.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/session_fixture.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::HealFixture;

void DvSet(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

// The fault codes the body check reports with its default options, in order.
std::vector<int> DvCodes(int body) {
  std::vector<int> codes;
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    codes.push_back(fault.code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

ZILKMILVector DvVertexPoint(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return def.position;
}

bool DvHasVertexAt(int face, const ZILKMILVector& where) {
  for (const int vertex : TagList(ZILKMILFaceGetVertices, face))
    if (zilkmil::testing::Dist(DvVertexPoint(vertex), where) < 1e-6) return true;
  return false;
}

// The geometry a body is made of: the surface of each face and the curve of each edge.
std::vector<int> DvGeometryOf(int body) {
  std::vector<int> geometry;
  for (const int face : TagList(ZILKMILBodyGetFaces, body))
    geometry.push_back(zilkmil::testing::SurfaceOf(face));
  for (const int edge : TagList(ZILKMILBodyGetEdges, body)) {
    int curve = 0;
    EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
    geometry.push_back(curve);
  }
  return geometry;
}

// The events of the driver's own tasks, in the order fired.
std::vector<std::string> DvDriverEvents(const zilktest::TaskEventRecorder& recorder) {
  static const char* const kTasks[] = {"BasicTolerantModeling", "EdgeRepair", "FaceRepair",
                                       "NewMendBody"};
  std::vector<std::string> names;
  for (const zilktest::TaskEventRecord& e : recorder.Events()) {
    if (std::find(std::begin(kTasks), std::end(kTasks), e.task) == std::end(kTasks)) continue;
    EXPECT_EQ(e.level, 50) << e.name;
    EXPECT_EQ(e.result, 0u) << e.name;
    EXPECT_FALSE(e.flag) << e.name;
    names.push_back(e.name);
  }
  return names;
}

using Healer2Driver = ConnectorSession;

// The steps' events pair and nest: the edge and face passes inside the basic pass, the mend's
// pair after it for every body that is not a sheet, the face pass only with deep healing and only
// on a body with faces. The driver's answer is the basic pass's, or the advanced step's for a
// sheet; a body without faces answers the failure of the face pass. The whole run is shown on
// the faulty fixture: without deep healing a clean one only has its edge pass (below).
TEST_F(Healer2Driver, EventsPairAndNestInTheRunsOrder) {
  const std::vector<std::string> basicStart = {"BasicTolerantModelingStart", "EdgeRepairStart",
                                               "EdgeRepairEnd"};
  const std::vector<std::string> faces = {"FaceRepairStart", "FaceRepairEnd"};
  const std::vector<std::string> basicEnd = {"BasicTolerantModelingEnd"};
  const std::vector<std::string> mend = {"NewMendBodyStart", "NewMendBodyEnd"};
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const struct {
    const char* name;
    HealFixture fixture;
    bool deep;
    std::vector<std::string> events;
    ZILKMILResult result;
  } cases[] = {
      {"solid", HealFixture::kVertexOffEdges, false, join({basicStart, basicEnd, mend}),
       zilkmil::kResultOk},
      {"solid, deep", HealFixture::kVertexOffEdges, true, join({basicStart, faces, basicEnd, mend}),
       zilkmil::kResultOk},
      {"sheet", HealFixture::kDuplicatedVertex, false, join({basicStart, basicEnd}),
       zilkmil::kResultOk},
      {"sheet, deep", HealFixture::kDuplicatedVertex, true, join({basicStart, faces, basicEnd}),
       zilkmil::kResultOk},
      {"wire, deep", HealFixture::kKinkedBSplineWire, true, join({basicStart, basicEnd, mend}),
       zilkmil::kResultFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DvSet(Ps_OptionDoc::DeepHealing, c.deep);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "the whole run" : "the tolerant modelling");
      const int body = zilkmil::testing::BuildHealFixture(c.fixture, !whole || c.deep);
      ASSERT_NE(body, 0);
      Ps_Healer2 healer(body);
      zilktest::TaskEventRecorder events;
      if (whole) {
        EXPECT_TRUE(healer.RunHealing());
      } else {
        EXPECT_EQ(healer.DoTolerantModelling(), c.result);
      }
      EXPECT_EQ(DvDriverEvents(events), c.events);
      EXPECT_TRUE(events.Balanced());
      EXPECT_FALSE(Ps_Rollback::IsLocked());
    }
  }
}

// An abort asked for while a pass runs ends the run through the caller's handler; the passes it
// leaves still close their events, in order, and the switches of the session are as they were.
TEST_F(Healer2Driver, AnAbortClosesTheEventsItLeaves) {
  const struct {
    const char* name;
    bool deep;
    const char* abortAt;  // the start event after which the abort is asked for
    std::vector<std::string> events;
  } cases[] = {
      {"in the edge pass",
       false,
       "EdgeRepairStart",
       {"BasicTolerantModelingStart", "EdgeRepairStart", "EdgeRepairEnd",
        "BasicTolerantModelingEnd"}},
      {"in the face pass",
       true,
       "FaceRepairStart",
       {"BasicTolerantModelingStart", "EdgeRepairStart", "EdgeRepairEnd", "FaceRepairStart",
        "FaceRepairEnd", "BasicTolerantModelingEnd"}},
      {"in the mend",
       false,
       "NewMendBodyStart",
       {"BasicTolerantModelingStart", "EdgeRepairStart", "EdgeRepairEnd",
        "BasicTolerantModelingEnd", "NewMendBodyStart", "NewMendBodyEnd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DvSet(Ps_OptionDoc::DeepHealing, c.deep);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
    const ZILKMILLogical selfCrossing = ZILKMILSessionIsSelf_X_CheckEnabled();
    zilktest::TaskEventRecorder events;
    const std::string abortAt = c.abortAt;
    const ZILKEventSubscription abort(ZILKEventBus::GetEventBus(), [&abortAt](const ZILKEvent& e) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&e);
      if (start != nullptr && start->GetEventName().ToUTF8() == abortAt) Gk_ErrMgr::requestAbort();
    });
    Ps_Healer2 healer(body);
    bool passedOn = false;
    try {
      healer.RunHealing();
    } catch (const Gk_ErrMgr::AbortValue&) {
      passedOn = true;
    }
    EXPECT_TRUE(passedOn);
    EXPECT_EQ(DvDriverEvents(events), c.events);
    EXPECT_TRUE(events.Balanced());
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity);
    EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), selfCrossing);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
  }
}

// Geometry is simplified before healing only under both options; the message gives the number
// of geometries the kernel replaced, and no message comes when it replaced none.
TEST_F(Healer2Driver, SimplificationNeedsBothOptionsAndSaysHowMuch) {
  const struct {
    const char* name;
    HealFixture fixture;  // built as the fault-free twin
    bool simplify;
    bool deep;
    bool message;
  } cases[] = {
      {"flat B-spline patch, both options", HealFixture::kCollapsedRowBSplinePatch, true, true,
       true},
      {"flat B-spline patch, no deep healing", HealFixture::kCollapsedRowBSplinePatch, true, false,
       false},
      {"flat B-spline patch, no simplification", HealFixture::kCollapsedRowBSplinePatch, false,
       true, false},
      {"cube of planes and lines, both options", HealFixture::kVertexOffEdges, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DvSet(Ps_OptionDoc::SimplifyBodyBeforeHealing, c.simplify);
    DvSet(Ps_OptionDoc::DeepHealing, c.deep);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, true);
    ASSERT_NE(body, 0);
    const std::vector<int> before = DvGeometryOf(body);
    const double area = Amount(body);
    zilktest::TextEventRecorder text;
    zilktest::KernelScript script;
    Ps_Healer2 healer(body);
    EXPECT_TRUE(healer.RunHealing());
    EXPECT_EQ(script.Calls("ZILKMILBodySimplifyGeometry"), c.simplify && c.deep ? 1 : 0);

    const std::vector<int> after = DvGeometryOf(body);
    ASSERT_EQ(after.size(), before.size());
    int replaced = 0;
    for (size_t i = 0; i < before.size(); ++i) replaced += after[i] != before[i] ? 1 : 0;
    if (c.message) {
      char expected[160];
      std::snprintf(expected, sizeof expected,
                    "Geometry of body simplified to analytic or non-rational form. No. of "
                    "geometries replaced = %d",
                    replaced);
      EXPECT_GT(replaced, 0);
      EXPECT_EQ(text.Messages(), std::vector<std::string>{expected});
    } else {
      EXPECT_TRUE(text.Messages().empty());
    }
    EXPECT_TRUE(DvCodes(body).empty());
    EXPECT_NEAR(Amount(body), area, 1e-9 * area);
  }
}

// Redundant topology is deleted only after a check that asked for it (a vertex met twice in a
// loop) and only while the model is to be cleaned; a clean check withdraws an earlier call.
TEST_F(Healer2Driver, RedundantTopologyIsDeletedOnlyWhenAskedAndAllowed) {
  const struct {
    const char* name;
    HealFixture fixture;
    bool twin;
    bool cleanModel;
    int deletions;
  } cases[] = {
      {"asked and allowed", HealFixture::kFigureEightSheet, false, true, 1},
      {"asked, model not to be cleaned", HealFixture::kFigureEightSheet, false, false, 0},
      {"clean body", HealFixture::kFigureEightSheet, true, true, 0},
      {"clean solid", HealFixture::kVertexOffEdges, true, true, 0},
  };
  Gk_Option* cleanModel =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DvSet(cleanModel, c.cleanModel);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.twin);
    ASSERT_NE(body, 0);
    Ps_Healer2 healer(body);
    healer.NeedsClean = true;
    zilktest::KernelScript script;
    const bool healed = healer.RunHealing();
    EXPECT_EQ(healed, DvCodes(healer.Body).empty());
    EXPECT_EQ(healer.NeedsClean, !c.twin);
    EXPECT_EQ(script.Calls("ZILKMILDeleteRedundantTplgy"), c.deletions);
  }
}

// What the run makes of each fixture of the catalogue.
enum class DvOutcome {
  kCleanAsTwin,         // checks clean, with the amount of its fault-free twin
  kSpikeGone,           // no self-intersecting face, the same area
  kSplitAtTouch,        // two faces through the touch point, the same total area
  kReloftedOrReplaced,  // a new surface on the face, or a replacement sheet with the labels
  kFaultsRemain,        // exactly the faults listed remain
};

struct DvCatalogueCase {
  HealFixture fixture;
  DvOutcome outcome;
  std::vector<int> remain;      // the faults that remain, without deep healing
  std::vector<int> remainDeep;  // and with it
};

// Every fixture of the catalogue but the sample models, with and without deep healing. A run
// leaves no body behind but the result bodies, no loose geometry, and the session's check
// switches as they were.
TEST_F(Healer2Driver, EachCatalogueFixtureEndsAsExpected) {
  const int kLoops = zilkmil::kFaultBadLoops;
  const int kFaces = zilkmil::kFaultFacesInconsistent;
  const std::vector<DvCatalogueCase> cases = {
      {HealFixture::kVertexOffEdges, DvOutcome::kCleanAsTwin, {}, {}},
      {HealFixture::kEdgeCurveOffFaces, DvOutcome::kCleanAsTwin, {}, {}},
      {HealFixture::kEdgeToleranceBelowGap, DvOutcome::kCleanAsTwin, {}, {}},
      {HealFixture::kDuplicatedVertex, DvOutcome::kCleanAsTwin, {}, {}},
      {HealFixture::kEdgeWithoutCurve,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultEdgeNotOnSurface, kLoops, kLoops, zilkmil::kFaultFaceSelfIntersects,
        zilkmil::kFaultEdgeNeedsCurve},
       {zilkmil::kFaultEdgeNotOnSurface, kLoops, kLoops, zilkmil::kFaultFaceSelfIntersects,
        zilkmil::kFaultEdgeNeedsCurve}},
      {HealFixture::kCoedgeWithoutPCurve, DvOutcome::kFaultsRemain, {}, {}},
      {HealFixture::kSolidInsideOut,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultBodyInsideOut},
       {zilkmil::kFaultBodyInsideOut}},
      {HealFixture::kCubeFaceReversed, DvOutcome::kFaultsRemain, {kLoops}, {kLoops}},
      {HealFixture::kBowTieSheet,
       DvOutcome::kFaultsRemain,
       {kLoops, zilkmil::kFaultFaceSelfIntersects},
       {kLoops, zilkmil::kFaultFaceSelfIntersects}},
      {HealFixture::kHourglassSheet, DvOutcome::kSplitAtTouch, {}, {}},
      {HealFixture::kSpikeSheet, DvOutcome::kSpikeGone, {}, {}},
      {HealFixture::kFigureEightSheet,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultLoopVertexTwice, kLoops, kLoops},
       {zilkmil::kFaultLoopVertexTwice, kLoops, kLoops}},
      {HealFixture::kSliverFaceCube,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultFaceSelfIntersects},
       {zilkmil::kFaultFaceSelfIntersects}},
      {HealFixture::kCrossingSheetFaces,
       DvOutcome::kFaultsRemain,
       {kFaces, kFaces},
       {kFaces, kFaces}},
      {HealFixture::kOverlappingLumps, DvOutcome::kFaultsRemain, std::vector<int>(12, kFaces),
       std::vector<int>(12, kFaces)},
      {HealFixture::kCubeMissingFace,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultBadRegion, zilkmil::kFaultBadRegion},
       {zilkmil::kFaultBadRegion, zilkmil::kFaultBadRegion}},
      {HealFixture::kFoldedBSplinePatch,
       DvOutcome::kReloftedOrReplaced,
       {zilkmil::kFaultGeomSelfIntersects},
       {}},
      {HealFixture::kCollapsedRowBSplinePatch,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultGeomDegenerate, zilkmil::kFaultNotG1, zilkmil::kFaultNotG1},
       {zilkmil::kFaultGeomDegenerate, zilkmil::kFaultNotG1, zilkmil::kFaultNotG1}},
      {HealFixture::kHugePlaneFace,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultSPCurveInvalid},
       {zilkmil::kFaultSPCurveInvalid}},
      {HealFixture::kKinkedBSplineWire,
       DvOutcome::kFaultsRemain,
       {zilkmil::kFaultNotG1},
       {zilkmil::kFaultNotG1}},
      {HealFixture::kInstancedTwice, DvOutcome::kFaultsRemain, {}, {}},
      {HealFixture::kNotchedTouchSheet, DvOutcome::kCleanAsTwin, {}, {}},
  };
  ASSERT_EQ(cases.size() + 3, zilkmil::testing::HealCatalogue().size())
      << "a fixture of the catalogue has no case here";

  for (const DvCatalogueCase& c : cases) {
    const auto& entry = zilkmil::testing::HealEntry(c.fixture);
    for (const bool deep : {false, true}) {
      SCOPED_TRACE(std::string(entry.name) + (deep ? ", deep healing" : ""));
      DvSet(Ps_OptionDoc::DeepHealing, deep);
      const int body = entry.build(false);
      ASSERT_NE(body, 0);
      const std::string name = zilkmil::testing::NameOf(body);
      const std::vector<int> facesBefore = TagList(ZILKMILBodyGetFaces, body);
      const int twin = c.outcome == DvOutcome::kCleanAsTwin ? entry.build(true) : 0;
      const std::vector<int> bodiesBefore = TagList(ZILKMILPartitionAskBodies, partition_);
      const std::vector<int> geometryBefore = TagList(ZILKMILPartitionAskGeoms, partition_);
      const bool measurable = c.outcome != DvOutcome::kFaultsRemain;
      const double amount = measurable ? Amount(body) : 0.0;

      const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
      const ZILKMILLogical selfCrossing = ZILKMILSessionIsSelf_X_CheckEnabled();

      Ps_Healer2 healer(body);
      // True only when what the run left checks clean.
      const bool healed = healer.RunHealing();
      EXPECT_EQ(healed, healer.Outcome == Ps_HealingOutcome::kHealed);
      if (healed && healer.ResultBodies.IsEmpty()) {
        EXPECT_EQ(DvCodes(healer.Body), std::vector<int>{});
      }
      for (const int result : healer.ResultBodies)
        if (healed) {
          EXPECT_EQ(DvCodes(result), std::vector<int>{});
        }
      EXPECT_FALSE(healer.DropBody);
      EXPECT_FALSE(Ps_Rollback::IsLocked());
      EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity);
      EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), selfCrossing);

      switch (c.outcome) {
        case DvOutcome::kCleanAsTwin: {
          ASSERT_NE(twin, 0);
          EXPECT_TRUE(healer.ResultBodies.IsEmpty());
          EXPECT_EQ(DvCodes(healer.Body), std::vector<int>{});
          const double expected = Amount(twin);
          EXPECT_NEAR(Amount(healer.Body), expected, 1e-6 * expected);
          EXPECT_EQ(zilkmil::testing::NameOf(healer.Body), name);
          break;
        }
        case DvOutcome::kSpikeGone: {
          const std::vector<int> codes = DvCodes(healer.Body);
          EXPECT_EQ(std::count(codes.begin(), codes.end(), zilkmil::kFaultFaceSelfIntersects), 0);
          EXPECT_NEAR(Amount(healer.Body), amount, 1e-6 * amount);
          break;
        }
        case DvOutcome::kSplitAtTouch: {
          const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, healer.Body);
          EXPECT_EQ(faces.size(), 2u);
          double total = 0.0;
          for (const int face : faces) {
            EXPECT_TRUE(DvHasVertexAt(face, zilkmil::testing::V(5, 5, 0))) << face;
            total += Amount(face);
          }
          EXPECT_NEAR(total, amount, 1e-6 * amount);
          break;
        }
        case DvOutcome::kReloftedOrReplaced: {
          if (!deep) {
            EXPECT_EQ(DvCodes(healer.Body), c.remain);
            break;
          }
          const std::vector<double> colour = zilkmil::testing::ColourOf(facesBefore[0]);
          if (healer.ResultBodies.IsEmpty()) {
            // Re-lofted in place: a new surface that no longer crosses itself.
            const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, healer.Body);
            EXPECT_EQ(faces.size(), 1u);
            EXPECT_EQ(DvCodes(healer.Body), std::vector<int>{});
            EXPECT_EQ(zilkmil::testing::ColourOf(faces[0]), colour);
          } else {
            for (const int sheet : healer.ResultBodies) {
              EXPECT_EQ(DvCodes(sheet), std::vector<int>{});
              EXPECT_EQ(zilkmil::testing::NameOf(sheet), name);
              for (const int face : TagList(ZILKMILBodyGetFaces, sheet))
                EXPECT_EQ(zilkmil::testing::ColourOf(face), colour);
            }
          }
          break;
        }
        case DvOutcome::kFaultsRemain:
          EXPECT_TRUE(healer.ResultBodies.IsEmpty());
          EXPECT_EQ(DvCodes(healer.Body), deep ? c.remainDeep : c.remain);
          break;
      }

      // Nothing left behind: the bodies there were, the result bodies, no new loose geometry.
      std::vector<int> expectedBodies = bodiesBefore;
      for (const int result : healer.ResultBodies) expectedBodies.push_back(result);
      std::vector<int> bodiesAfter = TagList(ZILKMILPartitionAskBodies, partition_);
      std::sort(expectedBodies.begin(), expectedBodies.end());
      std::sort(bodiesAfter.begin(), bodiesAfter.end());
      EXPECT_EQ(bodiesAfter, expectedBodies);
      EXPECT_EQ(TagList(ZILKMILPartitionAskGeoms, partition_), geometryBefore);
    }
  }
}

using Healer2DriverSampleModel = ConnectorSession;

// A valid sample model: with the default options the run changes nothing in the partition; with
// deep healing it still checks clean with its volume. The model is read once for both runs.
TEST_F(Healer2DriverSampleModel, BottomStaysValid) {
  const int body = zilkmil::testing::BottomModel();
  ASSERT_NE(body, 0);
  ASSERT_EQ(DvCodes(body), std::vector<int>{});
  const double volume = Amount(body);
  {
    SCOPED_TRACE("default options");
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(body);
    EXPECT_TRUE(healer.RunHealing());
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
  {
    SCOPED_TRACE("deep healing");
    DvSet(Ps_OptionDoc::DeepHealing, true);
    Ps_Healer2 healer(body);
    EXPECT_TRUE(healer.RunHealing());
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    EXPECT_FALSE(healer.DropBody);
    EXPECT_EQ(DvCodes(healer.Body), std::vector<int>{});
    EXPECT_NEAR(Amount(healer.Body), volume, 1e-9 * volume);
  }
}

}  // namespace
