// The stage-1 healing run: a clean body comes through untouched and without a repair, the
// options that switch steps on and off, the fault loop's ends (pass limit, stall handling, the
// absolute cap) driven by scripted checks, the answer 71, failing checks, and the sheet of the
// faces a run keeps. The session's continuity switch is as it was after every run. The scripted
// tests drive the pipeline's steps themselves (RunHealingSteps), whose calls they count; the
// judged run (RunHealing) is tested on real bodies.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_task_event.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/session_fixture.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::HealFixture;
using zilktest::Fault;
using PpFaults = std::vector<ZILKMILCheckError>;

void PpSet(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

bool PpOption(Gk_Option* option) {
  bool value = false;
  EXPECT_TRUE(option->GetValue(value).IsSuccess());
  return value;
}

// A list of faults that is told from every other list by its entity: the loop's stall test
// compares lists record by record.
PpFaults PpList(int code, int entity) {
  return {Fault(code, entity)};
}

std::vector<int> PpFacesOf(int body) {
  return TagList(ZILKMILBodyGetFaces, body);
}

// The geometry a body is made of: the surface of each face and the curve of each edge.
std::vector<int> PpGeometryOf(int body) {
  std::vector<int> geometry;
  for (const int face : PpFacesOf(body)) geometry.push_back(zilkmil::testing::SurfaceOf(face));
  for (const int edge : TagList(ZILKMILBodyGetEdges, body)) {
    int curve = 0;
    EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
    geometry.push_back(curve);
  }
  return geometry;
}

// The first entity of each list the loop handed to the dispatch, one a pass; the dispatch itself
// does nothing unless told to lower the pass counter as a repair of a lone fault may.
struct PpRecordingDispatch {
  bool lowerPass = false;
  std::vector<int> dispatched;
  bool operator()(Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults, int index) {
    if (index == 0) dispatched.push_back(faults[0].entity);
    if (lowerPass) --loop.pass;
    return false;
  }
};

using HealerPipeline = ConnectorSession;
// The sweeps over the catalogue and the sample models, apart so that the sanitized run can leave
// them out.
using HealerPipelineCatalogue = ConnectorSession;

// With healing switched off nothing at all is done, not even a check, on a faulty body.
TEST_F(HealerPipeline, NoHealingAtAllDoesNothing) {
  PpSet(Ps_OptionDoc::AbsolutelyNoHealing, true);
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  Ps_Healer healer(body);
  EXPECT_TRUE(healer.RunHealing());
  EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 0);
  EXPECT_EQ(script.Calls("ZILKMILSessionSetContinuityCheckFlag"), 0);
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_TRUE(before.NothingLeftBehind());
  EXPECT_EQ(healer.ResultBodies.Count(), 0);
}

// A valid real model passes both first checks: nothing is repaired (the whole-body repair does
// not run), the partition is exactly as it was and the continuity switch, which the run turns on,
// is off again. (The model is large: one run.)
TEST_F(HealerPipelineCatalogue, ACleanBodyComesThroughUntouched) {
  const int body = zilkmil::testing::BottomModel();
  ASSERT_NE(body, 0);
  const zilktest::PartitionState before(partition_);
  ZILKMILSessionSetContinuityCheckFlag(0);
  zilktest::KernelScript script;
  Ps_Healer healer(body);
  EXPECT_TRUE(healer.RunHealing());
  // The pipeline's two checks, and the judge's look at the body before and after the run.
  EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 4);
  EXPECT_EQ(healer.Outcome, Ps_HealingOutcome::kHealed);
  // Turned on for the checks and back.
  EXPECT_EQ(script.Calls("ZILKMILSessionSetContinuityCheckFlag"), 2);
  EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 0);
  EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), 0);
  EXPECT_EQ(script.Calls("ZILKMILDeleteRedundantTplgy"), 0);
  EXPECT_EQ(healer.Body, body);
  EXPECT_EQ(healer.ResultBodies.Count(), 0);
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_TRUE(before.NothingLeftBehind());
  EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
}

// The kernel's whole-body repair is for solids and other non-sheet bodies: a faulty sheet never
// goes through it, a faulty solid does.
TEST_F(HealerPipeline, OnlyANonSheetGoesThroughTheWholeBodyRepair) {
  const struct {
    HealFixture fixture;
    bool repaired;
  } cases[] = {
      {HealFixture::kBowTieSheet, false},
      {HealFixture::kSpikeSheet, false},
      {HealFixture::kCubeFaceReversed, true},
      {HealFixture::kVertexOffEdges, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(zilkmil::testing::HealEntry(c.fixture).name);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture);
    ASSERT_NE(body, 0);
    ASSERT_GT(FaultCount(body), 0);
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    static_cast<void>(healer.RunHealingSteps());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody") > 0, c.repaired);
  }
}

