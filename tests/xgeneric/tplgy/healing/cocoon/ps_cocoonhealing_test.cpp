// The cocoon's healing: every body of a cocoon through the stage-2 healer and the list written
// back with what became of each (itself, its replacements, its pieces), on the healing catalogue,
// on real sample models, and on the ways a run can end early.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_option.h"
#include "tplgy/testshapes.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"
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
using zilkmil::testing::HealFixture;

void ChSet(Gk_Option* option, bool value) {
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->SetValue(value).IsFailure());
}

std::vector<int> ChTags(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  std::vector<int> tags;
  for (Ps_BodyTag* body : bodies) tags.push_back(Ps_TagValue(body));
  return tags;
}

Ps_CocoonTagHandle ChCocoon(const std::vector<int>& bodies) {
  Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
  for (const int body : bodies) cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
  return cocoon;
}

std::vector<int> ChListed(const Ps_CocoonTagHandle& cocoon) {
  return ChTags(cocoon->FetchBodies());
}

// The fault codes the body check reports with its default options, sorted.
std::vector<int> ChCodes(int body) {
  std::vector<int> codes;
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    codes.push_back(fault.code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

std::vector<int> ChSorted(std::vector<int> tags) {
  std::sort(tags.begin(), tags.end());
  return tags;
}

// The bodies of the partition (assemblies and their instances aside), sorted.
std::vector<int> ChPartitionBodies(int partition) {
  return ChSorted(TagList(ZILKMILPartitionAskBodies, partition));
}

using ChLabel = std::pair<std::string, std::vector<double>>;

// The name and colour of each face of the body.
std::set<ChLabel> ChFaceLabels(int body) {
  std::set<ChLabel> labels;
  for (const int face : TagList(ZILKMILBodyGetFaces, body))
    labels.insert({zilkmil::testing::NameOf(face), zilkmil::testing::ColourOf(face)});
  return labels;
}

using ChRepairRecorder = zilktest::RepairEventRecorder;

// 1, 2, ..., n.
std::vector<int> ChOneTo(int n) {
  std::vector<int> indices;
  for (int i = 1; i <= n; ++i) indices.push_back(i);
  return indices;
}

int ChCount(const zilktest::TaskEventRecorder& events, const std::string& name) {
  const std::vector<std::string> names = events.Names();
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// What a written-back list must be: no entry twice, every entry a living body, and the bodies of
// the partition exactly those listed (plus the bodies the test keeps aside).
void ChExpectListIsThePartition(const std::vector<int>& listed, int partition,
                                const std::vector<int>& aside = {}) {
  std::set<int> unique(listed.begin(), listed.end());
  EXPECT_EQ(unique.size(), listed.size()) << "a body is listed twice";
  for (const int body : listed) {
    EXPECT_TRUE(Alive(body)) << body;
    if (Alive(body)) {
      EXPECT_EQ(zilkmil::testing::ClassOf(body), zilkmil::kClassBody) << body;
    }
  }
  std::vector<int> expected = listed;
  expected.insert(expected.end(), aside.begin(), aside.end());
  EXPECT_EQ(ChPartitionBodies(partition), ChSorted(expected));
}

// The records of the partition's dump that belong to one body: the body and its topology.
std::string ChBodyDump(int partition, int body) {
  const std::string dump = zilkmil::test::DumpPartition(partition);
  const std::string own = " body=" + std::to_string(body) + " ";
  const std::string head = std::to_string(body) + " ";
  std::string lines;
  size_t start = 0;
  while (start < dump.size()) {
    const size_t end = dump.find('\n', start);
    const std::string line = dump.substr(start, end == std::string::npos ? end : end - start);
    if (line.find(own) != std::string::npos || line.compare(0, head.size(), head) == 0)
      lines += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

using CocoonHealing = ConnectorSession;

// Healing switched off leaves the cocoon and the partition as they were and tells nobody; an
// empty cocoon with healing on fires nothing either.
TEST_F(CocoonHealing, NothingHappensWhenHealingIsOffOrThereIsNothingToHeal) {
  const struct {
    const char* name;
    bool doHealing;
    bool absolutelyNoHealing;
    bool empty;
  } cases[] = {
      {"healing off", false, false, false},
      {"absolutely no healing", true, true, false},
      {"both", false, true, false},
      {"empty cocoon", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChSet(Ps_OptionDoc::DoHealing, c.doHealing);
    ChSet(Ps_OptionDoc::AbsolutelyNoHealing, c.absolutelyNoHealing);
    std::vector<int> bodies;
    if (!c.empty) {
      bodies = {zilkmil::testing::VertexOffEdges(), zilkmil::testing::CrossingSheetFaces()};
      for (const int body : bodies) ASSERT_NE(body, 0);
    }
    const Ps_CocoonTagHandle cocoon = ChCocoon(bodies);
    const zilktest::PartitionState state(partition_);
    const zilktest::TaskEventRecorder tasks;
    const ChRepairRecorder repairs;
    const zilktest::PhaseRecorder phase(Ps_OptionDoc::HealPhase);
    cocoon->HealBodies();
    EXPECT_EQ(ChListed(cocoon), bodies);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(tasks.Events().empty());
    EXPECT_TRUE(repairs.Indices().empty());
    EXPECT_TRUE(phase.Steps().empty());
  }
}

// What each fixture of the catalogue leaves in the cocoon after healing: the sorted fault codes
// of all the bodies it became (empty: every one checks clean), without and with deep healing. A
// listed fixture is one the healers cannot yet repair.
struct ChCatalogueCase {
  HealFixture fixture;
  std::vector<int> remain;
  std::vector<int> remainDeep;
};

// The whole catalogue (sample models aside) as one cocoon, with the default options and with
// "DeepHealing". Every body listed lives and the partition holds nothing else (every body
// dropped, replaced or split is gone); no loose geometry is left; the list holds each body's
// outcome in the cocoon's order, and the faces of each outcome carry names and colours that
// the faces of its fixture had; one repair event per body, numbered from 1; one healing task per
// body, and with deep healing one face-face task per body that is not a wire.
TEST_F(CocoonHealing, EveryCatalogueFixtureComesBackCleanOrWithItsListedFaults) {
  const int kLoops = zilkmil::kFaultBadLoops;
  const int kFaces = zilkmil::kFaultFacesInconsistent;
  const std::vector<ChCatalogueCase> cases = {
      {HealFixture::kVertexOffEdges, {}, {}},
      {HealFixture::kEdgeCurveOffFaces, {}, {}},
      {HealFixture::kEdgeToleranceBelowGap, {}, {}},
      {HealFixture::kDuplicatedVertex, {}, {}},
      {HealFixture::kEdgeWithoutCurve,
       {zilkmil::kFaultEdgeNotOnSurface, kLoops, kLoops, zilkmil::kFaultFaceSelfIntersects,
        zilkmil::kFaultEdgeNeedsCurve},
       {zilkmil::kFaultEdgeNotOnSurface, kLoops, kLoops, zilkmil::kFaultFaceSelfIntersects,
        zilkmil::kFaultEdgeNeedsCurve}},
      {HealFixture::kCoedgeWithoutPCurve, {}, {}},
      {HealFixture::kSolidInsideOut, {zilkmil::kFaultBodyInsideOut}, {}},
      {HealFixture::kCubeFaceReversed, {kLoops}, {kLoops}},
      {HealFixture::kBowTieSheet,
       {kLoops, zilkmil::kFaultFaceSelfIntersects},
       {kLoops, zilkmil::kFaultFaceSelfIntersects}},
      {HealFixture::kHourglassSheet,
       {zilkmil::kFaultBadRegionShells},
       {zilkmil::kFaultBadRegionShells}},
      {HealFixture::kSpikeSheet, {}, {}},
      {HealFixture::kFigureEightSheet,
       {zilkmil::kFaultLoopVertexTwice, kLoops, kLoops},
       {zilkmil::kFaultLoopVertexTwice, kLoops, kLoops}},
      {HealFixture::kSliverFaceCube,
       {zilkmil::kFaultFaceSelfIntersects},
       {zilkmil::kFaultFaceSelfIntersects}},
      {HealFixture::kCrossingSheetFaces, {kFaces, kFaces}, {}},
      {HealFixture::kOverlappingLumps, std::vector<int>(12, kFaces), {}},
      {HealFixture::kCubeMissingFace,
       {zilkmil::kFaultBadRegion, zilkmil::kFaultBadRegion},
       {zilkmil::kFaultBadRegion, zilkmil::kFaultBadRegion}},
      {HealFixture::kFoldedBSplinePatch, {zilkmil::kFaultGeomSelfIntersects}, {}},
      {HealFixture::kCollapsedRowBSplinePatch,
       {zilkmil::kFaultGeomDegenerate, zilkmil::kFaultNotG1, zilkmil::kFaultNotG1},
       {zilkmil::kFaultGeomDegenerate, zilkmil::kFaultNotG1, zilkmil::kFaultNotG1}},
      {HealFixture::kHugePlaneFace,
       {zilkmil::kFaultSPCurveInvalid},
       {zilkmil::kFaultSPCurveInvalid}},
      {HealFixture::kKinkedBSplineWire, {zilkmil::kFaultNotG1}, {zilkmil::kFaultNotG1}},
      {HealFixture::kInstancedTwice, {}, {}},
      {HealFixture::kNotchedTouchSheet, {}, {}},
  };
  ASSERT_EQ(cases.size() + 3, zilkmil::testing::HealCatalogue().size())
      << "a fixture of the catalogue has no case here";

  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "deep healing" : "default options");
    ChSet(Ps_OptionDoc::DeepHealing, deep);
    std::vector<int> bodies;
    std::map<std::string, std::set<ChLabel>> labels;  // by fixture name: its faces' labels
    for (const ChCatalogueCase& c : cases) {
      const auto& entry = zilkmil::testing::HealEntry(c.fixture);
      const int body = entry.build(false);
      ASSERT_NE(body, 0) << entry.name;
      ASSERT_EQ(zilkmil::testing::NameOf(body), entry.name);
      bodies.push_back(body);
      labels[entry.name] = ChFaceLabels(body);
    }
    const std::vector<int> aside = ChSorted([&] {
      std::vector<int> before = ChPartitionBodies(partition_);
      std::vector<int> others;
      for (const int b : before)
        if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) others.push_back(b);
      return others;
    }());
    const std::vector<int> geometryBefore = TagList(ZILKMILPartitionAskGeoms, partition_);

    // The bodies of the partition when each body's repair event comes: a body's outcome is the
    // body itself or bodies that appeared while it was healed.
    std::vector<std::set<int>> seen = {std::set<int>(bodies.begin(), bodies.end())};
    seen.front().insert(aside.begin(), aside.end());
    const ZILKEventSubscription snapshots(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& e) {
      if (dynamic_cast<const ZILKStartTranslateRepairEvent*>(&e) == nullptr) return;
      const std::vector<int> now = ChPartitionBodies(partition_);
      seen.emplace_back(now.begin(), now.end());
    });
    int wires = 0;
    for (const int body : bodies) {
      int type = 0;
      ASSERT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
      wires += type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral ? 1 : 0;
    }

    const Ps_CocoonTagHandle cocoon = ChCocoon(bodies);
    const zilktest::TaskEventRecorder tasks;
    const ChRepairRecorder repairs;
    cocoon->HealBodies();

    const std::vector<int> listed = ChListed(cocoon);
    ChExpectListIsThePartition(listed, partition_, aside);
    EXPECT_EQ(TagList(ZILKMILPartitionAskGeoms, partition_), geometryBefore);
    const int n = static_cast<int>(bodies.size());
    EXPECT_EQ(repairs.Indices(), ChOneTo(n));
    EXPECT_EQ(repairs.Labels(), std::vector<std::string>(n, "ToGenericRepair/BRep"));
    EXPECT_TRUE(tasks.Balanced());
    EXPECT_EQ(ChCount(tasks, "NewHealBodyStart"), n);
    EXPECT_EQ(ChCount(tasks, "NewHealBodyEnd"), n);
    // Wire bodies go to the curve repair, not to the face-face split.
    EXPECT_EQ(ChCount(tasks, "FaFaInconsistencyStart"), deep ? n - wires : 0);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
    ASSERT_EQ(seen.size(), bodies.size() + 1);

    // The list is each body's outcome in the cocoon's order.
    size_t next = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string name = zilkmil::testing::HealEntry(cases[i].fixture).name;
      SCOPED_TRACE(name);
      std::vector<int> faults;
      int outcome = 0;
      for (; next < listed.size(); ++next, ++outcome) {
        const int body = listed[next];
        const bool made = seen[i + 1].count(body) == 1 && seen[i].count(body) == 0;
        if (body != bodies[i] && !made) break;
        for (const int code : ChCodes(body)) faults.push_back(code);
        for (const ChLabel& label : ChFaceLabels(body))
          EXPECT_TRUE(labels[name].count(label) == 1)
              << "a face of body " << body << " is labelled '" << label.first << "'";
      }
      EXPECT_GT(outcome, 0) << "no body left in the cocoon";
      EXPECT_EQ(ChSorted(faults), deep ? cases[i].remainDeep : cases[i].remain);
    }
    EXPECT_EQ(next, listed.size()) << "bodies listed out of the cocoon's order";
  }
}

// With "DeepHealing" the solid of two clashing lumps comes back as its pieces, none of which has
// faces clashing with another's, their faces keeping their names and colours.
// Each body's outcome is reported, in list order, as a line of HealReports and one message: a
// cube cured in place is healed, a clean cube stays healed, a cube missing a face, which the
// second stage cannot close, is left exactly as it was (its run taken back). The bodies of the
// lines make the list written back.
TEST_F(CocoonHealing, EachBodyIsReportedWithWhatBecameOfIt) {
  ChSet(Ps_OptionDoc::DoHealing, true);
  const int cured = zilkmil::testing::VertexOffEdges();
  const int clean = zilkmil::testing::VertexOffEdges(true);
  const int open = zilkmil::testing::CubeMissingFace();
  for (const int body : {cured, clean, open}) ASSERT_NE(body, 0);
  const std::vector<int> openFaces = TagList(ZILKMILBodyGetFaces, open);
  const std::vector<int> openCodes = ChCodes(open);
  const Ps_CocoonTagHandle cocoon = ChCocoon({cured, clean, open});
  const zilktest::TextEventRecorder messages;
  cocoon->HealBodies();

  const std::vector<Ps_CocoonHealReport>& reports = cocoon->HealReports();
  ASSERT_EQ(reports.size(), 3u);
  const struct {
    int body;
    Ps_CocoonHealResult result;
  } want[] = {{cured, Ps_CocoonHealResult::kHealed},
              {clean, Ps_CocoonHealResult::kHealed},
              {open, Ps_CocoonHealResult::kUnchanged}};
  std::vector<int> reported;
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reports[i].index, static_cast<int>(i));
    EXPECT_EQ(reports[i].body, want[i].body);
    EXPECT_EQ(reports[i].result, want[i].result);
    EXPECT_EQ(reports[i].bodies, std::vector<int>{want[i].body});
    reported.insert(reported.end(), reports[i].bodies.begin(), reports[i].bodies.end());
  }
  EXPECT_GT(reports[0].faultsBefore, 0);
  EXPECT_EQ(reports[0].faultsAfter, 0);
  EXPECT_EQ(reports[2].faultsAfter, reports[2].faultsBefore);
  EXPECT_EQ(ChListed(cocoon), reported);
  EXPECT_EQ(ChCodes(cured), std::vector<int>{});
  EXPECT_EQ(ChCodes(open), openCodes);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, open), openFaces);

  int lines = 0;
  for (const std::string& message : messages.Messages())
    if (message.rfind("Healing of body ", 0) == 0) ++lines;
  EXPECT_EQ(lines, 3);
}

