// The whole-body step of both healers: the kernel repair between two body checks, kept only when
// the body is not worse. Each case runs on both healers. Real faulty cubes come out clean with
// their volume; the keep-or-roll-back rules are driven by scripted checks on a clean cube whose
// repair renames it (so that a kept repair shows as a new tag, a rolled-back one as the old tag,
// alive again); a rolled-back repair leaves the partition exactly as it was; the session's
// continuity switch is as it was on every way out.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/stage1/ps_healer.h"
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
using zilkmil::testing::HealFixture;
using zilktest::Fault;
using Faults = std::vector<ZILKMILCheckError>;

Faults Codes(std::initializer_list<int> codes) {
  Faults faults;
  for (const int code : codes) faults.push_back(Fault(code, 0));
  return faults;
}

Gk_Option* CleanModelOption() {
  return Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel);
}

// Whether the healer gave the body up; the stage-1 healer never does in this step.
bool GaveUp(const Ps_Healer&) {
  return false;
}
bool GaveUp(const Ps_Healer2& healer) {
  return healer.DropBody;
}

template <class Healer>
class CheckAndRepairBody : public ConnectorSession {};

using Healers = ::testing::Types<Ps_Healer, Ps_Healer2>;
TYPED_TEST_SUITE(CheckAndRepairBody, Healers);

TYPED_TEST(CheckAndRepairBody, FaultyCubesComeOutCleanWithTheVolumeOfTheirTwins) {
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
    TypeParam healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_TRUE(Alive(healer.Body));
    EXPECT_EQ(FaultCount(healer.Body), 0);
    EXPECT_NEAR(Amount(healer.Body), before, 1e-9 * before);
    EXPECT_NEAR(Amount(healer.Body), expected, 5e-6 * expected);
    EXPECT_EQ(zilkmil::testing::NameOf(healer.Body), name);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_FALSE(GaveUp(healer));
  }
}