// What a body is: its fault codes (default check, in order), its face, edge and vertex counts and
// its amount (volume, area or length).
struct PpShape {
  std::vector<int> codes;
  size_t faces = 0, edges = 0, vertices = 0;
  double amount = -1.0;
};

PpShape PpShapeOf(int body) {
  PpShape shape;
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    shape.codes.push_back(fault.code);
  shape.faces = PpFacesOf(body).size();
  shape.edges = TagList(ZILKMILBodyGetEdges, body).size();
  shape.vertices = TagList(ZILKMILBodyGetVertices, body).size();
  // A degenerate body has no amount (the kernel says so): -1 then.
  ZILKMILTplgyMassPropsOpt options;
  double mass = 0.0, periphery = 0.0, inertia[9];
  ZILKMILVector centre;
  if (ZILKMILGetMassProps(1, &body, 1.0, &options, &shape.amount, &mass, &centre, inertia,
                          &periphery, 0) != zilkmil::kResultOk)
    shape.amount = -1.0;
  return shape;
}

// Every faulty body of the catalogue: the answer is true only for a body that now checks clean;
// a body left faulty is answered false, has no more faults than before and keeps its amount (the
// repairs of the fault loop may have split its faces on the way), or was deleted with its pieces
// listed in its place. The switch is back and a body that was not healed in place names live
// bodies. The faults no repair cures (a face crossing
// itself, a folded surface, a vertex met twice, a face beyond the size box) stay: those bodies
// are answered false.
TEST_F(HealerPipelineCatalogue, AFaultyBodyIsAnsweredFalseAndLeftValidOrAsItWas) {
  const std::vector<HealFixture> staysFaulty = {
      HealFixture::kBowTieSheet, HealFixture::kFoldedBSplinePatch, HealFixture::kFigureEightSheet,
      HealFixture::kHugePlaneFace};
  for (const auto& entry : zilkmil::testing::HealCatalogue()) {
    if (entry.fixture == HealFixture::kTopModel || entry.fixture == HealFixture::kMotorModel ||
        entry.fixture == HealFixture::kBottomModel || entry.fixture == HealFixture::kInstancedTwice)
      continue;
    SCOPED_TRACE(entry.name);
    const int body = entry.build(false);
    ASSERT_NE(body, 0);
    const PpShape before = PpShapeOf(body);
    ZILKMILSessionSetContinuityCheckFlag(0);
    Ps_Healer healer(body);
    const bool clean = healer.RunHealing();
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    for (int i = 0; i < healer.ResultBodies.Count(); ++i)
      EXPECT_TRUE(Alive(healer.ResultBodies[i]));
    if (!Alive(healer.Body)) {
      // Only a repair that recorded the body's pieces in its place deletes it: a solid short of a
      // face goes into one sheet a face. Its faults were not cured in place.
      EXPECT_FALSE(clean);
      EXPECT_EQ(healer.ResultBodies.Count(), before.faces);
      continue;
    }
    const PpShape after = PpShapeOf(healer.Body);
    if (clean) {
      EXPECT_TRUE(after.codes.empty());
    }
    if (!after.codes.empty()) {
      EXPECT_FALSE(clean);
      EXPECT_LE(after.codes.size(), before.codes.size());
      if (before.amount >= 0.0 && after.amount >= 0.0) {
        EXPECT_NEAR(after.amount, before.amount, 1e-6 * (1.0 + before.amount));
      }
    }
    if (std::find(staysFaulty.begin(), staysFaulty.end(), entry.fixture) != staysFaulty.end()) {
      EXPECT_FALSE(clean);
    }
  }
}

// Geometry is simplified first when asked; the message says how many geometries were replaced,
// and nothing replaced gives no message.
TEST_F(HealerPipeline, SimplificationSaysHowManyGeometriesItReplaced) {
  const struct {
    const char* name;
    HealFixture fixture;  // built as the fault-free twin
    bool simplify;
    bool message;
  } cases[] = {
      {"flat B-spline patch", HealFixture::kCollapsedRowBSplinePatch, true, true},
      {"flat B-spline patch, not asked", HealFixture::kCollapsedRowBSplinePatch, false, false},
      {"cube of planes and lines", HealFixture::kVertexOffEdges, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PpSet(Ps_OptionDoc::SimplifyBodyBeforeHealing, c.simplify);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, true);
    ASSERT_NE(body, 0);
    const std::vector<int> geometry = PpGeometryOf(body);
    const double area = Amount(body);
    zilktest::TextEventRecorder text;
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    EXPECT_TRUE(healer.RunHealingSteps());
    EXPECT_EQ(script.Calls("ZILKMILBodySimplifyGeometry"), c.simplify ? 1 : 0);
    const std::vector<int> after = PpGeometryOf(body);
    ASSERT_EQ(after.size(), geometry.size());
    int replaced = 0;
    for (size_t i = 0; i < geometry.size(); ++i) replaced += after[i] != geometry[i] ? 1 : 0;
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
    EXPECT_EQ(FaultCount(body), 0);
    EXPECT_NEAR(Amount(body), area, 1e-9 * area);
  }
}