TEST_F(CocoonHealing, ClashingLumpsComeBackAsPiecesWithDeepHealing) {
  ChSet(Ps_OptionDoc::DeepHealing, true);
  const int body = zilkmil::testing::OverlappingLumps();
  ASSERT_NE(body, 0);
  const std::set<ChLabel> labels = ChFaceLabels(body);
  const Ps_CocoonTagHandle cocoon = ChCocoon({body});
  cocoon->HealBodies();
  const std::vector<int> listed = ChListed(cocoon);
  EXPECT_GE(listed.size(), 2u);
  ChExpectListIsThePartition(listed, partition_);
  for (const int piece : listed) {
    const std::vector<int> codes = ChCodes(piece);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), zilkmil::kFaultFacesInconsistent), 0) << piece;
    for (const ChLabel& label : ChFaceLabels(piece)) EXPECT_EQ(labels.count(label), 1u) << piece;
  }
}

// Nested solids are resolved after healing only with XGeneric_ResolveContainment: a cube with a
// smaller cube inside and a sheet come back as one solid of the difference's volume, then the
// sheet; without the option all three stay, in the cocoon's order.
TEST_F(CocoonHealing, ContainmentIsResolvedAfterHealingWhenAsked) {
  for (const bool resolve : {true, false}) {
    SCOPED_TRACE(resolve ? "resolved" : "kept");
    ChSet(Ps_OptionDoc::ResolveContainment, resolve);
    const int outer = testbody::MakeBox(10, {0, 0, 0});
    const int inner = testbody::MakeBox(4, {0, 0, 0});
    const int sheet = zilkmil::testing::BowTieSheet(true);
    ASSERT_NE(outer, 0);
    ASSERT_NE(inner, 0);
    ASSERT_NE(sheet, 0);
    const double sheetArea = Amount(sheet);
    const Ps_CocoonTagHandle cocoon = ChCocoon({inner, sheet, outer});
    cocoon->HealBodies();
    const std::vector<int> listed = ChListed(cocoon);
    if (resolve) {
      ASSERT_EQ(listed.size(), 2u);
      EXPECT_EQ(ChCodes(listed[0]), std::vector<int>{});
      EXPECT_NEAR(Amount(listed[0]), 1000.0 - 64.0, 1e-6 * 1000.0);
      EXPECT_EQ(listed[1], sheet);
    } else {
      EXPECT_EQ(listed, (std::vector<int>{inner, sheet, outer}));
    }
    EXPECT_NEAR(Amount(sheet), sheetArea, 1e-9 * sheetArea);
    ChExpectListIsThePartition(listed, partition_);
    // The next case starts from an empty partition.
    for (const int body : listed) EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

// A wire body is replaced by the wires the curve repair makes of it only with
// XGeneric_FixCurveGeomErrors; the body they replace is deleted. Without the option the wire
// stays itself.
TEST_F(CocoonHealing, WiresAreReplacedByTheirRepairedPiecesOnlyWithTheOption) {
  for (const bool fix : {true, false}) {
    SCOPED_TRACE(fix ? "curve repair on" : "curve repair off");
    ChSet(Ps_OptionDoc::FixCurveGeomErrors, fix);
    const int wire = zilkmil::testing::KinkedBSplineWire();
    ASSERT_NE(wire, 0);
    const std::string name = zilkmil::testing::NameOf(wire);
    const Ps_CocoonTagHandle cocoon = ChCocoon({wire});
    cocoon->HealBodies();
    const std::vector<int> listed = ChListed(cocoon);
    if (fix) {
      EXPECT_GE(listed.size(), 2u);
      EXPECT_FALSE(Alive(wire));
      for (const int piece : listed) {
        EXPECT_EQ(zilkmil::testing::NameOf(piece), name) << piece;
        EXPECT_EQ(ChCodes(piece), std::vector<int>{}) << piece;
      }
    } else {
      EXPECT_EQ(listed, std::vector<int>{wire});
    }
    ChExpectListIsThePartition(listed, partition_);
    for (const int body : listed) EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

// With "/XGeneric/HealBodyPostProcess|XUg" solids and sheets stay unhealed (no healing task,
// no end of the heal phase), while a wire is still healed; every body has its repair event.
TEST_F(CocoonHealing, PostProcessOptionLeavesSolidsAndSheetsUnhealed) {
  ChSet(Ps_OptionDoc::HealBodyPostProcessUg, true);
  const int solid = zilkmil::testing::VertexOffEdges();
  const int sheet = zilkmil::testing::CrossingSheetFaces();
  const int wire = zilkmil::testing::KinkedBSplineWire();
  ASSERT_NE(solid, 0);
  ASSERT_NE(sheet, 0);
  ASSERT_NE(wire, 0);
  const std::vector<int> solidFaults = ChCodes(solid);
  const Ps_CocoonTagHandle cocoon = ChCocoon({solid, sheet, wire});
  const zilktest::TaskEventRecorder tasks;
  const ChRepairRecorder repairs;
  const zilktest::PhaseRecorder phase(Ps_OptionDoc::HealPhase);
  ASSERT_TRUE(phase.Attached());
  cocoon->HealBodies();
  EXPECT_EQ(ChListed(cocoon), (std::vector<int>{solid, sheet, wire}));
  // The heal phase starts for every body and ends after each healer run.
  EXPECT_EQ(phase.Count(Gk_Observer::Event::kMax), 3);
  EXPECT_EQ(phase.Count(Gk_Observer::Event::kOver), 1);
  EXPECT_EQ(ChCodes(solid), solidFaults) << "the solid was healed";
  EXPECT_EQ(ChCount(tasks, "NewHealBodyStart"), 1);
  EXPECT_EQ(repairs.Indices(), ChOneTo(3));
}

// The replacement rule: the results in their order, the body at the index deleted unless it is
// among them (also when there are none); an index outside the list deletes nothing and is
// reported.
TEST_F(CocoonHealing, ReplaceBodyDeletesTheBodyUnlessItIsAmongTheResults) {
  const struct {
    const char* name;
    std::vector<int> results;  // 0, 1: the cocoon's bodies; 2, 3: new bodies
    int index;
    bool deleted;  // the body at the index
    long assertions;
  } cases[] = {
      {"the body among its results", {2, 0, 3}, 0, false, 0},
      {"new bodies only", {2}, 1, true, 0},
      {"no results", {}, 0, true, 0},
      {"index past the end", {2}, 2, false, 1},
      {"negative index", {2, 3}, -1, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> boxes;
    for (int i = 0; i < 4; ++i) {
      boxes.push_back(testbody::MakeBox(1, {10.0 * i, 0, 0}));
      ASSERT_NE(boxes.back(), 0);
    }
    const Ps_CocoonTagHandle cocoon = ChCocoon({boxes[0], boxes[1]});
    ZILKDynamicArray<int> results;
    std::vector<int> expected;
    for (const int r : c.results) {
      results.Add(boxes[r]);
      expected.push_back(boxes[r]);
    }
    const zilktest::AssertionRecorder assertions;
    EXPECT_EQ(ChTags(cocoon->ReplaceBody(results, c.index)), expected);
    EXPECT_EQ(assertions.Count(), c.assertions);
    for (int i = 0; i < 4; ++i) {
      const bool goes = c.deleted && i == c.index;
      EXPECT_EQ(Alive(boxes[i]), !goes) << i;
    }
    EXPECT_EQ(ChListed(cocoon), (std::vector<int>{boxes[0], boxes[1]}))
        << "the list is not changed";
    for (const int box : boxes) {
      if (Alive(box)) {
        EXPECT_EQ(ZILKMILDeleteEntity(1, &box), zilkmil::kResultOk);
      }
    }
  }
}

// RemoveBody takes the first matching entry out of the list and leaves the kernel body alone;
// a body the list does not name changes nothing.
TEST_F(CocoonHealing, RemoveBodyTakesOutTheFirstEntryOnly) {
  const int a = testbody::MakeBox(1, {0, 0, 0});
  const int b = testbody::MakeBox(1, {10, 0, 0});
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  const Ps_CocoonTagHandle cocoon = ChCocoon({a, b, a});
  cocoon->RemoveBody(Ps_TagPointer<Ps_BodyTag>(b + 1000));
  EXPECT_EQ(ChListed(cocoon), (std::vector<int>{a, b, a}));
  cocoon->RemoveBody(Ps_TagPointer<Ps_BodyTag>(a));
  EXPECT_EQ(ChListed(cocoon), (std::vector<int>{b, a}));
  EXPECT_TRUE(Alive(a));
}

// The face-face split of one body: a sheet whose faces cross is replaced by its pieces and
// deleted; its fault-free twin comes back as itself; a solid of clashing lumps comes back as its
// lumps, the body keeping the first.
TEST_F(CocoonHealing, SplitInconsistentBodyReplacesOnlyWhatItTookApart) {
  const struct {
    const char* name;
    HealFixture fixture;
    bool twin;
    bool split;
    bool bodyStays;
  } cases[] = {
      {"crossing sheet faces", HealFixture::kCrossingSheetFaces, false, true, false},
      {"their fault-free twin", HealFixture::kCrossingSheetFaces, true, false, true},
      {"clashing lumps", HealFixture::kOverlappingLumps, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.twin);
    ASSERT_NE(body, 0);
    const std::vector<int> aside = ChPartitionBodies(partition_);
    const double amount = Amount(body);
    Ps_CocoonTag cocoon;
    ZILKDynamicArray<Ps_BodyTag*> out;
    out.Add(Ps_TagPointer<Ps_BodyTag>(-7));  // what the list held before is kept
    cocoon.SplitInconsistentBody(Ps_TagPointer<Ps_BodyTag>(body), out);
    std::vector<int> pieces = ChTags(out);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front(), -7);
    pieces.erase(pieces.begin());
    if (!c.split) {
      EXPECT_EQ(pieces, std::vector<int>{body});
      continue;
    }
    EXPECT_GE(pieces.size(), 2u);
    const bool listed = std::find(pieces.begin(), pieces.end(), body) != pieces.end();
    EXPECT_EQ(Alive(body), c.bodyStays);
    EXPECT_EQ(listed, c.bodyStays);
    double total = 0.0;
    for (const int piece : pieces) {
      EXPECT_TRUE(Alive(piece)) << piece;
      total += Amount(piece);
    }
    // The pieces of crossing sheets cover the sheet's faces; disjoined lumps keep their volume
    // (they overlapped, so each piece is at most the whole).
    if (c.fixture == HealFixture::kCrossingSheetFaces) {
      EXPECT_NEAR(total, amount, 1e-6 * amount);
    }
    std::set<int> expected(aside.begin(), aside.end());
    if (!c.bodyStays) expected.erase(body);
    expected.insert(pieces.begin(), pieces.end());
    EXPECT_EQ(ChPartitionBodies(partition_), std::vector<int>(expected.begin(), expected.end()));
  }
}

// An abort while the second body heals passes on to the caller. The cocoon then names only
// living bodies: what the first body became (a sheet split into pieces under deep healing, the
// sheet itself deleted), then the second and third bodies. With rollback on, the second body is
// exactly as it was when its heal began; without, it is still listed while it lives. Events stay
// paired, and only the body healed to its end has its repair event.
TEST_F(CocoonHealing, AnAbortLeavesTheCocoonNamingOnlyLivingBodies) {
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    ChSet(Ps_OptionDoc::DeepHealing, true);
    const int first = zilkmil::testing::CrossingSheetFaces();
    const int second = zilkmil::testing::VertexOffEdges();
    const int third = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    ASSERT_NE(third, 0);
    const std::vector<int> aside = [&] {
      std::vector<int> others;
      for (const int b : ChPartitionBodies(partition_))
        if (b != first && b != second && b != third) others.push_back(b);
      return others;
    }();

    zilktest::KernelScript script;
    if (!rollback)
      script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultFailure, 100000);
    const Ps_CocoonTagHandle cocoon = ChCocoon({first, second, third});
    int heals = 0;
    std::string dumpAtStart;
    const ZILKEventSubscription abort(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& e) {
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&e);
      if (start == nullptr) return;
      const std::string name = start->GetEventName().ToUTF8();
      if (name == "NewHealBodyStart" && ++heals == 2)
        dumpAtStart = zilkmil::test::DumpPartition(partition_);
      // After the second body's edges were repaired.
      if (name == "NewMendBodyStart" && heals == 2) Gk_ErrMgr::requestAbort();
    });
    const zilktest::TaskEventRecorder tasks;
    const ChRepairRecorder repairs;
    bool passedOn = false;
    try {
      cocoon->HealBodies();
    } catch (const Gk_ErrMgr::AbortValue&) {
      passedOn = true;
    }
    EXPECT_TRUE(passedOn);
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
    EXPECT_FALSE(Ps_Rollback::IsLocked());
    EXPECT_TRUE(tasks.Balanced());
    EXPECT_EQ(repairs.Indices(), ChOneTo(1));

    const std::vector<int> listed = ChListed(cocoon);
    EXPECT_FALSE(Alive(first)) << "the first body was split";
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(std::vector<int>(listed.end() - 2, listed.end()), (std::vector<int>{second, third}));
    ChExpectListIsThePartition(listed, partition_, aside);
    if (rollback) {
      EXPECT_TRUE(zilkmil::test::DumpPartition(partition_) == dumpAtStart)
          << "the partition is not as it was when the second body's heal began";
    }
    for (const int body : listed) EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

// An error raised while the second body heals ends that body's heal only: the step goes back to
// its milestone (with rollback on) and the body is listed as it was; without rollback it is
// listed as it was left. The run goes on with the third body, and every body has its repair
// event.
TEST_F(CocoonHealing, AnErrorInOneHealLeavesThatBodyAsItWas) {
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    const int first = zilkmil::testing::VertexOffEdges();
    const int second = zilkmil::testing::EdgeCurveOffFaces();
    const int third = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    ASSERT_NE(third, 0);
    const std::vector<int> secondFaults = ChCodes(second);
    ASSERT_FALSE(secondFaults.empty());

    zilktest::KernelScript script;
    if (!rollback)
      script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultFailure, 100000);
    const Ps_CocoonTagHandle cocoon = ChCocoon({first, second, third});
    // Listening before the error is raised: they hear the event it is raised on.
    const zilktest::TaskEventRecorder tasks;
    const ChRepairRecorder repairs;
    int heals = 0;
    std::string secondAtStart;
    const ZILKEventSubscription raise(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& e) {
      const auto* end = dynamic_cast<const ZILKEndTaskEvent*>(&e);
      const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&e);
      if (start != nullptr && start->GetEventName().ToUTF8() == "NewHealBodyStart" && ++heals == 2)
        secondAtStart = ChBodyDump(partition_, second);
      // After the second body's edges were repaired.
      if (end != nullptr && end->GetEventName().ToUTF8() == "BasicTolerantModelingEnd" &&
          heals == 2)
        throw Gk_Exception("HEAL");
    });
    cocoon->HealBodies();
    EXPECT_FALSE(Ps_Rollback::IsLocked());
    EXPECT_TRUE(tasks.Balanced());
    EXPECT_EQ(repairs.Indices(), ChOneTo(3));
    EXPECT_EQ(ChListed(cocoon), (std::vector<int>{first, second, third}));
    EXPECT_EQ(ChCodes(first), std::vector<int>{});
    EXPECT_EQ(ChCodes(third), std::vector<int>{});
    if (rollback) {
      EXPECT_TRUE(ChBodyDump(partition_, second) == secondAtStart)
          << "the second body is not as it was when its heal began";
      EXPECT_EQ(ChCodes(second), secondFaults);
    }
    ChExpectListIsThePartition(ChListed(cocoon), partition_);
    for (const int body : {first, second, third})
      EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

