// The healer's whole-body step: the kernel repair between two body checks, kept only when the
// body is not worse. Real faulty cubes come out clean with their volume; the keep-or-roll-back
// rules are driven by scripted checks on a clean cube whose repair renames it (so that a kept
// repair shows as a new tag, a rolled-back one as the old tag, alive again); a rolled-back
// repair leaves the partition exactly as it was; the session's continuity switch is as it was
// on every way out.
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/stage1/ps_healer.h"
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
using zilkmil::testing::HealFixture;
using zilktest::Fault;
using Faults = std::vector<ZILKMILCheckError>;

Faults HcCodes(std::initializer_list<int> codes) {
  Faults faults;
  for (const int code : codes) faults.push_back(Fault(code, 0));
  return faults;
}

Gk_Option* HcCleanModel() {
  return Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel);
}

using HealerCheckAndRepair = ConnectorSession;

TEST_F(HealerCheckAndRepair, FaultyCubesComeOutCleanWithTheVolumeOfTheirTwins) {
  for (const HealFixture fixture :
       {HealFixture::kVertexOffEdges, HealFixture::kEdgeCurveOffFaces}) {
    SCOPED_TRACE(zilkmil::testing::HealEntry(fixture).name);
    const int body = zilkmil::testing::BuildHealFixture(fixture);
    const int twin = zilkmil::testing::BuildHealFixture(fixture, true);
    ASSERT_NE(body, 0);
    ASSERT_NE(twin, 0);
    ASSERT_GT(FaultCount(body), 0);
    const std::string name = zilkmil::testing::NameOf(body);

    // The faulty cube measures a little more than its twin before any repair (its displaced
    // corner drags its faces' boundaries along, 3e-6 of the volume for the vertex): the repair
    // keeps that volume, and both stay near the twin's.
    const double before = Amount(body);
    const double expected = Amount(twin);
    Ps_Healer healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_TRUE(Alive(healer.Body));
    EXPECT_EQ(FaultCount(healer.Body), 0);
    EXPECT_NEAR(Amount(healer.Body), before, 1e-9 * before);
    EXPECT_NEAR(Amount(healer.Body), expected, 5e-6 * expected);
    EXPECT_EQ(zilkmil::testing::NameOf(healer.Body), name);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
  }
}

