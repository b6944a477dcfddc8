// The stage-2 healer's check-driven steps: the advanced step (sheets) and the mend (other
// bodies). Real faulty bodies come out clean with their amounts; the dispatch rules and the
// failure paths are driven by scripted checks on a clean cube. Every way out leaves the session's
// continuity switch as it was, the kernel-operation flag clear and no kernel array behind.
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "zilkbase/zilk_error.h"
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
using MdFaults = std::vector<ZILKMILCheckError>;

enum class MdStep { kAdvanced, kMend };

const char* MdName(MdStep step) {
  return step == MdStep::kAdvanced ? "advanced step" : "mend";
}

// Runs one step; the mend's answer (always true) is checked here.
ZILKMILResult MdRun(Ps_Healer2& healer, MdStep step) {
  if (step == MdStep::kAdvanced) return healer.DoAdvTolerantModelling();
  EXPECT_TRUE(healer.NewMendBody());
  return zilkmil::kResultOk;
}

// Makes the error printer throw at the first report it gets: a kernel call that fails under the
// guard then raises inside the step.
class MdThrowAtFirstReport {
 public:
  explicit MdThrowAtFirstReport(bool abort)
      : previous_(zilk_printer::SetSink([this, abort](zilk_printer::Kind, const std::string&) {
          if (thrown_) return;
          thrown_ = true;
          if (abort) throw Gk_ErrMgr::AbortValue(1);
          throw Gk_Exception("MEND");
        })) {}
  ~MdThrowAtFirstReport() { zilk_printer::SetSink(std::move(previous_)); }
  MdThrowAtFirstReport(const MdThrowAtFirstReport&) = delete;
  MdThrowAtFirstReport& operator=(const MdThrowAtFirstReport&) = delete;
  bool Thrown() const { return thrown_; }

 private:
  bool thrown_ = false;
  zilk_printer::Sink previous_;
};

using Healer2Mend = ConnectorSession;

// Real faults, each step on the bodies it can heal: the body checks clean afterwards with the
// amount of its fault-free twin, its name kept; a short edge asks for the clean-up.
TEST_F(Healer2Mend, RealFaultsAreRepaired) {
  const struct {
    HealFixture fixture;
    MdStep step;
    bool needsClean;
  } cases[] = {
      {HealFixture::kVertexOffEdges, MdStep::kMend, true},
      {HealFixture::kDuplicatedVertex, MdStep::kMend, true},
      {HealFixture::kDuplicatedVertex, MdStep::kAdvanced, true},
  };
  for (const auto& c : cases) {
    const auto& entry = zilkmil::testing::HealEntry(c.fixture);
    SCOPED_TRACE(std::string(entry.name) + ", " + MdName(c.step));
    const int body = entry.build(false);
    const int twin = entry.build(true);
    ASSERT_NE(body, 0);
    ASSERT_NE(twin, 0);
    ASSERT_GT(FaultCount(body), 0);
    const std::string name = zilkmil::testing::NameOf(body);
    ZILKMILSessionSetContinuityCheckFlag(0);

    Ps_Healer2 healer(body);
    EXPECT_EQ(MdRun(healer, c.step), zilkmil::kResultOk);
    EXPECT_EQ(healer.Body, body);
    EXPECT_EQ(FaultCount(body), 0);
    EXPECT_NEAR(Amount(body), Amount(twin), 1e-9 * Amount(twin));
    EXPECT_EQ(zilkmil::testing::NameOf(body), name);
    EXPECT_EQ(healer.NeedsClean, c.needsClean);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
  }
}

// The short edge of the duplicated-vertex sheet goes: its two vertices become one.
TEST_F(Healer2Mend, AShortEdgeHasItsVerticesMerged) {
  for (const MdStep step : {MdStep::kAdvanced, MdStep::kMend}) {
    SCOPED_TRACE(MdName(step));
    const int body = zilkmil::testing::DuplicatedVertex();
    ASSERT_NE(body, 0);
    const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
    const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, body);
    Ps_Healer2 healer(body);
    MdRun(healer, step);
    EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body).size(), edges.size() - 1);
    EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), vertices.size() - 1);
  }
}