// A body turned inside out is turned back first when asked: it then checks clean at once and the
// whole-body repair never runs; otherwise that repair is what cures it, and it comes out a solid
// of the twin's volume either way. A body the right way out beside it stays as it is under the
// option too (assembly parts always have it on): not reversed, its volume and faces unchanged.
TEST_F(HealerPipeline, AnInsideOutBodyIsTurnedBackFirstWhenAsked) {
  for (const bool reverse : {true, false}) {
    SCOPED_TRACE(reverse);
    PpSet(Ps_OptionDoc::CheckAndFixReverseBody, reverse);
    const int body = zilkmil::testing::SolidInsideOut();
    const int twin = zilkmil::testing::SolidInsideOut(true);
    ASSERT_NE(body, 0);
    ASSERT_GT(FaultCount(body), 0);
    {
      zilktest::KernelScript script;
      Ps_Healer healer(body);
      EXPECT_TRUE(healer.RunHealingSteps());
      EXPECT_EQ(script.Calls("ZILKMILReverseBodyOrientation"), reverse ? 1 : 0);
      EXPECT_EQ(script.Calls("ZILKMILRepairBody") > 0, !reverse);
      EXPECT_EQ(FaultCount(healer.Body), 0);
      EXPECT_NEAR(Amount(healer.Body), Amount(twin), 1e-9 * Amount(twin));
    }

    const int upright = zilkmil::testing::SolidInsideOut(true);
    ASSERT_NE(upright, 0);
    ASSERT_EQ(FaultCount(upright), 0);
    const double volume = Amount(upright);
    ASSERT_GT(volume, 0.0);
    const std::vector<int> faces = zilktest::FacesOfBody(upright);
    zilktest::KernelScript script;
    Ps_Healer healer(upright);
    EXPECT_TRUE(healer.RunHealingSteps());
    EXPECT_EQ(script.Calls("ZILKMILReverseBodyOrientation"), 0);
    EXPECT_EQ(healer.Body, upright);
    EXPECT_EQ(FaultCount(upright), 0);
    EXPECT_NEAR(Amount(upright), volume, 1e-9 * volume);
    EXPECT_EQ(zilktest::FacesOfBody(upright), faces);
  }
}

// Redundant topology is deleted once, after the first check found faults, only while the model is
// to be cleaned; every face is checked on its own only when full tolerance work is asked for and
// the first check asked for no tolerance pass, and the face checks stop at the first face that
// asks for one.
TEST_F(HealerPipeline, TheWholeBodyStepsRunUnderTheirOptions) {
  Gk_Option* const cleanModel =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel);
  ASSERT_NE(cleanModel, nullptr);
  const PpFaults vertexOffSurface = {Fault(zilkmil::kFaultVertexNotOnSurface, 0)};
  const struct {
    const char* name;
    bool clean;
    bool fullTolerance;
    PpFaults firstCheck;
    std::vector<PpFaults> faceChecks;
    int deletions;
    int faceCheckCalls;
  } cases[] = {
      {"clean-up on", true, false, PpList(zilkmil::kFaultFacesInconsistent, 0), {}, 1, 0},
      {"clean-up off", false, false, PpList(zilkmil::kFaultFacesInconsistent, 0), {}, 0, 0},
      {"full tolerance work, faces clean",
       true,
       true,
       PpList(zilkmil::kFaultFacesInconsistent, 0),
       {},
       1,
       6},
      {"full tolerance work, the second face off its vertex",
       true,
       true,
       PpList(zilkmil::kFaultFacesInconsistent, 0),
       {PpFaults{}, vertexOffSurface},
       1,
       2},
      {"full tolerance work, the first check asks for the tolerance pass",
       true,
       true,
       vertexOffSurface,
       {},
       1,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(cleanModel->SetValue(c.clean).IsFailure());
    PpSet(Ps_OptionDoc::DoFullTolModAlways, c.fullTolerance);
    const int cube = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(cube, 0);
    const double volume = Amount(cube);
    zilktest::KernelScript script;
    script.Report("ZILKMILCheckBody", c.firstCheck);
    if (!c.faceChecks.empty()) script.ReportInTurn("ZILKMILFaceCheck", c.faceChecks);
    Ps_Healer healer(cube);
    EXPECT_TRUE(healer.RunHealingSteps());
    EXPECT_EQ(script.Calls("ZILKMILDeleteRedundantTplgy"), c.deletions);
    EXPECT_EQ(script.Calls("ZILKMILFaceCheck"), c.faceCheckCalls);
    EXPECT_EQ(FaultCount(healer.Body), 0);
    EXPECT_NEAR(Amount(healer.Body), volume, 1e-9 * volume);
  }
}

