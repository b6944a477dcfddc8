// The healing entries' one verdict: a run that leaves a body no list names, another kind of body,
// fewer faces or more faults is taken back with the partition exactly as it was; a run that
// cures the body is kept and answered healed; and the first-stage healer, which answered true
// after turning a damaged solid into a sheet beside an unlisted healed copy, now answers what it
// did.
#include "tplgy/healing/shared/ps_healingjudge.h"

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <cmath>
#include <string>
#include <vector>

#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_geometry.h"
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

// A cylinder of radius 10 and height 30 whose top circle keeps a range shrunk to 1e-6 along
// it, its vertex where it was: the kernel measures the boundary the ranges give, not the solid.
constexpr double kHjCylinderVolume = 3000.0 * M_PI;
int HjShrunkEdgeCylinder() {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10.0, 30.0).Shape();
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(cylinder, TopAbs_EDGE, edges);
  const TopoDS_Edge& edge = TopoDS::Edge(edges(1));
  double first = 0.0, last = 0.0;
  BRep_Tool::Range(edge, first, last);
  BRep_Builder().Range(edge, first, first + 1e-6);
  return zilktest::LoadShape(cylinder, "cylinder with a shrunk edge");
}

// The edge's range found again from its vertices: a copy of its curve in its place.
void HjRestoreRanges(int body) {
  for (int edge : zilktest::PiecesQuery(ZILKMILBodyGetEdges, body)) {
    int curve = 0, copy = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCopyEntity(curve, &copy), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &copy), zilkmil::kResultOk);
  }
}

void HjScale(int body, double factor) {
  ZILKMILMorphDef morph;
  for (int i = 0; i < 3; ++i) morph.matrix[i][i] = factor;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&morph, &transform), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(body, transform, 1e-6), zilkmil::kResultOk);
}

// A body whose vertices lie off the ranges of their edges measures less than the boundary its
// vertices give: a run restoring the ranges grows it to that boundary and is kept; a run that
// grows it beyond, or grows a body whose measure is right, is taken back.
TEST_F(HealingJudge, GrowthIsKeptOnlyTowardTheBoundaryTheVerticesGive) {
  const struct {
    const char* name;
    bool shrunk;
    void (*run)(int body);
    Ps_HealingOutcome want;
  } cases[] = {
      {"the ranges restored", true, HjRestoreRanges, Ps_HealingOutcome::kHealed},
      {"the ranges restored and the body grown", true,
       [](int body) {
         HjRestoreRanges(body);
         HjScale(body, 1.01);
       },
       Ps_HealingOutcome::kFailed},
      {"a sound box grown", false, [](int body) { HjScale(body, 1.01); },
       Ps_HealingOutcome::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.shrunk ? HjShrunkEdgeCylinder() : zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const double measured = zilkmil::testing::Amount(body);
    if (c.shrunk) {
      ASSERT_GT(zilkmil::testing::FaultCount(body), 0);
      EXPECT_LT(measured, 0.9 * kHjCylinderVolume) << "the shrunk edge measures as the cylinder";
    }
    const zilktest::PartitionState before(partition_);
    Ps_HealingJudge judge(body);
    EXPECT_TRUE(before.ExactlyAsItWas()) << "the judge's measures change nothing";
    const Ps_HealingOutcome outcome = judge.Run([&] {
      c.run(body);
      Ps_HealingLeft left;
      left.body = body;
      return left;
    });
    EXPECT_EQ(outcome, c.want) << judge.Reason();
    if (outcome == Ps_HealingOutcome::kFailed) {
      EXPECT_STREQ(judge.Reason(), "a larger body");
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
      EXPECT_NEAR(zilkmil::testing::Amount(body), kHjCylinderVolume, kHjCylinderVolume * 1e-9);
    }
    for (int tag : zilktest::BodiesOf(partition_)) ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), 0);
  }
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

// The judge measures amounts to 1e-5 only, yet a real model made smaller or larger by three
// times the change it lets pass is still caught and taken back, and a change a tenth of that
// passes: a model with rational B-spline faces (CrankArm) as read, and one with a vertex moved.
// The run scales the body about the origin, which leaves its faces, faults and names alone.
TEST_F(HealingJudgeSamples, TheAmountComparisonOutweighsTheMeasuringError) {
  using zilktest::Damage;
  using zilktest::DamageModel;
  const double tolerance = Ps_HealingJudge::kAmountTolerance;
  const struct {
    DamageModel model;
    Damage damage;
    double volumeFactor;
    const char* reason;  // "" when the amount passes
  } cases[] = {
      {DamageModel::kCrankArm, Damage::kNone, 1.0 - 3.0 * tolerance, "a smaller body"},
      {DamageModel::kCrankArm, Damage::kNone, 1.0 + 3.0 * tolerance, "a larger body"},
      {DamageModel::kCrankArm, Damage::kNone, 1.0 - 0.1 * tolerance, ""},
      {DamageModel::kPumpNut, Damage::kVertexMovedSmall, 1.0 - 3.0 * tolerance, "a smaller body"},
      {DamageModel::kPumpNut, Damage::kVertexMovedSmall, 1.0 + 0.1 * tolerance, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(zilktest::DamageModelName(c.model)) + " / " +
                 zilktest::DamageName(c.damage) + " / " + std::to_string(c.volumeFactor));
    const int body = zilktest::LoadDamagedModel(c.model, c.damage);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    Ps_HealingJudge judge(body);
    const Ps_HealingOutcome outcome = judge.Run([&] {
      const double s = std::cbrt(c.volumeFactor);
      ZILKMILMorphDef scale;
      for (int i = 0; i < 3; ++i) scale.matrix[i][i] = s;
      int transform = 0;
      EXPECT_EQ(ZILKMILCreateTransform(&scale, &transform), zilkmil::kResultOk);
      EXPECT_EQ(ZILKMILBodyTransform(body, transform, 1e-8), zilkmil::kResultOk);
      Ps_HealingLeft left;
      left.body = body;
      return left;
    });
    if (*c.reason != '\0') {
      EXPECT_EQ(outcome, Ps_HealingOutcome::kFailed);
      EXPECT_STREQ(judge.Reason(), c.reason);
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      EXPECT_STRNE(judge.Reason(), "a smaller body");
      EXPECT_STRNE(judge.Reason(), "a larger body");
    }
    for (int tag : zilktest::BodiesOf(partition_)) ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), 0);
  }
}

}  // namespace
