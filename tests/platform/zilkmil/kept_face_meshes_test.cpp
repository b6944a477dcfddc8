// The body check keeps the face-against-face test's meshes and pair answers from one check to the
// next: after every kind of change (a vertex moved, a face given another surface, faces lifted out
// and deleted, a rollback) a check that takes what it kept reports exactly what a check from
// nothing reports, on real models damaged the ways healing meets; what is kept follows the live
// faces.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <string>
#include <vector>

#include "zilkmil_testing/test_hooks.h"
#include "zilktest/heal_damage.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

namespace {

using namespace zilkmil;
using zilktest::Damage;
using zilktest::DamageModel;

// The entities a body call lists, released.
std::vector<int> Listed(ZILKMILResult (*list)(int, int*, int**), int body) {
  int n = 0;
  int* items = nullptr;
  EXPECT_EQ(list(body, &n, &items), kResultOk);
  std::vector<int> out(items, items + (n > 0 ? n : 0));
  if (items) {
    EXPECT_EQ(ZILKMILMemoryRelease(items), kResultOk);
  }
  return out;
}

std::vector<ZILKMILCheckError> CheckKept(int body) {
  test::KeepCheckResults(true);
  return zilkmil::testing::CheckRecords(body, zilkmil::testing::EverySwitch());
}

std::vector<ZILKMILCheckError> CheckAnew(int body) {
  test::KeepCheckResults(false);
  std::vector<ZILKMILCheckError> out =
      zilkmil::testing::CheckRecords(body, zilkmil::testing::EverySwitch());
  test::KeepCheckResults(true);
  return out;
}

std::string Describe(const std::vector<ZILKMILCheckError>& faults) {
  std::string out;
  for (const ZILKMILCheckError& f : faults)
    out += "\n  code " + std::to_string(f.code) + " on " + std::to_string(f.entity) + "/" +
           std::to_string(f.entity_2) + " at " + std::to_string(f.position.x) + " " +
           std::to_string(f.position.y) + " " + std::to_string(f.position.z);
  return out;
}

// The face-against-face records of a check, in its order.
std::vector<ZILKMILCheckError> Crossings(const std::vector<ZILKMILCheckError>& faults) {
  std::vector<ZILKMILCheckError> out;
  for (const ZILKMILCheckError& f : faults)
    if (f.code == kFaultFacesInconsistent) out.push_back(f);
  return out;
}

// The same faces-crossing records in the same order, positions to the bit. (The other parts of
// the check give their records in an order that may differ from run to run: the engine's
// analyzer lists a vertex's faults in the order of its own maps.)
void ExpectSame(const std::vector<ZILKMILCheckError>& all_kept,
                const std::vector<ZILKMILCheckError>& all_anew) {
  const std::vector<ZILKMILCheckError> kept = Crossings(all_kept), anew = Crossings(all_anew);
  bool same = kept.size() == anew.size();
  for (size_t i = 0; same && i < kept.size(); ++i)
    same = kept[i].code == anew[i].code && kept[i].entity == anew[i].entity &&
           kept[i].entity_2 == anew[i].entity_2 && kept[i].position.x == anew[i].position.x &&
           kept[i].position.y == anew[i].position.y && kept[i].position.z == anew[i].position.z;
  EXPECT_TRUE(same) << "kept:" << Describe(kept) << "\nanew:" << Describe(anew);
}

ZILKMILVector PointOf(int vertex) {
  int point = 0;
  ZILKMILPointDef def{};
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), kResultOk);
  return def.position;
}

// The body's first vertex moved halfway to its last one: the faces round it now cut across the
// body.
void MoveVertex(int body) {
  const std::vector<int> vertices = Listed(ZILKMILBodyGetVertices, body);
  ASSERT_GE(vertices.size(), 2u);
  const ZILKMILVector a = PointOf(vertices.front()), b = PointOf(vertices.back());
  ZILKMILPointDef def{{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}};
  int point = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
  ASSERT_EQ(ZILKMILVertexAttachPoint(1, &vertices.front(), &point), kResultOk);
}

// A face given its surface offset: the first face reported crossing another (else one in the
// middle of the body) moves off where it was, and its crossings with it.
void ChangeSurface(int body) {
  const std::vector<int> faces = Listed(ZILKMILBodyGetFaces, body);
  ASSERT_GE(faces.size(), 4u);
  const std::vector<ZILKMILCheckError> crossings = Crossings(CheckAnew(body));
  const int face = crossings.empty() ? faces[faces.size() / 4] : crossings.front().entity;
  ZILKMILOffsetSurfaceDef def;
  ASSERT_EQ(ZILKMILFaceGetSurface(face, &def.base_surface), kResultOk);
  def.distance = 0.5;
  int surface = 0;
  ASSERT_EQ(ZILKMILCreateOffsetSurface(&def, &surface), kResultOk);
  const ZILKMILLogical sense = 1;
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &surface, &sense), kResultOk);
}

