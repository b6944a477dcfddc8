// Healing on damaged sample models of the catalogue (zilktest/heal_damage.h), case by case beside
// the sweep: the kernel refusals the healers meet on real models are expected ones, handled and
// never reported as assertions; an edge whose range was shrunk along its curve, a periodic
// face's pcurves shifted along its surface and a face reversed in its shell are healed in place
// by both stages and the cocoon, the undamaged model's volume given back, and a folded B-spline
// patch is unfolded. The smallest models, so that the sanitized run takes them too (and CrankArm
// for its B-spline patch).
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilktest::Damage;
using zilktest::DamageModel;

class HealingDamageRepairs : public TopologySession {};

// Cases that met refusals the healers handle (an edge repair the kernel refuses and that falls
// back on a grown tolerance, tolerances lowered where the kernel allows it, a distance to a curve
// in parameter space): whatever each run answers, no assertion is reported, a failure leaves the
// partition as it was, and no run leaves more faults than it found.
TEST_F(HealingDamageRepairs, ExpectedRefusalsAreNotReported) {
  const struct {
    DamageModel model;
    Damage damage;
    bool secondStage;
  } cases[] = {
      {DamageModel::kPumpTopCover, Damage::kVertexMovedLarge, true},
      {DamageModel::kPumpTopCover, Damage::kPCurvesShifted, true},
      {DamageModel::kPumpTopCover, Damage::kPCurvesShifted, false},
      {DamageModel::kPumpTopCover, Damage::kSurfaceScaled, false},
      {DamageModel::kCrankArm, Damage::kNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(zilktest::DamageModelName(c.model)) + " / " +
                 zilktest::DamageName(c.damage) + (c.secondStage ? " / stage 2" : " / stage 1"));
    const int body = zilktest::LoadDamagedModel(c.model, c.damage);
    ASSERT_NE(body, 0);
    const int faultsBefore = zilkmil::testing::FaultCount(body);
    const zilktest::PartitionState before(partition_);
    const zilktest::AssertionRecorder assertions;

    Ps_HealingOutcome outcome = Ps_HealingOutcome::kFailed;
    int left = body;
    if (c.secondStage) {
      Ps_Healer2 healer(body);
      static_cast<void>(healer.RunHealing());
      outcome = healer.Outcome;
      left = healer.Body;
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    } else {
      Ps_Healer healer(body);
      static_cast<void>(healer.RunHealing());
      outcome = healer.Outcome;
      left = healer.Body;
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    }

    EXPECT_EQ(assertions.Count(), 0)
        << "the last at " << assertions.LastFile() << "(" << assertions.LastLine() << ")";
    if (outcome == Ps_HealingOutcome::kFailed) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      EXPECT_LE(zilkmil::testing::FaultCount(left), faultsBefore);
    }
  }
}