// What a check finds decides NeedsClean: nothing found clears it, a short edge or a vertex met
// twice in a loop sets it, other faults leave it as it was. Only a vertex off its curve or surface
// gives the mend edges; the mend runs whenever the check found something.
TEST_F(Healer2Mend, TheChecksFindingsDecideTheCleanUp) {
  const struct {
    const char* name;
    HealFixture fixture;
    bool scripted;  // the check's faults are scripted, on the fixture's fault-free twin
    std::vector<int> codes;
    bool changesBody;
  } cases[] = {
      {"clean", HealFixture::kVertexOffEdges, true, {}, false},
      {"a vertex met twice in its loop", HealFixture::kFigureEightSheet, false, {}, false},
      {"faults of other codes",
       HealFixture::kVertexOffEdges,
       true,
       {zilkmil::kFaultEdgeNotOnSurface, zilkmil::kFaultFaceSelfIntersects},
       false},
  };
  for (const auto& c : cases) {
    for (const MdStep step : {MdStep::kAdvanced, MdStep::kMend}) {
      for (const bool before : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", " + MdName(step) +
                     (before ? ", clean-up asked before" : ""));
        const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.scripted);
        ASSERT_NE(body, 0);
        for (const bool continuity : {false, true}) {
          ZILKMILSessionSetContinuityCheckFlag(continuity ? 1 : 0);
          const zilktest::PartitionState state(partition_);
          Ps_Healer2 healer(body);
          healer.NeedsClean = before;
          zilktest::KernelScript script;
          if (c.scripted) {
            MdFaults faults;
            for (const int code : c.codes) faults.push_back(Fault(code, body));
            script.Report("ZILKMILCheckBody", faults);
          }
          EXPECT_EQ(MdRun(healer, step), zilkmil::kResultOk);

          const bool found = !(c.scripted && c.codes.empty());
          const bool loopVertexTwice = !c.scripted;
          EXPECT_EQ(healer.NeedsClean, loopVertexTwice || (found && before));
          EXPECT_EQ(script.Calls("ZILKMILMenden"), step == MdStep::kMend && found ? 1 : 0);
          EXPECT_TRUE(state.ExactlyAsItWas());
          EXPECT_TRUE(state.NothingLeftBehind());
          EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity ? 1 : 0);
        }
      }
    }
  }
}

// A check that never came back, or came back failing with nothing found, says nothing about the
// body: an earlier call for the clean-up stands, the mend does not run and the advanced step
// answers the failure.
TEST_F(Healer2Mend, ACheckThatDidNotReportIsNotAClean) {
  for (const bool raised : {false, true}) {
    for (const MdStep step : {MdStep::kAdvanced, MdStep::kMend}) {
      SCOPED_TRACE(std::string(raised ? "raised" : "failed") + ", " + MdName(step));
      const int body = zilkmil::testing::VertexOffEdges(true);
      ASSERT_NE(body, 0);
      ZILKMILSessionSetContinuityCheckFlag(0);
      const zilktest::PartitionState state(partition_);
      Ps_Healer2 healer(body);
      healer.NeedsClean = true;
      zilktest::KernelScript script;
      script.Answer("ZILKMILCheckBody", zilkmil::kResultCheckIncomplete);
      ZILKMILResult result = zilkmil::kResultOk;
      if (raised) {
        MdThrowAtFirstReport thrower(false);
        result = MdRun(healer, step);
        EXPECT_TRUE(thrower.Thrown());
      } else {
        result = MdRun(healer, step);
      }
      EXPECT_TRUE(healer.NeedsClean);
      if (step == MdStep::kAdvanced) {
        EXPECT_EQ(result, raised ? zilkmil::kResultFailure : zilkmil::kResultCheckIncomplete);
      }
      EXPECT_EQ(script.Calls("ZILKMILMenden"), 0);
      EXPECT_TRUE(state.ExactlyAsItWas());
      EXPECT_TRUE(state.NothingLeftBehind());
      EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
      EXPECT_FALSE(Ps_Rollback::IsLocked());
    }
  }
}