// The first check's faults choose the whole-body passes: a tolerance fault (here a vertex off its
// curve) or a tangent break repairs every vertex and edge; a tangent break still there after that
// splits the body at its breaks. The square sheet checks clean again with its area after each.
TEST_F(HealerPipeline, TheFirstFaultsChooseTheTolerancePassAndTheSplit) {
  const int sheet = zilkmil::testing::BowTieSheet(true);
  ASSERT_NE(sheet, 0);
  const int face = PpFacesOf(sheet)[0];
  const size_t edges = TagList(ZILKMILBodyGetEdges, sheet).size();
  const double area = Amount(sheet);
  const PpFaults notG1 = PpList(zilkmil::kFaultNotG1, face);
  const PpFaults none;
  const struct {
    const char* name;
    std::vector<PpFaults> checks;  // the first check, then the check after the tolerance pass
    size_t edgeRepairs;
    int splits;
  } cases[] = {
      {"faces inconsistent", {PpList(zilkmil::kFaultFacesInconsistent, face)}, 0, 0},
      {"a vertex off its curve", {PpList(zilkmil::kFaultVertexNotOnCurve, 0)}, edges, 0},
      {"a tangent break that stays", {notG1, notG1}, edges, 1},
      {"a tangent break the tolerances mended", {notG1, none}, edges, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zilktest::KernelScript script;
    script.ReportInTurn("ZILKMILCheckBody", c.checks);
    Ps_Healer healer(sheet);
    EXPECT_TRUE(healer.RunHealingSteps());
    EXPECT_EQ(static_cast<size_t>(script.Calls("ZILKMILEdgeRepair")), c.edgeRepairs);
    EXPECT_EQ(script.Calls("ZILKMILBodySplitAtG1Discontinuity"), c.splits);
    EXPECT_EQ(FaultCount(sheet), 0);
    EXPECT_NEAR(Amount(sheet), area, 1e-9 * area);
  }
}

// A tangent break on a sheet's B-spline face goes to the G1 remake when asked, and once the remake
// stands no tolerance pass is needed; a solid never gets the remake (the healer is told the flat
// patch is one), so its break asks for the tolerance pass as it does with the option off.
TEST_F(HealerPipeline, OnlyANonSolidGetsTheG1Remake) {
  const struct {
    const char* name;
    bool makeG1;
    int bodyType;
    bool tolerancePass;
  } cases[] = {
      {"sheet, remake asked for", true, zilkmil::kBodyTypeSheet, false},
      {"sheet, remake not asked for", false, zilkmil::kBodyTypeSheet, true},
      {"solid, remake asked for", true, zilkmil::kBodyTypeSolid, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PpSet(Ps_OptionDoc::HealByMakeG1Surf, c.makeG1);
    const int patch = zilkmil::testing::CollapsedRowBSplinePatch(true);
    ASSERT_NE(patch, 0);
    const int face = PpFacesOf(patch)[0];
    const size_t edges = TagList(ZILKMILBodyGetEdges, patch).size();
    const double area = Amount(patch);
    zilktest::KernelScript script;
    script.Report("ZILKMILCheckBody", PpList(zilkmil::kFaultNotG1, face));
    Ps_Healer healer(patch);
    healer.BodyType = c.bodyType;
    static_cast<void>(healer.RunHealingSteps());
    EXPECT_EQ(static_cast<size_t>(script.Calls("ZILKMILEdgeRepair")), c.tolerancePass ? edges : 0u);
    EXPECT_EQ(FaultCount(healer.Body), 0);
    EXPECT_NEAR(Amount(healer.Body), area, 1e-6 * area);
  }
}

// A wire with a tangent break: with "/XGeneric/SplitenOnWire" off its edge is split at the break
// by the whole-body passes; with it on (the default) the wire is left whole for the fault loop,
// whose dispatch of the tangent break splits the edge's body there. Either way two edges of the
// same length that check clean.
TEST_F(HealerPipeline, AWireIsSplitAtItsTangentBreakWhenAsked) {
  for (const bool splitenOnWire : {false, true}) {
    SCOPED_TRACE(splitenOnWire);
    PpSet(Ps_OptionDoc::SplitenOnWire, splitenOnWire);
    const int wire = zilkmil::testing::KinkedBSplineWire();
    ASSERT_NE(wire, 0);
    ASSERT_EQ(TagList(ZILKMILBodyGetEdges, wire).size(), 1u);
    ASSERT_GT(FaultCount(wire), 0);
    const double length = Amount(wire);
    Ps_Healer healer(wire);
    EXPECT_TRUE(healer.RunHealingSteps());
    EXPECT_EQ(TagList(ZILKMILBodyGetEdges, healer.Body).size(), 2u);
    EXPECT_EQ(FaultCount(healer.Body), 0);
    EXPECT_NEAR(Amount(healer.Body), length, 1e-9 * length);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
  }
}

// A surface folded onto itself stalls the loop; the lofting stage replaces it only when asked.
// Without the dispatch the faults the loft leaves on the face's edges are not repaired: false
// either way.
TEST_F(HealerPipeline, ASelfCrossingSurfaceIsLoftedOnlyWhenAsked) {
  for (const bool lofting : {false, true}) {
    SCOPED_TRACE(lofting);
    PpSet(Ps_OptionDoc::HealByLoftingSurf, lofting);
    const int patch = zilkmil::testing::FoldedBSplinePatch();
    ASSERT_NE(patch, 0);
    zilktest::KernelScript script;
    Ps_Healer healer(patch);
    EXPECT_FALSE(healer.RunHealingSteps());
    EXPECT_EQ(script.Calls("ZILKMILCreateLoftedBSplSrfFromBSplCrv") > 0, lofting);
    EXPECT_TRUE(Alive(healer.Body));
  }
}

// A failing first check ends the run with false at once: no repair, and the continuity switch
// as it was, whichever way it was.
TEST_F(HealerPipeline, AFailingFirstCheckAnswersFalseWithTheSwitchBack) {
  for (const ZILKMILLogical continuity : {0, 1}) {
    SCOPED_TRACE(continuity);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    ZILKMILSessionSetContinuityCheckFlag(continuity);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILCheckBody", zilkmil::kResultFailure);
    Ps_Healer healer(body);
    EXPECT_FALSE(healer.RunHealingSteps());
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 1);
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 0);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity);
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
  }
}

