// The healing entries' one verdict: a run that leaves a body no list names, another kind of body,
// fewer faces or more faults is taken back with the partition exactly as it was; a run that
// cures the body is kept and answered healed; and the first-stage healer, which answered true
// after turning a damaged solid into a sheet beside an unlisted healed copy, now answers what it
// did.
#include "tplgy/healing/shared/ps_healingjudge.h"

#include <string>
#include <vector>

#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;

class HealingJudge : public TopologySession {};
// The sample models' cases: slow, kept out of the sanitized run.
class HealingJudgeSamples : public TopologySession {};

// A run that does one thing to a clean cube.
struct HjCase {
  const char* name;
  Ps_HealingLeft (*run)(int body);
  Ps_HealingOutcome want;
};

int HjSquare() {
  return zilkmil::testing::PolygonSheet("square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                        {0, 1, 2, 3});
}

TEST_F(HealingJudge, AWorseRunIsTakenBackAndAnsweredFailed) {
  const HjCase cases[] = {
      {"nothing done",
       [](int body) {
         Ps_HealingLeft left;
         left.body = body;
         return left;
       },
       Ps_HealingOutcome::kHealed},
      {"a body left that no list names",
       [](int body) {
         EXPECT_NE(HjSquare(), 0);
         Ps_HealingLeft left;
         left.body = body;
         return left;
       },
       Ps_HealingOutcome::kFailed},
      {"the solid turned into a sheet in place",
       [](int body) {
         EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
         Ps_HealingLeft left;
         left.body = HjSquare();
         return left;
       },
       Ps_HealingOutcome::kFailed},
      {"the body deleted",
       [](int body) {
         EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
         return Ps_HealingLeft();
       },
       Ps_HealingOutcome::kFailed},
      {"a face taken out",
       [](int body) {
         const std::vector<int> faces = zilktest::FacesOfBody(body);
         // The solid region (after the exterior one) made void, so that a face can go.
         const std::vector<int> regions = zilktest::PiecesQuery(ZILKMILBodyGetLumps, body);
         EXPECT_EQ(ZILKMILRegionMakeVoid(regions.back()), zilkmil::kResultOk);
         EXPECT_EQ(ZILKMILFaceDeleteFromSheetBody(faces.front()), zilkmil::kResultOk);
         Ps_HealingLeft left;
         left.body = body;
         return left;
       },
       Ps_HealingOutcome::kFailed},
      {"replaced by itself and a listed sheet",
       [](int body) {
         Ps_HealingLeft left;
         left.body = body;
         left.results.Add(body);
         left.results.Add(HjSquare());
         return left;
       },
       Ps_HealingOutcome::kHealed},
      {"replaced by a sheet of fewer faces",
       [](int body) {
         Ps_HealingLeft left;
         left.body = body;
         left.results.Add(HjSquare());
         return left;
       },
       Ps_HealingOutcome::kFailed},
      {"a face's name taken off",
       [](int body) {
         const std::vector<int> faces = zilktest::FacesOfBody(body);
         int definition = 0, attrib = 0;
         EXPECT_EQ(ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_NAME", &definition),
                   zilkmil::kResultOk);
         EXPECT_EQ(ZILKMILEntityGetFirstAttrib(faces.front(), definition, &attrib),
                   zilkmil::kResultOk);
         EXPECT_EQ(ZILKMILDeleteEntity(1, &attrib), zilkmil::kResultOk);
         Ps_HealingLeft left;
         left.body = body;
         return left;
       },
       Ps_HealingOutcome::kFailed},
      {"a listed result deleted",
       [](int body) {
         int sheet = HjSquare();
         EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
         Ps_HealingLeft left;
         left.body = body;
         left.results.Add(sheet);
         return left;
       },
       Ps_HealingOutcome::kFailed},
  };
  for (const HjCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    Ps_HealingJudge judge(body);
    EXPECT_EQ(judge.FaultsBefore(), 0);
    const Ps_HealingOutcome outcome = judge.Run([&] { return c.run(body); });
    EXPECT_EQ(outcome, c.want) << judge.Reason();
    if (outcome == Ps_HealingOutcome::kFailed) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
    for (int tag : zilktest::BodiesOf(partition_)) ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), 0);
  }
}

// A run that cures a body keeps the cure: the cube whose corner lies off its edges comes back
// clean under its tag.
TEST_F(HealingJudge, ACureStandsAndIsAnsweredHealed) {
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  Ps_Healer healer(body);
  EXPECT_TRUE(healer.RunHealing());
  EXPECT_EQ(healer.Outcome, Ps_HealingOutcome::kHealed);
  EXPECT_EQ(healer.Body, body);
  EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
}

// The damaged sample models that the first stage turned into a sheet of some of their faces,
// leaving a modified solid beside it that no list named: now healed in place as the solid it
// was, named, or answered failed with the partition exactly as it was. Never true with a body
// of another kind, never a body left unnamed.
TEST_F(HealingJudgeSamples, TheFirstStageNeverTurnsADamagedSolidIntoASheet) {
  using zilktest::Damage;
  using zilktest::DamageModel;
  const std::pair<DamageModel, Damage> cases[] = {
      {DamageModel::kPumpTopCover, Damage::kEdgeShrunk},
      {DamageModel::kPumpNut, Damage::kEdgeShrunk},
      {DamageModel::kPumpNut, Damage::kPCurvesShifted},
      {DamageModel::kCrankArm, Damage::kEdgeTolerance10},
  };
  for (const auto& [model, damage] : cases) {
    SCOPED_TRACE(std::string(zilktest::DamageModelName(model)) + " / " +
                 zilktest::DamageName(damage));
    const int body = zilktest::LoadDamagedModel(model, damage);
    ASSERT_NE(body, 0);
    const std::string name = zilkmil::testing::NameOf(body);
    const std::vector<int> bodies = zilktest::SortedBodiesOf(partition_);
    const zilktest::PartitionState before(partition_);
    Ps_Healer healer(body);
    const bool healed = healer.RunHealing();
    EXPECT_EQ(healed, healer.Outcome == Ps_HealingOutcome::kHealed);
    if (healer.Outcome == Ps_HealingOutcome::kFailed) {
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else if (healer.ResultBodies.IsEmpty()) {
      ASSERT_TRUE(Alive(healer.Body));
      int type = 0;
      ASSERT_EQ(ZILKMILBodyGetType(healer.Body, &type), zilkmil::kResultOk);
      EXPECT_EQ(type, zilkmil::kBodyTypeSolid);
      EXPECT_EQ(zilkmil::testing::NameOf(healer.Body), name);
      EXPECT_EQ(zilktest::SortedBodiesOf(partition_).size(), bodies.size())
          << "a body left beside the healed one";
    }
    for (int tag : zilktest::BodiesOf(partition_)) ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), 0);
  }
}

}  // namespace
