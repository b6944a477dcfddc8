// Healing on damaged sample models of the catalogue (zilktest/heal_damage.h), case by case beside
// the sweep: the kernel refusals the healers meet on real models are expected ones, handled and
// never reported as assertions; an edge whose range was shrunk along its curve, and a periodic
// face's pcurves shifted along its surface, are healed in place, the undamaged model's volume
// given back. The smallest models, so that the sanitized run
// takes them too.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/topology_fixture.h"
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

// The name and colour of every face of the body, sorted.
std::vector<std::pair<std::string, std::vector<double>>> HrLabels(int body) {
  std::vector<std::pair<std::string, std::vector<double>>> labels;
  for (int face : zilktest::FacesOfBody(body))
    labels.emplace_back(zilkmil::testing::NameOf(face), zilkmil::testing::ColourOf(face));
  std::sort(labels.begin(), labels.end());
  return labels;
}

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

// Damages the first stage heals in place: an edge's range shrunk to 1e-6 along its curve (its end
// vertex off the curve's end, though on the curve), whose range is found again from its vertices;
// a periodic face's pcurves shifted by half a period (missing their edges), which are made again
// from the edges. Healed: no fault, the analyzer's consent, the undamaged model's volume, the same
// body, every face with its name and colour, and no assertion reported.
TEST_F(HealingDamageRepairs, HealedInPlaceWithTheUndamagedVolume) {
  const struct {
    DamageModel model;
    Damage damage;
  } cases[] = {
      {DamageModel::kPumpTopCover, Damage::kEdgeShrunk},
      {DamageModel::kPumpTopCover, Damage::kPCurvesShifted},
      {DamageModel::kPumpNut, Damage::kPCurvesShifted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(zilktest::DamageModelName(c.model)) + " / " +
                 zilktest::DamageName(c.damage));
    const int intact = zilktest::LoadDamagedModel(c.model, Damage::kNone);
    ASSERT_NE(intact, 0);
    const double volume = zilkmil::testing::Amount(intact);
    const int body = zilktest::LoadDamagedModel(c.model, c.damage);
    ASSERT_NE(body, 0);
    ASSERT_GT(zilkmil::testing::FaultCount(body), 0) << "the kernel's check sees the damage";
    const auto labels = HrLabels(body);
    const zilktest::AssertionRecorder assertions;

    Ps_Healer healer(body);
    EXPECT_TRUE(healer.RunHealing());

    EXPECT_EQ(healer.Outcome, Ps_HealingOutcome::kHealed);
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    EXPECT_EQ(assertions.Count(), 0)
        << "the last at " << assertions.LastFile() << "(" << assertions.LastLine() << ")";
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    EXPECT_NEAR(zilkmil::testing::Amount(body), volume, 1e-6 * volume);
    EXPECT_EQ(HrLabels(body), labels);
    const TopoDS_Shape shape = zilktest::KernelBodyShape(body);
    ASSERT_FALSE(shape.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  }
}

}  // namespace