// An abort asked for while the run goes on (here as the simplification is announced) is passed
// on to the caller, with the continuity switch back, the model unlocked and the body as the
// simplification left it.
TEST_F(HealerPipeline, AnAbortIsPassedOnWithTheSwitchBack) {
  PpSet(Ps_OptionDoc::SimplifyBodyBeforeHealing, true);
  for (const ZILKMILLogical continuity : {0, 1}) {
    SCOPED_TRACE(continuity);
    const int body = zilkmil::testing::CollapsedRowBSplinePatch(true);
    ASSERT_NE(body, 0);
    ZILKMILSessionSetContinuityCheckFlag(continuity);
    const ZILKEventSubscription abort(ZILKEventBus::GetEventBus(), [](const ZILKEvent& event) {
      if (dynamic_cast<const ZILKMessageEvent*>(&event) != nullptr) Gk_ErrMgr::requestAbort();
    });
    zilktest::KernelScript script;
    Ps_Healer healer(body);
    bool passedOn = false;
    try {
      static_cast<void>(healer.RunHealingSteps());
    } catch (const Gk_ErrMgr::AbortValue&) {
      passedOn = true;
    }
    EXPECT_TRUE(passedOn);
    // Taken at the next kernel call, after the switch was turned on and before the first check.
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 0);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
    EXPECT_EQ(FaultCount(body), 0);
  }
}

// The fault loop's ends with a dispatch that repairs nothing, on a clean one-face sheet whose
// checks are scripted (a sheet skips the whole-body repair, so every body check is the run's
// own). The first list goes to the first check, the rest to the loop's checks in turn; a list of
// one fault 25 asks for no whole-body pass.
TEST_F(HealerPipeline, TheLoopEndsByThePassLimitOrTheStall) {
  const int sheet = zilkmil::testing::BowTieSheet(true);
  ASSERT_NE(sheet, 0);
  const int face = PpFacesOf(sheet)[0];
  const int surface = zilkmil::testing::SurfaceOf(face);
  constexpr int k25 = zilkmil::kFaultFacesInconsistent;
  constexpr int k26 = zilkmil::kFaultGeomSelfIntersects;
  const PpFaults none;
  const struct {
    const char* name;
    std::vector<PpFaults> checks;  // the first check, then the loop's in turn
    int checksRun;
  } cases[] = {
      // Four standard checks with new faults each pass, then a fifth pass of the all-switch
      // check, after which the limit holds.
      {"new faults every pass",
       {PpList(k25, 1), PpList(k25, 2), PpList(k25, 3), PpList(k25, 4), PpList(k25, 5),
        PpList(k25, 6), PpList(k25, 7), PpList(k25, 8)},
       6},
      // A clean standard check brings the all-switch check into the first pass: four passes.
      {"all-switch check in the first pass",
       {PpList(k25, 1), none, PpList(k25, 2), PpList(k25, 3), PpList(k25, 4), PpList(k25, 5),
        PpList(k25, 6), PpList(k25, 7)},
       6},
      // The same faults twice before any all-switch check: one uncounted all-switch pass, whose
      // same faults end the loop.
      {"the same faults twice",
       {PpList(k25, 1), PpList(k25, 2), PpList(k25, 2), PpList(k25, 2), PpList(k25, 2),
        PpList(k25, 2)},
       4},
      // ...unless the first is geometry that intersects itself: the loop goes on to its limit,
      // each pass running the all-switch check.
      {"the same self-intersection on what is no surface twice",
       {PpList(k25, 1), PpList(k26, face), PpList(k26, face), PpList(k26, face), PpList(k26, face),
        PpList(k26, face), PpList(k26, face), PpList(k26, face)},
       6},
      {"the same self-intersection on the one surface twice",
       {PpList(k25, 1), PpList(k26, surface), PpList(k26, surface), PpList(k26, surface),
        PpList(k26, surface), PpList(k26, surface), PpList(k26, surface), PpList(k26, surface)},
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const ZILKMILLogical continuity : {0, 1}) {
      ZILKMILSessionSetContinuityCheckFlag(continuity);
      zilktest::KernelScript script;
      script.ReportInTurn("ZILKMILCheckBody", c.checks);
      Ps_Healer healer(sheet);
      ASSERT_EQ(healer.BodyType, zilkmil::kBodyTypeSheet);
      EXPECT_FALSE(healer.RunHealingSteps());
      EXPECT_EQ(script.Calls("ZILKMILCheckBody"), c.checksRun);
      EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 0);
      EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity);
      EXPECT_EQ(healer.ResultBodies.Count(), 0);
    }
  }
  EXPECT_EQ(FaultCount(sheet), 0);
}