// Each case scripts the check before the repair, the check after it and, when the rules come
// to it, the face checks; the repair itself renames the clean cube.
TYPED_TEST(CheckAndRepairBody, KeepsTheRepairOnlyWhenTheBodyIsNotWorse) {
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
  const int kNeedsCurve = zilkmil::kFaultEdgeNeedsCurve;
  const int kCurveMissing = zilkmil::kFaultEdgeCurveMissing;
  const Case cases[] = {
      {"clean before and after", {}, {}, {}, true, true, 0},
      {"fewer faults", Codes({kShort, kShort}), Codes({kShort}), {}, true, true, 0},
      {"as many faults", Codes({kShort, kShort}), Codes({kShort, kShort}), {}, true, true, 0},
      {"more faults", Codes({kShort}), Codes({kShort, kShort}), {}, true, false, 0},
      {"only self-intersections on a clean body, mending on",
       {},
       Codes({kSelf, kSelf}),
       {},
       true,
       true,
       0},
      {"only self-intersections on a clean body, mending off",
       {},
       Codes({kSelf, kSelf}),
       {},
       false,
       false,
       0},
      {"self-intersections and more on a clean body",
       {},
       Codes({kSelf, kShort}),
       {},
       true,
       false,
       0},
      {"more self-intersections on a faulty body",
       Codes({kShort}),
       Codes({kSelf, kSelf}),
       {},
       true,
       false,
       0},
      {"an edge now needs a curve",
       Codes({kShort, kShort}),
       Codes({kNeedsCurve}),
       {},
       true,
       false,
       0},
      {"an edge curve now missing",
       Codes({kShort, kShort}),
       Codes({kCurveMissing}),
       {},
       true,
       false,
       0},
      {"three before, three after, one needing a curve",
       Codes({kShort, kShort, kShort}),
       Codes({kShort, kNeedsCurve, kShort}),
       {},
       true,
       false,
       0},
      {"a new vertex off its curve, faces no worse",
       Codes({kShort, kShort, kShort}),
       Codes({kShort, kOffCurve}),
       {Codes({kShort}), Codes({kShort})},
       true,
       true,
       6},
      {"a new vertex off its curve, faces worse",
       Codes({kShort, kShort, kShort}),
       Codes({kShort, kOffCurve}),
       {Codes({kShort, kShort}), Codes({kShort, kShort})},
       true,
       false,
       2},
      {"a new vertex off its curve, faces only off their curves",
       Codes({kShort}),
       Codes({kOffCurve}),
       {Codes({kOffCurve, kOffCurve}), Codes({kOffCurve})},
       true,
       true,
       6},
      {"a vertex off its curve seen before",
       Codes({kShort, kOffCurve}),
       Codes({kOffCurve}),
       {},
       true,
       true,
       0},
      {"a vertex off its curve, then a curve missing",
       Codes({kShort, kShort}),
       Codes({kOffCurve, kCurveMissing}),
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

      TypeParam healer(body);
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
TYPED_TEST(CheckAndRepairBody, AWorseRepairIsUndoneExactly) {
  const int kShort = zilkmil::kFaultShortEdge;
  const std::pair<Faults, Faults> cases[] = {
      {Codes({kShort}), Codes({kShort, kShort})},
      {Codes({kShort, kShort, kShort}), Codes({kShort, zilkmil::kFaultEdgeNeedsCurve, kShort})},
  };
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(second.size());
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(this->partition_);
    zilktest::KernelScript script;
    script.ReportInTurn("ZILKMILCheckBody", {first, second});
    TypeParam healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(Alive(healer.Body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
  }
}

// A repair that renamed the body and then failed, or a failing check, rolls back: the body has
// its old tag again, and the answer is false. The continuity switch comes back as it was.
TYPED_TEST(CheckAndRepairBody, FailuresRollBackToTheBodyUnderItsOldTag) {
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
    const zilktest::PartitionState before(this->partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    zilktest::KernelScript script;
    c.script(script);
    TypeParam healer(body);
    EXPECT_FALSE(healer.CheckAndRepairBody());
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(Alive(body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
  }
}

// Something thrown while the repair stage runs: the repair that renamed the cube is rolled back,
// the body has its old tag, and the continuity switch is as it was. An error of the geometry
// kernel makes the answer false; an abort is passed on. The throw comes from the error printer,
// which the kernel-call guard reaches at the first kernel call that fails: the scripted repair,
// or a face check of the closer look after it.
TYPED_TEST(CheckAndRepairBody, AThrowDuringTheRepairRollsItBack) {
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
                           {Codes({zilkmil::kFaultShortEdge, zilkmil::kFaultShortEdge}),
                            Codes({zilkmil::kFaultVertexNotOnCurve})})
             .Answer("ZILKMILFaceCheck", zilkmil::kResultFailure);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(this->partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    TypeParam healer(body);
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

// A clean body is left alone, checked once, when the model is not to be cleaned; otherwise the
// repair runs between two checks. A faulty body is repaired whatever the option says.
TYPED_TEST(CheckAndRepairBody, ACleanBodyIsLeftAloneOnlyWhenCleaningIsOff) {
  Gk_Option* clean = CleanModelOption();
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
    const zilktest::PartitionState before(this->partition_);
    ZILKMILSessionSetContinuityCheckFlag(0);
    const zilktest::KernelScript script;
    TypeParam healer(body);
    EXPECT_TRUE(healer.CheckAndRepairBody());
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), c.repairs);
    if (!c.faulty) {
      EXPECT_EQ(script.Calls("ZILKMILCheckBody"), c.repairs == 1 ? 2 : 1);
    }
    if (c.repairs == 0) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
    EXPECT_TRUE(Alive(healer.Body));
    EXPECT_EQ(FaultCount(healer.Body), 0);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 0);
  }
}

// Run in a process of its own in which the connector never started, so that its options were
// never registered: the option that would leave a clean body alone is not found, and the repair
// runs. Exits with 0 when it did.
template <class Healer>
void RepairWithOptionsUnregistered() {
  int code = 1;
  if (CleanModelOption() == nullptr && ZILKMILInitializeSession(1, nullptr) == zilkmil::kResultOk) {
    const int body = zilkmil::testing::VertexOffEdges(true);
    zilkmil::test::ClearInjections();
    Healer healer(body);
    const bool repaired = healer.CheckAndRepairBody();
    code = repaired && zilkmil::test::CallCount("ZILKMILRepairBody") == 1 ? 0 : 2;
    if (ZILKMILTerminateSession(1) != zilkmil::kResultOk) code = 3;
  }
  std::exit(code);
}

template <class Healer>
class CheckAndRepairBodyWithoutOptions : public ::testing::Test {};
TYPED_TEST_SUITE(CheckAndRepairBodyWithoutOptions, Healers);

TYPED_TEST(CheckAndRepairBodyWithoutOptions, ACleanBodyIsRepairedWhenTheOptionIsNotRegistered) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RepairWithOptionsUnregistered<TypeParam>(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
