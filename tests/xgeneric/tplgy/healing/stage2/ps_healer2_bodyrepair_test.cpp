// The stage-2 healer's whole-body step: the kernel repair between two body checks, kept only when
// the second check is not worse. A real faulty cube comes out clean with its volume; the
// keep-or-roll-back rules are driven by scripted checks on a clean cube whose repair renames it
// (a kept repair shows as a new tag, a rolled-back one as the old tag, alive again); a rolled-back
// repair leaves the partition exactly as it was; Body names a live body and the session's
// continuity switch is as it was on every way out.
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_option_name.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilktest::Fault;
using HbFaults = std::vector<ZILKMILCheckError>;

HbFaults HbCodes(std::initializer_list<int> codes) {
  HbFaults faults;
  for (const int code : codes) faults.push_back(Fault(code, 0));
  return faults;
}

using Healer2CheckAndRepair = ConnectorSession;

TEST_F(Healer2CheckAndRepair, AFaultyCubeComesOutCleanWithItsVolume) {
  const int body = zilkmil::testing::VertexOffEdges();
  const int twin = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  ASSERT_NE(twin, 0);
  ASSERT_GT(FaultCount(body), 0);
  const std::string name = zilkmil::testing::NameOf(body);
  const double before = Amount(body);
  const double expected = Amount(twin);

  Ps_Healer2 healer(body);
  EXPECT_TRUE(healer.CheckAndRepairBody());
  EXPECT_TRUE(Alive(healer.Body));
  EXPECT_EQ(FaultCount(healer.Body), 0);
  EXPECT_NEAR(Amount(healer.Body), before, 1e-9 * before);
  EXPECT_NEAR(Amount(healer.Body), expected, 5e-6 * expected);
  EXPECT_EQ(zilkmil::testing::NameOf(healer.Body), name);
  EXPECT_EQ(healer.ResultBodies.Count(), 0);
  EXPECT_FALSE(healer.DropBody);
}

// Each case scripts the check before the repair, the check after it and, when the rules come to
// it, the face checks; the repair itself renames the clean cube.
TEST_F(Healer2CheckAndRepair, KeepsTheRepairOnlyWhenTheBodyIsNotWorse) {
  struct Case {
    const char* name;
    HbFaults before;
    HbFaults after;
    std::vector<HbFaults> faces;  // the face checks, one list a face, in turn
    bool doMenden;
    bool kept;
    int faceChecks;
  };
  const int kOffCurve = zilkmil::kFaultVertexNotOnCurve;
  const int kShort = zilkmil::kFaultShortEdge;
  const int kSelf = zilkmil::kFaultFaceSelfIntersects;
  const int kNeedsCurve = zilkmil::kFaultEdgeNeedsCurve;
  const int kCurveMissing = zilkmil::kFaultEdgeCurveMissing;
  const Case cases[] = {
      {"clean before and after", {}, {}, {}, true, true, 0},
      {"fewer faults", HbCodes({kShort, kShort}), HbCodes({kShort}), {}, true, true, 0},
      {"as many faults", HbCodes({kShort, kShort}), HbCodes({kShort, kShort}), {}, true, true, 0},
      {"more faults", HbCodes({kShort}), HbCodes({kShort, kShort}), {}, true, false, 0},
      {"self-intersections on a clean body, mending on",
       {},
       HbCodes({kSelf, kSelf}),
       {},
       true,
       true,
       0},
      {"self-intersections on a clean body, mending off",
       {},
       HbCodes({kSelf, kSelf}),
       {},
       false,
       false,
       0},
      {"self-intersections and more on a clean body",
       {},
       HbCodes({kSelf, kShort}),
       {},
       true,
       false,
       0},
      {"more self-intersections on a faulty body",
       HbCodes({kShort}),
       HbCodes({kSelf, kSelf}),
       {},
       true,
       false,
       0},
      {"three before, three after, one needing a curve",
       HbCodes({kShort, kShort, kShort}),
       HbCodes({kShort, kNeedsCurve, kShort}),
       {},
       true,
       false,
       0},
      {"fewer, one edge curve missing",
       HbCodes({kShort, kShort, kShort}),
       HbCodes({kCurveMissing}),
       {},
       true,
       false,
       0},
      {"a new vertex off its curve, faces no worse",
       HbCodes({kShort, kShort, kShort}),
       HbCodes({kShort, kOffCurve}),
       {HbCodes({kShort}), HbCodes({kShort})},
       true,
       true,
       6},
      {"a new vertex off its curve, faces worse",
       HbCodes({kShort, kShort, kShort}),
       HbCodes({kShort, kOffCurve}),
       {HbCodes({kShort, kShort}), HbCodes({kShort, kShort})},
       true,
       false,
       2},
      {"a new vertex off its curve, faces only off their curves",
       HbCodes({kShort}),
       HbCodes({kOffCurve}),
       {HbCodes({kOffCurve, kOffCurve}), HbCodes({kOffCurve})},
       true,
       true,
       6},
      {"a vertex off its curve before too",
       HbCodes({kShort, kOffCurve}),
       HbCodes({kOffCurve}),
       {},
       true,
       true,
       0},
      {"a vertex off its curve, then a curve missing",
       HbCodes({kShort, kShort}),
       HbCodes({kOffCurve, kCurveMissing}),
       {},
       true,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Ps_OptionDoc::DoMenden->SetValue(c.doMenden).IsSuccess());
    for (const ZILKMILLogical continuity : {0, 1}) {
      SCOPED_TRACE(continuity);
      const int body = zilkmil::testing::VertexOffEdges(true);
      ASSERT_NE(body, 0);
      ZILKMILSessionSetContinuityCheckFlag(continuity);
      zilktest::KernelScript script;
      script.ReportInTurn("ZILKMILCheckBody", {c.before, c.after}).Retag();
      if (!c.faces.empty()) script.ReportInTurn("ZILKMILFaceCheck", c.faces);

      Ps_Healer2 healer(body);
      EXPECT_TRUE(healer.CheckAndRepairBody());
      EXPECT_EQ(healer.Body != body, c.kept);
      EXPECT_TRUE(Alive(healer.Body));
      EXPECT_EQ(Alive(body), !c.kept);
      EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
      EXPECT_EQ(script.Calls("ZILKMILFaceCheck"), c.faceChecks);
      EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), continuity);
    }
  }
}