// The loop itself, with a dispatch of the test's own: which lists reach the dispatch, pass by
// pass, and where the loop ends. A dispatch that lowers the pass counter each pass (as the repair
// of a lone fault may) with faults that change every pass would never end but for the cap.
TEST_F(HealerPipeline, TheLoopEndsAtTheCapWhateverTheDispatchDoes) {
  const int sheet = zilkmil::testing::BowTieSheet(true);
  ASSERT_NE(sheet, 0);
  constexpr int k25 = zilkmil::kFaultFacesInconsistent;
  std::vector<PpFaults> alternating;
  for (int i = 0; i < 40; ++i) alternating.push_back(PpList(k25, 1 + i % 2));
  std::vector<PpFaults> repeated(40, PpList(k25, 1));
  std::vector<PpFaults> fresh;
  for (int i = 0; i < 40; ++i) fresh.push_back(PpList(k25, 1 + i));

  const struct {
    const char* name;
    const std::vector<PpFaults>* checks;
    bool lowerPass;
    int passes;
    std::vector<int> dispatched;
  } cases[] = {
      {"alternating faults, counter lowered",
       &alternating,
       true,
       Ps_Healer::kMaxHealingPasses,
       {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
      {"alternating faults, counter kept", &alternating, false, 5, {1, 2, 1, 2, 1}},
      {"repeated faults, counter lowered", &repeated, true, 3, {1}},
      {"new faults, counter kept", &fresh, false, 5, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zilktest::KernelScript script;
    script.ReportInTurn("ZILKMILCheckBody", *c.checks);
    Ps_Healer healer(sheet);
    Ps_Healer::HealingLoop loop;
    PpRecordingDispatch dispatch;
    dispatch.lowerPass = c.lowerPass;
    EXPECT_EQ(healer.RunFaultLoop(loop, dispatch), zilkmil::kResultOk);
    EXPECT_EQ(loop.passesRun, c.passes);
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), c.passes);
    EXPECT_EQ(dispatch.dispatched, c.dispatched);
    EXPECT_EQ(loop.faultCount, 1);
  }
}

// A check that could not finish (71): the faces whose own check cannot finish either get 1e-6 on
// every edge, the others keep theirs, and the check runs again. When the faces cannot be read the
// 71 stands and ends the loop, the replacement body then standing alone in the results.
TEST_F(HealerPipeline, ACheckThatCannotFinishTightensTheFacesThatCannotBeChecked) {
  const int cube = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(cube, 0);
  const std::vector<int> faces = PpFacesOf(cube);
  ASSERT_EQ(faces.size(), 6u);
  const std::vector<int> firstEdges = TagList(ZILKMILFaceGetEdges, faces[0]);
  const std::vector<int> allEdges = TagList(ZILKMILBodyGetEdges, cube);
  std::vector<double> before;
  for (const int edge : allEdges) before.push_back(zilkmil::testing::EdgeTolerance(edge));

  {
    zilktest::KernelScript script;
    script.Answer("ZILKMILCheckBody", zilkmil::kResultCheckIncomplete)
        .Answer("ZILKMILFaceCheck", zilkmil::kResultCheckIncomplete);
    Ps_Healer healer(cube);
    Ps_Healer::HealingLoop loop;
    PpRecordingDispatch dispatch;
    EXPECT_EQ(healer.RunFaultLoop(loop, dispatch), zilkmil::kResultOk);
    EXPECT_EQ(script.Calls("ZILKMILFaceCheck"), 6);
    // The answer 71, the check again, then the all-switch check and its fallback: all clean.
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 4);
    EXPECT_EQ(loop.faultCount, 0);
    for (size_t i = 0; i < allEdges.size(); ++i) {
      const bool onFirst =
          std::find(firstEdges.begin(), firstEdges.end(), allEdges[i]) != firstEdges.end();
      EXPECT_EQ(zilkmil::testing::EdgeTolerance(allEdges[i]), onFirst ? 1e-6 : before[i])
          << allEdges[i];
    }
    EXPECT_EQ(FaultCount(cube), 0);
  }
  {
    const int replacement = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(replacement, 0);
    zilktest::KernelScript script;
    script.Answer("ZILKMILCheckBody", zilkmil::kResultCheckIncomplete)
        .Answer("ZILKMILBodyGetFaces", zilkmil::kResultFailure);
    Ps_Healer healer(cube);
    healer.ReplacementBody = replacement;
    Ps_Healer::HealingLoop loop;
    PpRecordingDispatch dispatch;
    EXPECT_EQ(healer.RunFaultLoop(loop, dispatch), zilkmil::kResultCheckIncomplete);
    EXPECT_EQ(script.Calls("ZILKMILFaceCheck"), 0);
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 1);
    EXPECT_TRUE(dispatch.dispatched.empty());
    ASSERT_EQ(healer.ResultBodies.Count(), 1);
    EXPECT_EQ(healer.ResultBodies[0], replacement);
  }
}