using CocoonHealingSampleModels = ConnectorSession;

// Whole sample models, each read once. Bottom.brep comes back unchanged under the default
// options and still valid with its volume under "DeepHealing"; Top.brep and Motor-c.brep (17
// touching solids read as one body) come back as bodies that each check clean or carry the
// faults listed here.
TEST_F(CocoonHealingSampleModels, SampleModelsComeBackValidOrWithTheirListedFaults) {
  {
    SCOPED_TRACE("Bottom.brep");
    const int bottom = zilkmil::testing::BottomModel();
    ASSERT_NE(bottom, 0);
    ASSERT_EQ(ChCodes(bottom), std::vector<int>{});
    const double volume = Amount(bottom);
    const Ps_CocoonTagHandle cocoon = ChCocoon({bottom});
    const zilktest::PartitionState state(partition_);
    cocoon->HealBodies();
    EXPECT_EQ(ChListed(cocoon), std::vector<int>{bottom});
    EXPECT_TRUE(state.ExactlyAsItWas());

    ChSet(Ps_OptionDoc::DeepHealing, true);
    cocoon->HealBodies();
    const std::vector<int> listed = ChListed(cocoon);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(ChCodes(listed[0]), std::vector<int>{});
    EXPECT_NEAR(Amount(listed[0]), volume, 1e-9 * volume);
    ChSet(Ps_OptionDoc::DeepHealing, false);
    for (const int body : listed) EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
  const struct {
    const char* name;
    int (*build)(bool);
    std::map<int, int> remain;  // the faults of all resulting bodies together: code, count
  } models[] = {
      {"Top.brep",
       zilkmil::testing::TopModel,
       {{zilkmil::kFaultBadLoops, 1}, {zilkmil::kFaultFaceSelfIntersects, 1}}},
      // Its solids touch: the lumps' faces clash, and only deep healing takes them apart.
      {"Motor-c.brep", zilkmil::testing::MotorModel, {{zilkmil::kFaultFacesInconsistent, 70}}},
  };
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const int body = m.build(false);
    ASSERT_NE(body, 0);
    const Ps_CocoonTagHandle cocoon = ChCocoon({body});
    const ChRepairRecorder repairs;
    cocoon->HealBodies();
    const std::vector<int> listed = ChListed(cocoon);
    EXPECT_FALSE(listed.empty());
    ChExpectListIsThePartition(listed, partition_);
    EXPECT_EQ(repairs.Indices(), ChOneTo(1));
    std::map<int, int> faults;
    for (const int result : listed)
      for (const int code : ChCodes(result)) ++faults[code];
    EXPECT_EQ(faults, m.remain);
    for (const int result : listed) EXPECT_EQ(ZILKMILDeleteEntity(1, &result), zilkmil::kResultOk);
  }
}

}  // namespace