// Two faces lifted out into bodies of their own (what is left of a solid becomes a sheet), and
// those bodies deleted.
void DeleteFaces(int body) {
  const std::vector<int> faces = Listed(ZILKMILBodyGetFaces, body);
  ASSERT_GE(faces.size(), 4u);
  const int lifted[] = {faces[1], faces[faces.size() / 2]};
  int na = 0, nb = 0;
  int *a = nullptr, *sa = nullptr, *b = nullptr, *sb = nullptr;
  ASSERT_EQ(ZILKMILBodyUnhookFaces(2, lifted, 4, 4, 0, &na, &a, &sa, &nb, &b, &sb), kResultOk);
  const std::vector<int> made(b, b + (nb > 0 ? nb : 0));
  for (int* held : {a, sa, b, sb})
    if (held) {
      EXPECT_EQ(ZILKMILMemoryRelease(held), kResultOk);
    }
  ASSERT_FALSE(made.empty());
  ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(made.size()), made.data()), kResultOk);
}

// A model: a sample damaged as healing meets it, or two copies of one overlapping, whose faces
// cross all over.
struct ModelCase {
  const char* name;
  DamageModel model;
  Damage damage;
  bool overlapping;
};

TopoDS_Shape MakeModel(const ModelCase& c) {
  const TopoDS_Shape shape = zilktest::DamagedShape(c.model, c.damage);
  if (!c.overlapping || shape.IsNull()) return shape;
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(box.CornerMin(), box.CornerMax()) * 0.2);
  TopoDS_Compound both;
  BRep_Builder builder;
  builder.MakeCompound(both);
  builder.Add(both, shape);
  builder.Add(both, BRepBuilderAPI_Transform(shape, shift, Standard_True).Shape());
  return both;
}

class KeptFaceMeshes : public ZilkmilSession, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(KeptFaceMeshes, KeptAnswersAreTheAnswersFromNothingAfterEveryChange) {
  const ModelCase& c = GetParam();
  const int body = zilktest::LoadShape(MakeModel(c), c.name);
  ASSERT_NE(body, 0);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::vector<ZILKMILCheckError> first = CheckKept(body);
  ExpectSame(first, CheckAnew(body));
  EXPECT_EQ(test::KeptFaceMeshes(), Listed(ZILKMILBodyGetFaces, body).size());

  struct Edit {
    const char* name;
    void (*apply)(int);
  };
  const Edit edits[] = {
      {"a vertex moved", MoveVertex},
      {"a face given another surface", ChangeSurface},
      {"faces lifted out and deleted", DeleteFaces},
  };
  int crossing = 0;
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    edit.apply(body);
    if (HasFatalFailure()) return;
    const std::vector<ZILKMILCheckError> kept = CheckKept(body);
    ExpectSame(kept, CheckAnew(body));
    crossing += static_cast<int>(Crossings(kept).size());
    // A second check of the unchanged body takes everything it can from the first.
    ExpectSame(CheckKept(body), kept);
  }
  // Where faces cross, the pair answers kept that say so were put to the test.
  if (c.overlapping) {
    EXPECT_GT(crossing, 0);
  }

  SCOPED_TRACE("rolled back");
  zilkmil::testing::GotoMilestone(milestone);
  const std::vector<ZILKMILCheckError> back = CheckKept(body);
  ExpectSame(back, CheckAnew(body));
  ExpectSame(back, first);
  // The state checked first is back, and so is that check's answer; checked again from its first
  // part, with the meshes kept, it answers the same.
  test::ForgetKeptChecks();
  ExpectSame(CheckKept(body), back);
  // The lifted and deleted faces are gone again: only the body's faces keep meshes.
  EXPECT_EQ(test::KeptFaceMeshes(), Listed(ZILKMILBodyGetFaces, body).size());
}

INSTANTIATE_TEST_SUITE_P(
    Models, KeptFaceMeshes,
    ::testing::Values(
        ModelCase{"PumpNutVertexMoved", DamageModel::kPumpNut, Damage::kVertexMovedLarge, false},
        ModelCase{"CrankArmSurfaceScaled", DamageModel::kCrankArm, Damage::kSurfaceScaled, false},
        ModelCase{"BottomFaceReversed", DamageModel::kBottom, Damage::kFaceReversed, false},
        ModelCase{"TwoPumpNutsOverlapping", DamageModel::kPumpNut, Damage::kNone, true}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