// A check of the loop that fails ends it with the check's result; when the all-switch check and
// its fallback both fail the body is not taken for clean.
TEST_F(HealerPipeline, AFailingCheckInTheLoopIsNoCleanBody) {
  const int sheet = zilkmil::testing::BowTieSheet(true);
  ASSERT_NE(sheet, 0);
  const struct {
    const char* name;
    bool forced;  // the pass runs the all-switch check only
    int checks;
  } cases[] = {
      {"the standard check fails", false, 1},
      {"the all-switch check and its fallback fail", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zilktest::KernelScript script;
    script.Answer("ZILKMILCheckBody", zilkmil::kResultFailure, 2);
    Ps_Healer healer(sheet);
    Ps_Healer::HealingLoop loop;
    loop.forceFullCheck = c.forced;
    PpRecordingDispatch dispatch;
    EXPECT_EQ(healer.RunFaultLoop(loop, dispatch), zilkmil::kResultFailure);
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), c.checks);
    EXPECT_TRUE(dispatch.dispatched.empty());
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
  }
}

// Once lofting was tried the all-switch check no longer runs; a pass that was to run it runs the
// standard check instead, so that the faults it still has are seen. The run: a one-face sheet
// whose surface intersects itself stalls, the lofts fail, the loop starts again and meets a
// tangent break on its first counted pass, which asks for the all-switch check.
TEST_F(HealerPipeline, APassAfterTheLoftsStillChecksTheBody) {
  PpSet(Ps_OptionDoc::HealByLoftingSurf, true);
  PpSet(Ps_OptionDoc::HealByMakeG1Surf, true);
  const int sheet = zilkmil::testing::BowTieSheet(true);
  ASSERT_NE(sheet, 0);
  const int face = PpFacesOf(sheet)[0];
  const int surface = zilkmil::testing::SurfaceOf(face);
  const PpFaults selfIntersecting = PpList(zilkmil::kFaultGeomSelfIntersects, surface);
  const PpFaults notG1 = PpList(zilkmil::kFaultNotG1, face);
  zilktest::KernelScript script;
  script.ReportInTurn("ZILKMILCheckBody",
                      {PpList(zilkmil::kFaultFacesInconsistent, 1), selfIntersecting,
                       selfIntersecting, selfIntersecting, notG1, notG1, notG1, notG1});
  // No loft is made: the stall handling's lofts fail whatever the surface.
  script.Answer("ZILKMILCreateLoftedBSplSrfFromBSplCrv", zilkmil::kResultFailure, 100);
  Ps_Healer healer(sheet);
  EXPECT_FALSE(healer.RunHealingSteps());
  // The first check; the self-intersection twice, and once more in the uncounted all-switch
  // pass, which tries the lofts and starts the loop again; the tangent break, which asks for the
  // all-switch check; the standard check in its place, and once more, the same: the end.
  EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 7);
}