// The real repair changes the faulty cube; the check after it is scripted worse (more faults, or
// as many with one needing a curve): the partition is exactly as before and Body is the cube.
TEST_F(Healer2CheckAndRepair, AWorseRepairIsUndoneExactly) {
  const int kShort = zilkmil::kFaultShortEdge;
  const std::pair<HbFaults, HbFaults> cases[] = {
      {HbCodes({kShort}), HbCodes({kShort, kShort})},
      {HbCodes({kShort, kShort, kShort}), HbCodes({kShort, zilkmil::kFaultEdgeNeedsCurve, kShort})},
  };
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(second.size());
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.ReportInTurn("ZILKMILCheckBody", {first, second});
    Ps_Healer2 healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(Alive(healer.Body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
  }
}

// A repair that renamed the body and then failed, or a failing check, rolls back: the body has
// its old tag again, and the answer is false.
TEST_F(Healer2CheckAndRepair, FailuresRollBackToTheBodyUnderItsOldTag) {
  const struct {
    const char* name;
    void (*script)(zilktest::KernelScript&);
  } cases[] = {
      {"the repair renames and fails",
       [](zilktest::KernelScript& s) { s.Retag(1, zilkmil::kResultNotAnEntity); }},
      {"both checks fail",
       [](zilktest::KernelScript& s) { s.Answer("ZILKMILCheckBody", 71, 2).Retag(); }},
      {"the repair fails", [](zilktest::KernelScript& s) { s.Answer("ZILKMILRepairBody", 71); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    zilktest::KernelScript script;
    c.script(script);
    Ps_Healer2 healer(body);
    EXPECT_FALSE(healer.CheckAndRepairBody());
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(Alive(body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
  }
}

// Something thrown while the repair stage runs: the repair that renamed the cube is rolled back,
// Body is the cube under its old tag, and the switches are as they were. An error of the
// geometry kernel makes the answer false; an abort is passed on. The throw comes from the error
// printer, which the kernel-call guard reaches at the first kernel call that fails.
TEST_F(Healer2CheckAndRepair, AThrowDuringTheRepairRollsItBack) {
  const struct {
    const char* name;
    bool abort;
    void (*script)(zilktest::KernelScript&);
  } cases[] = {
      {"an error of the geometry kernel in the repair", false,
       [](zilktest::KernelScript& s) { s.Retag(1, zilkmil::kResultFailure); }},
      {"an abort in the repair", true,
       [](zilktest::KernelScript& s) { s.Retag(1, zilkmil::kResultFailure); }},
      {"an error of the geometry kernel in a face check", false,
       [](zilktest::KernelScript& s) {
         s.Retag()
             .ReportInTurn("ZILKMILCheckBody",
                           {HbCodes({zilkmil::kFaultShortEdge, zilkmil::kFaultShortEdge}),
                            HbCodes({zilkmil::kFaultVertexNotOnCurve})})
             .Answer("ZILKMILFaceCheck", zilkmil::kResultFailure);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    c.script(script);
    bool thrown = false;
    const bool abort = c.abort;
    zilk_printer::Sink previous =
        zilk_printer::SetSink([&thrown, abort](zilk_printer::Kind, const std::string&) {
          if (thrown) return;
          thrown = true;
          if (abort) {
            Gk_ErrMgr::requestAbort();
          } else {
            throw Gk_Exception("REPAIR");
          }
        });
    bool answer = true;
    bool passedOn = false;
    try {
      answer = healer.CheckAndRepairBody();
    } catch (const Gk_ErrMgr::AbortValue&) {
      passedOn = true;
    }
    zilk_printer::SetSink(std::move(previous));
    EXPECT_TRUE(thrown);
    EXPECT_EQ(passedOn, c.abort);
    if (!c.abort) {
      EXPECT_FALSE(answer);
    }
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(Alive(body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
  }
}

// A clean body is left alone when the model is not to be cleaned; otherwise the repair runs. A
// faulty body is repaired whatever the option says.
TEST_F(Healer2CheckAndRepair, ACleanBodyIsLeftAloneOnlyWhenCleaningIsOff) {
  Gk_Option* clean =
      Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel);
  ASSERT_NE(clean, nullptr) << "registered at start";
  const struct {
    bool cleaning;
    bool faulty;
    int repairs;
  } cases[] = {{true, false, 1}, {false, false, 0}, {false, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cleaning) + (c.faulty ? " faulty" : " clean"));
    ASSERT_TRUE(clean->SetValue(c.cleaning).IsSuccess());
    const int body = zilkmil::testing::VertexOffEdges(!c.faulty);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    const zilktest::KernelScript script;
    Ps_Healer2 healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), c.repairs);
    if (c.repairs == 0) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
    EXPECT_TRUE(Alive(healer.Body));
    EXPECT_EQ(FaultCount(healer.Body), 0);
  }
}

}  // namespace