// Damages both stages heal in place: an edge's range shrunk to 1e-6 along its curve (its end
// vertex off the curve's end, though on the curve), whose range is found again from its vertices;
// a periodic face's pcurves shifted by half a period (missing their edges), which are made again
// from the edges; and, in the second stage, a face reversed in its shell, whose shell the
// whole-body repair orients again. Healed: no fault, the analyzer's consent, the undamaged
// model's volume, the same body, every face with its name and colour, no assertion reported, and
// the second stage tells which repair it kept.
TEST_F(HealingDamageRepairs, HealedInPlaceWithTheUndamagedVolume) {
  enum class Kept { kNone, kRange, kPCurves, kShell };
  const struct {
    DamageModel model;
    Damage damage;
    bool secondStage;
    Kept kept;  // the boundary repair the second stage reports
  } cases[] = {
      {DamageModel::kPumpTopCover, Damage::kEdgeShrunk, false, Kept::kNone},
      {DamageModel::kPumpTopCover, Damage::kPCurvesShifted, false, Kept::kNone},
      {DamageModel::kPumpNut, Damage::kPCurvesShifted, false, Kept::kNone},
      {DamageModel::kPumpTopCover, Damage::kEdgeShrunk, true, Kept::kRange},
      {DamageModel::kPumpNut, Damage::kPCurvesShifted, true, Kept::kPCurves},
      {DamageModel::kPumpTopCover, Damage::kFaceReversed, true, Kept::kShell},
      {DamageModel::kPumpNut, Damage::kFaceReversed, true, Kept::kShell},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(zilktest::DamageModelName(c.model)) + " / " +
                 zilktest::DamageName(c.damage) + (c.secondStage ? " / stage 2" : " / stage 1"));
    const int intact = zilktest::LoadDamagedModel(c.model, Damage::kNone);
    ASSERT_NE(intact, 0);
    const double volume = zilkmil::testing::Amount(intact);
    const int body = zilktest::LoadDamagedModel(c.model, c.damage);
    ASSERT_NE(body, 0);
    ASSERT_GT(zilkmil::testing::FaultCount(body), 0) << "the kernel's check sees the damage";
    const auto labels = zilkmil::testing::FaceLabels({body});
    const zilktest::AssertionRecorder assertions;

    Ps_HealingOutcome outcome = Ps_HealingOutcome::kFailed;
    int left = 0;
    if (c.secondStage) {
      Ps_Healer2 healer(body);
      EXPECT_TRUE(healer.RunHealing());
      outcome = healer.Outcome;
      left = healer.Body;
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
      const Ps_BoundaryRepairs& kept = healer.BoundaryRepairs;
      EXPECT_EQ(kept.edgesReranged > 0, c.kept == Kept::kRange);
      EXPECT_EQ(kept.facesRemade > 0, c.kept == Kept::kPCurves);
      EXPECT_EQ(kept.shellsTurned > 0, c.kept == Kept::kShell);
      EXPECT_EQ(kept.patchesUnfolded, 0);
    } else {
      Ps_Healer healer(body);
      EXPECT_TRUE(healer.RunHealing());
      outcome = healer.Outcome;
      left = healer.Body;
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    }

    EXPECT_EQ(outcome, Ps_HealingOutcome::kHealed);
    EXPECT_EQ(left, body);
    EXPECT_EQ(assertions.Count(), 0)
        << "the last at " << assertions.LastFile() << "(" << assertions.LastLine() << ")";
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    EXPECT_NEAR(zilkmil::testing::Amount(body), volume, 1e-6 * volume);
    EXPECT_EQ(zilkmil::testing::FaceLabels({body}), labels);
    const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
    ASSERT_FALSE(shape.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  }
}

// A B-spline patch folded by a pole pulled past its neighbour (CrankArm): the surface runs away
// from the face's edges, which the check finds off their pcurves with loops that do not chain.
// The first stage puts the pole back between its neighbours across the fold: healed in place,
// valid by the analyzer too, every name and colour on a face left, and the fold's extra volume
// gone (the surface is near the undamaged one again, not equal to it). The second stage unfolds
// it as well and is left with the tangent breaks the model has undamaged, which it does not cure.
TEST_F(HealingDamageRepairs, FoldedPatchIsUnfolded) {
  const int intact = zilktest::LoadDamagedModel(DamageModel::kCrankArm, Damage::kNone);
  ASSERT_NE(intact, 0);
  const double volume = zilkmil::testing::Amount(intact);
  const int undamagedFaults = zilkmil::testing::FaultCount(intact);
  for (const bool secondStage : {false, true}) {
    SCOPED_TRACE(secondStage ? "stage 2" : "stage 1");
    const int body = zilktest::LoadDamagedModel(DamageModel::kCrankArm, Damage::kPatchFolded);
    ASSERT_NE(body, 0);
    const double folded = zilkmil::testing::Amount(body);
    ASSERT_GT(zilkmil::testing::FaultCount(body), undamagedFaults);
    const auto labels = zilkmil::testing::FaceLabels({body});

    if (secondStage) {
      Ps_Healer2 healer(body);
      static_cast<void>(healer.RunHealing());
      EXPECT_EQ(healer.Outcome, Ps_HealingOutcome::kImproved);
      EXPECT_EQ(healer.Body, body);
      EXPECT_EQ(healer.BoundaryRepairs.patchesUnfolded, 1);
      EXPECT_EQ(zilkmil::testing::FaultCount(body), undamagedFaults);
    } else {
      Ps_Healer healer(body);
      EXPECT_TRUE(healer.RunHealing());
      EXPECT_EQ(healer.Body, body);
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
      EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
      const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
      ASSERT_FALSE(shape.IsNull());
      EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    }
    // The first stage splits faces at the model's tangent breaks: each piece keeps the labels.
    const auto now = zilkmil::testing::FaceLabels({body});
    for (const auto& label : labels)
      EXPECT_TRUE(std::binary_search(now.begin(), now.end(), label)) << label.first << " lost";
    const double healed = zilkmil::testing::Amount(body);
    EXPECT_LT(std::fabs(healed - volume), std::fabs(folded - volume) / 100.0)
        << "healed " << healed << ", folded " << folded << ", undamaged " << volume;
  }
}