// Something thrown while the mend runs (here from the report of an answer the step does not
// expect, a tag the mend does not take): an error of the geometry kernel ends the mend (the step
// still answers true), an abort is passed on; either way the edge list the mend was given goes
// back, the model is as it was and the continuity switch as it was.
TEST_F(Healer2Mend, AThrowDuringTheMendLeavesNothingBehind) {
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "error of the geometry kernel");
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
    const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, body);
    ASSERT_FALSE(edges.empty());
    ZILKMILSessionSetContinuityCheckFlag(0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    script
        .Report("ZILKMILCheckBody", {Fault(zilkmil::kFaultVertexNotOnCurve, edges[0], vertices[0])})
        .Answer("ZILKMILMenden", zilkmil::kResultNotAnEntity);
    bool passedOn = false;
    {
      MdThrowAtFirstReport thrower(abort);
      try {
        EXPECT_TRUE(healer.NewMendBody());
      } catch (const Gk_ErrMgr::AbortValue&) {
        passedOn = true;
      }
      EXPECT_TRUE(thrower.Thrown());
    }
    EXPECT_EQ(passedOn, abort);
    EXPECT_EQ(script.Calls("ZILKMILMenden"), 1);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
  }
}

// The mend refusing the edges (geometry it cannot settle) is an answer the step expects: nothing is
// reported, the step answers true and the model is as it was. An edge that a short edge's repair
// merged away before the mend is not handed to it.
TEST_F(Healer2Mend, AnExpectedRefusalIsNotReported) {
  for (const ZILKMILResult refusal : {zilkmil::kResultBadArgument, zilkmil::kResultFailure}) {
    SCOPED_TRACE(refusal);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
    const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, body);
    ZILKMILSessionSetContinuityCheckFlag(0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    script
        .Report("ZILKMILCheckBody", {Fault(zilkmil::kFaultVertexNotOnCurve, edges[0], vertices[0])})
        .Answer("ZILKMILMenden", refusal);
    const zilktest::PrinterRecorder printed;
    EXPECT_TRUE(healer.NewMendBody());
    EXPECT_TRUE(printed.Errors().empty()) << printed.Errors().front();
    EXPECT_EQ(script.Calls("ZILKMILMenden"), 1);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
    EXPECT_FALSE(Ps_Rollback::IsLocked());
  }
}

TEST_F(Healer2Mend, AnEdgeMergedAwayIsNotHandedToTheMend) {
  const int body = zilkmil::testing::DuplicatedVertex();
  ASSERT_NE(body, 0);
  ZILKMILSessionSetContinuityCheckFlag(0);
  // The short edge as the check names it: the merge takes it away.
  int shortEdge = 0;
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    if (fault.code == zilkmil::kFaultShortEdge) shortEdge = fault.entity;
  ASSERT_NE(shortEdge, 0);
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(shortEdge, ends), zilkmil::kResultOk);
  Ps_Healer2 healer(body);
  zilktest::KernelScript script;
  // The vertex's fault comes first: its edges, the short one among them, are gathered before
  // the short edge's repair merges it away.
  script.Report("ZILKMILCheckBody", {Fault(zilkmil::kFaultVertexNotOnCurve, shortEdge, ends[0]),
                                     Fault(zilkmil::kFaultShortEdge, shortEdge)});
  const zilktest::PrinterRecorder printed;
  EXPECT_TRUE(healer.NewMendBody());
  EXPECT_FALSE(Alive(shortEdge)) << "the short edge was to be merged away";
  EXPECT_TRUE(printed.Errors().empty()) << printed.Errors().front();
  EXPECT_EQ(script.Calls("ZILKMILMenden"), 1);
}

// An abort at the check leaves both steps through the caller's handler, with the clean-up call
// and the continuity switch as they were.
TEST_F(Healer2Mend, AnAbortAtTheCheckIsPassedOn) {
  for (const MdStep step : {MdStep::kAdvanced, MdStep::kMend}) {
    SCOPED_TRACE(MdName(step));
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    ZILKMILSessionSetContinuityCheckFlag(0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(body);
    healer.NeedsClean = true;
    Gk_ErrMgr::requestAbort();
    bool passedOn = false;
    try {
      MdRun(healer, step);
    } catch (const Gk_ErrMgr::AbortValue&) {
      passedOn = true;
    }
    EXPECT_TRUE(passedOn);
    EXPECT_TRUE(healer.NeedsClean);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
  }
}

}  // namespace