// The end of a run that took faces out: the faces kept make one sheet with their names and
// colours, the body stays as it was for the caller; every face taken out makes nothing and says
// so; faces that cannot be read make nothing and say nothing.
TEST_F(HealerPipeline, TheKeptFacesMakeTheSheet) {
  const struct {
    const char* name;
    int takenOut;  // how many of the cube's faces, from the first
    bool unreadable;
    int sheetFaces;  // 0: no sheet
    bool noFacesLeft;
  } cases[] = {
      {"one face taken out", 1, false, 5, false},
      {"five faces taken out", 5, false, 1, false},
      {"every face taken out", 6, false, 0, true},
      {"faces unreadable", 1, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int cube = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(cube, 0);
    const std::vector<int> faces = PpFacesOf(cube);
    ZILKDynamicArray<int> takenOut;
    for (int i = 0; i < c.takenOut; ++i) takenOut.Add(faces[static_cast<size_t>(i)]);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (c.unreadable) script.Answer("ZILKMILBodyGetFaces", zilkmil::kResultFailure);
    Ps_Healer healer(cube);
    healer.MakeSheetOfKeptFaces(takenOut);
    EXPECT_EQ(healer.NoFacesLeft, c.noFacesLeft);
    EXPECT_EQ(PpFacesOf(cube), faces);
    if (c.sheetFaces == 0) {
      EXPECT_EQ(healer.ResultBodies.Count(), 0);
      EXPECT_EQ(script.Calls("ZILKMILFaceMakeSheetBody"), 0);
      EXPECT_TRUE(before.ExactlyAsItWas());
      continue;
    }
    ASSERT_EQ(healer.ResultBodies.Count(), 1);
    const int sheet = healer.ResultBodies[0];
    const std::vector<int> sheetFaces = PpFacesOf(sheet);
    ASSERT_EQ(static_cast<int>(sheetFaces.size()), c.sheetFaces);
    EXPECT_NEAR(Amount(sheet), c.sheetFaces * Amount(faces[5]), 1e-9);
    EXPECT_EQ(FaultCount(sheet), 0);
    std::vector<std::string> keptNames, sheetNames;
    for (size_t i = static_cast<size_t>(c.takenOut); i < faces.size(); ++i)
      keptNames.push_back(zilkmil::testing::NameOf(faces[i]));
    for (const int face : sheetFaces) sheetNames.push_back(zilkmil::testing::NameOf(face));
    std::sort(keptNames.begin(), keptNames.end());
    std::sort(sheetNames.begin(), sheetNames.end());
    EXPECT_EQ(sheetNames, keptNames);
  }
}

// A solid's sheet is sewn when asked for, with sliver removal off while it is and back after; a
// refused sheet gives one sheet a face.
TEST_F(HealerPipeline, TheSheetOfASolidIsSewnWhenAskedAndARefusedOneSplitsByFace) {
  PpSet(Ps_OptionDoc::StitchSheetBodies, true);
  for (const bool removal : {true, false}) {
    SCOPED_TRACE(removal);
    PpSet(Ps_OptionDoc::RemoveSliverSheets, removal);
    const int cube = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(cube, 0);
    const std::vector<int> faces = PpFacesOf(cube);
    ZILKDynamicArray<int> takenOut;
    takenOut.Add(faces[0]);
    bool whileSewing = true;
    int sewings = 0;
    const ZILKEventSubscription probe(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
      if (start == nullptr || start->GetEventName().ToUTF8() != "StitchStart") return;
      ++sewings;
      whileSewing = PpOption(Ps_OptionDoc::RemoveSliverSheets);
    });
    Ps_Healer healer(cube);
    healer.MakeSheetOfKeptFaces(takenOut);
    EXPECT_EQ(sewings, 1);
    EXPECT_FALSE(whileSewing);
    EXPECT_EQ(PpOption(Ps_OptionDoc::RemoveSliverSheets), removal);
    ASSERT_EQ(healer.ResultBodies.Count(), 1);
    EXPECT_TRUE(Alive(healer.ResultBodies[0]));
    EXPECT_EQ(PpFacesOf(healer.ResultBodies[0]).size(), 5u);
  }
  {
    const int cube = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(cube, 0);
    const std::vector<int> faces = PpFacesOf(cube);
    ZILKDynamicArray<int> takenOut;
    takenOut.Add(faces[2]);
    zilktest::KernelScript script;
    script.Answer("ZILKMILFaceMakeSheetBody", zilkmil::kResultFailure);
    Ps_Healer healer(cube);
    healer.MakeSheetOfKeptFaces(takenOut);
    EXPECT_EQ(script.Calls("ZILKMILFaceMakeSheetBody"), 6);
    ASSERT_EQ(healer.ResultBodies.Count(), 5);
    for (int i = 0; i < 5; ++i) {
      const std::vector<int> single = PpFacesOf(healer.ResultBodies[i]);
      ASSERT_EQ(single.size(), 1u);
      EXPECT_EQ(zilkmil::testing::NameOf(single[0]),
                zilkmil::testing::NameOf(faces[static_cast<size_t>(i < 2 ? i : i + 1)]));
    }
  }
}

}  // namespace