// The cocoon heals each body with the second stage and reports per body what it kept: three
// damaged copies of Pump_Nut (an edge shrunk, pcurves shifted, a face reversed) are each healed
// in place with the undamaged volume and their labels, the report line naming the boundary repair
// that healed it, one message per body.
TEST_F(HealingDamageRepairs, CocoonReportsTheBoundaryRepairsPerBody) {
  ASSERT_FALSE(Ps_OptionDoc::DoHealing->SetValue(true).IsFailure());
  const int intact = zilktest::LoadDamagedModel(DamageModel::kPumpNut, Damage::kNone);
  ASSERT_NE(intact, 0);
  const double volume = zilkmil::testing::Amount(intact);
  const Damage damages[] = {Damage::kEdgeShrunk, Damage::kPCurvesShifted, Damage::kFaceReversed};
  std::vector<int> bodies;
  std::vector<std::vector<std::pair<std::string, std::vector<double>>>> labels;
  const Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
  for (const Damage damage : damages) {
    bodies.push_back(zilktest::LoadDamagedModel(DamageModel::kPumpNut, damage));
    ASSERT_NE(bodies.back(), 0);
    labels.push_back(zilkmil::testing::FaceLabels({bodies.back()}));
    cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(bodies.back()));
  }
  const zilktest::TextEventRecorder messages;
  cocoon->HealBodies();

  const std::vector<Ps_CocoonHealReport>& reports = cocoon->HealReports();
  ASSERT_EQ(reports.size(), 3u);
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(zilktest::DamageName(damages[i]));
    const Ps_CocoonHealReport& report = reports[i];
    EXPECT_EQ(report.result, Ps_CocoonHealResult::kHealed);
    EXPECT_EQ(report.bodies, std::vector<int>{bodies[i]});
    EXPECT_EQ(report.faultsAfter, 0);
    EXPECT_EQ(report.edgesReranged > 0, damages[i] == Damage::kEdgeShrunk);
    EXPECT_EQ(report.facesRemade > 0, damages[i] == Damage::kPCurvesShifted);
    EXPECT_EQ(report.shellsTurned > 0, damages[i] == Damage::kFaceReversed);
    EXPECT_EQ(zilkmil::testing::FaultCount(bodies[i]), 0);
    EXPECT_NEAR(zilkmil::testing::Amount(bodies[i]), volume, 1e-6 * volume);
    EXPECT_EQ(zilkmil::testing::FaceLabels({bodies[i]}), labels[i]);
  }
  std::vector<std::string> lines;
  for (const std::string& message : messages.Messages())
    if (message.rfind("Healing of body ", 0) == 0) lines.push_back(message);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("kept: 1 edge ranges"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("1 faces' pcurves"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("1 shell orientations"), std::string::npos) << lines[2];
}

}  // namespace