// Each case scripts the check before the repair, the check after it and, when the rules come
// to it, the face checks; the repair itself renames the clean cube.
TEST_F(HealerCheckAndRepair, KeepsTheRepairOnlyWhenTheBodyIsNotWorse) {
  struct Case {
    const char* name;
    Faults before;
    Faults after;
    std::vector<Faults> faces;  // the face checks, one list a face, in turn
    bool doMenden;
    bool kept;
    int faceChecks;
  };
  const int kOffCurve = zilkmil::kFaultVertexNotOnCurve;
  const int kShort = zilkmil::kFaultShortEdge;
  const int kSelf = zilkmil::kFaultFaceSelfIntersects;
  const Case cases[] = {
      {"clean before and after", {}, {}, {}, true, true, 0},
      {"fewer faults", HcCodes({kShort, kShort}), HcCodes({kShort}), {}, true, true, 0},
      {"more faults", HcCodes({kShort}), HcCodes({kShort, kShort}), {}, true, false, 0},
      {"only self-intersections on a clean body, mending on",
       {},
       HcCodes({kSelf, kSelf}),
       {},
       true,
       true,
       0},
      {"only self-intersections on a clean body, mending off",
       {},
       HcCodes({kSelf, kSelf}),
       {},
       false,
       false,
       0},
      {"self-intersections and more on a clean body",
       {},
       HcCodes({kSelf, kShort}),
       {},
       true,
       false,
       0},
      {"self-intersections on a faulty body",
       HcCodes({kShort}),
       HcCodes({kSelf, kSelf}),
       {},
       true,
       false,
       0},
      {"an edge now needs a curve",
       HcCodes({kShort, kShort}),
       HcCodes({zilkmil::kFaultEdgeNeedsCurve}),
       {},
       true,
       false,
       0},
      {"an edge curve now missing",
       HcCodes({kShort, kShort}),
       HcCodes({zilkmil::kFaultEdgeCurveMissing}),
       {},
       true,
       false,
       0},
      {"a new vertex off its curve, faces no worse",
       HcCodes({kShort, kShort, kShort}),
       HcCodes({kShort, kOffCurve}),
       {HcCodes({kShort}), HcCodes({kShort})},
       true,
       true,
       6},
      {"a new vertex off its curve, faces worse",
       HcCodes({kShort, kShort, kShort}),
       HcCodes({kShort, kOffCurve}),
       {HcCodes({kShort, kShort}), HcCodes({kShort, kShort})},
       true,
       false,
       2},
      {"a new vertex off its curve, faces only off their curves",
       HcCodes({kShort}),
       HcCodes({kOffCurve}),
       {HcCodes({kOffCurve, kOffCurve}), HcCodes({kOffCurve})},
       true,
       true,
       6},
      {"a vertex off its curve seen before",
       HcCodes({kShort, kOffCurve}),
       HcCodes({kOffCurve}),
       {},
       true,
       true,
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

      Ps_Healer healer(body);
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

TEST_F(HealerCheckAndRepair, AWorseRepairIsUndoneExactly) {
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  // The real repair changes the cube; the check after it is scripted worse.
  script.ReportInTurn("ZILKMILCheckBody",
                      {HcCodes({zilkmil::kFaultShortEdge}),
                       HcCodes({zilkmil::kFaultShortEdge, zilkmil::kFaultShortEdge})});
  Ps_Healer healer(body);
  EXPECT_TRUE(healer.CheckAndRepairBody());
  EXPECT_EQ(healer.Body, body);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// A repair that renamed the body and then failed, or a failing check, rolls back: the body has
// its old tag again, and the answer is false. The continuity switch comes back as it was.
TEST_F(HealerCheckAndRepair, FailuresRollBackToTheBodyUnderItsOldTag) {
  const struct {
    const char* name;
    void (*script)(zilktest::KernelScript&);
    int repairs;
  } cases[] = {
      {"the repair renames and fails",
       [](zilktest::KernelScript& s) { s.Retag(1, zilkmil::kResultNotAnEntity); }, 1},
      {"both checks fail",
       [](zilktest::KernelScript& s) { s.Answer("ZILKMILCheckBody", 71, 2).Retag(); }, 1},
      {"the repair fails", [](zilktest::KernelScript& s) { s.Answer("ZILKMILRepairBody", 71); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    zilktest::KernelScript script;
    c.script(script);
    Ps_Healer healer(body);
    EXPECT_FALSE(healer.CheckAndRepairBody());
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(Alive(body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), c.repairs);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
  }
}

// Something thrown while the repair stage runs: the repair that renamed the cube is rolled back,
// the body has its old tag, and the continuity switch is as it was. An error of the geometry
// kernel makes the answer false; an abort is passed on. The throw comes from the error printer,
// which the kernel-call guard reaches at the first kernel call that fails: the scripted repair,
// or a face check of the closer look after it.
TEST_F(HealerCheckAndRepair, AThrowDuringTheRepairRollsItBack) {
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
                           {HcCodes({zilkmil::kFaultShortEdge, zilkmil::kFaultShortEdge}),
                            HcCodes({zilkmil::kFaultVertexNotOnCurve})})
             .Answer("ZILKMILFaceCheck", zilkmil::kResultFailure);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    Ps_Healer healer(body);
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

// A clean body is left alone when the model is not to be cleaned; otherwise the repair runs.
TEST_F(HealerCheckAndRepair, ACleanBodyIsRepairedUnlessCleaningIsOff) {
  Gk_Option* clean = HcCleanModel();
  ASSERT_NE(clean, nullptr) << "registered at start";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    ASSERT_TRUE(clean->SetValue(on).IsSuccess());
    const int body = zilkmil::testing::VertexOffEdges(true);
    ZILKMILSessionSetContinuityCheckFlag(0);
    const zilktest::KernelScript script;
    Ps_Healer healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), on ? 1 : 0);
    EXPECT_EQ(script.Calls("ZILKMILCheckBody"), on ? 2 : 1);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
  }
  // A faulty body is repaired whatever the option says.
  ASSERT_TRUE(clean->SetValue(false).IsSuccess());
  const int faulty = zilkmil::testing::VertexOffEdges();
  const zilktest::KernelScript script;
  Ps_Healer healer(faulty);
  EXPECT_TRUE(healer.CheckAndRepairBody());
  EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
  EXPECT_EQ(FaultCount(healer.Body), 0);
}

// Run in a process of its own in which the connector never started, so that its options were
// never registered: the option that would leave a clean body alone is not found, and the repair
// runs. Exits with 0 when it did.
void HcRepairWithOptionsUnregistered() {
  int code = 1;
  if (HcCleanModel() == nullptr && ZILKMILInitializeSession(1, nullptr) == zilkmil::kResultOk) {
    const int body = zilkmil::testing::VertexOffEdges(true);
    zilkmil::test::ClearInjections();
    Ps_Healer healer(body);
    const bool repaired = healer.CheckAndRepairBody();
    code = repaired && zilkmil::test::CallCount("ZILKMILRepairBody") == 1 ? 0 : 2;
    if (ZILKMILTerminateSession(1) != zilkmil::kResultOk) code = 3;
  }
  std::exit(code);
}

TEST(HealerCheckAndRepairWithoutOptions, ACleanBodyIsRepairedWhenTheOptionIsNotRegistered) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(HcRepairWithOptionsUnregistered(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
