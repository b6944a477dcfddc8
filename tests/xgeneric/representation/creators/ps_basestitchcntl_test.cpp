// The stitch control: its own cocoon of the given bodies (null entries dropped), shared by its
// copies; no cocoon and no sewing when built without one; a single sheet left as it is; the
// cube's six sheets sewn into the solid; and no face lost when the sewing fails, in either
// variant (a refused sewing, a sewn body whose check finds fault 1).
#include "representation/creators/ps_basestitchcntl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/body_pieces.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/test_models.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;

std::vector<int> BscTags(const Ps_CocoonTag* cocoon) {
  std::vector<int> tags;
  for (Ps_BodyTag* body : cocoon->FetchBodies()) tags.push_back(Ps_TagValue(body));
  return tags;
}

class StitchControlTest : public TopologySession {
 protected:
  void TearDown() override {
    DeleteAll();
    TopologySession::TearDown();
  }

  // One sheet body per face of the 10 mm cube, the cube itself deleted.
  static std::vector<int> CubeSheets() { return SheetsOf("box10.brep"); }

  void DeleteAll() {
    std::vector<int> all = PartitionBodies();
    if (!all.empty()) {
      EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), zilkmil::kResultOk);
    }
  }

  static Ps_CocoonTag* CocoonOf(Ps_CocoonTag& cocoon, const std::vector<int>& tags) {
    for (int tag : tags) cocoon.AddBody(Ps_TagPointer<Ps_BodyTag>(tag));
    return &cocoon;
  }

  // Every body the cocoon lists is alive and is all the partition holds; their faces and area.
  void ExpectEveryFace(const Ps_CocoonTag* cocoon, size_t faces, double area) {
    std::vector<int> listed = BscTags(cocoon);
    size_t count = 0;
    for (int body : listed) {
      ASSERT_TRUE(Alive(body)) << body;
      count += List(ZILKMILBodyGetFaces, body).size();
    }
    EXPECT_EQ(count, faces);
    EXPECT_NEAR(zilktest::AreaOfBodies(listed), area, 1e-9);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(PartitionBodies(), listed) << "every body left is listed";
  }
};

// The given cocoon's bodies without its null entries, in their order, in a cocoon of the
// controller's own: the given one is not changed and not shared. Copies share the controller's.
TEST_F(StitchControlTest, OwnCocoonOfTheGivenBodiesSharedByCopies) {
  const std::vector<int> sheets = CubeSheets();
  Ps_CocoonTag given;
  given.AddBody(Ps_TagPointer<Ps_BodyTag>(sheets[0]));
  given.AppendBodies(ZILKDynamicArray<Ps_BodyTag*>(1, nullptr));
  given.AddBody(Ps_TagPointer<Ps_BodyTag>(sheets[2]));
  given.AddBody(Ps_TagPointer<Ps_BodyTag>(sheets[1]));
  Ps_BaseStitchCntl control(&given, nullptr, nullptr);
  ASSERT_NE(control.GetCocoon(), nullptr);
  EXPECT_NE(control.GetCocoon(), &given);
  EXPECT_EQ(BscTags(control.GetCocoon()), (std::vector<int>{sheets[0], sheets[2], sheets[1]}));
  EXPECT_EQ(given.GetNumberOfBodies(), 4);

  Ps_BaseStitchCntl copy(control);
  Ps_BaseStitchCntl assigned(nullptr, nullptr, nullptr);
  assigned = control;
  copy.GetCocoon()->AddBody(Ps_TagPointer<Ps_BodyTag>(sheets[3]));
  EXPECT_EQ(control.GetCocoon(), copy.GetCocoon());
  EXPECT_EQ(assigned.GetCocoon(), control.GetCocoon());
  EXPECT_EQ(BscTags(control.GetCocoon()).back(), sheets[3]);
  EXPECT_EQ(given.GetNumberOfBodies(), 4);
}

// Without a cocoon there is nothing to sew: null for the cocoon, 0x1000002 for the sewing, and
// the sheets as they were.
TEST_F(StitchControlTest, NoCocoonNoSewing) {
  const std::vector<int> sheets = CubeSheets();
  Ps_BaseStitchCntl control(nullptr, nullptr, nullptr);
  EXPECT_EQ(control.GetCocoon(), nullptr);
  zilktest::KernelScript script;
  EXPECT_EQ(control.Stitch(), zilk_result::kNullArgument);
  EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), 0);
  std::vector<int> sorted = sheets;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(PartitionBodies(), sorted);
}

// One sheet: nothing to sew, success, that body alone in the cocoon.
TEST_F(StitchControlTest, OneSheetStaysAsItIs) {
  const std::vector<int> sheets = CubeSheets();
  Ps_CocoonTag given;
  Ps_BaseStitchCntl control(CocoonOf(given, {sheets[4]}), nullptr, nullptr);
  zilktest::KernelScript script;
  EXPECT_EQ(control.Stitch(), zilk_result::kSuccess);
  EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), 0);
  EXPECT_EQ(BscTags(control.GetCocoon()), std::vector<int>{sheets[4]});
  EXPECT_NEAR(Amount(sheets[4]), 100.0, 1e-9);
}

// Which variant a case runs: the option that chooses it.
struct BscVariant {
  const char* name;
  bool rollback;
};
const BscVariant kBscVariants[] = {{"sewing copies", true}, {"sewing in place", false}};

// The cube's six sheets sew into the one valid solid, which the cocoon then lists alone.
TEST_F(StitchControlTest, CubeSheetsSewnIntoTheSolid) {
  for (const BscVariant& variant : kBscVariants) {
    SCOPED_TRACE(variant.name);
    ASSERT_TRUE(Ps_OptionDoc::RollbackSewOnError->SetValue(variant.rollback).IsSuccess());
    Ps_CocoonTag given;
    Ps_BaseStitchCntl control(CocoonOf(given, CubeSheets()), nullptr, nullptr);
    EXPECT_EQ(control.Stitch(), zilk_result::kSuccess);
    ASSERT_EQ(control.GetCocoon()->GetNumberOfBodies(), 1);
    const int solid = BscTags(control.GetCocoon())[0];
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(solid, &type), zilkmil::kResultOk);
    EXPECT_EQ(type, zilkmil::kBodyTypeSolid);
    EXPECT_EQ(FaultCount(solid), 0);
    EXPECT_NEAR(Amount(solid), 1000.0, 1e-9);
    ExpectEveryFace(control.GetCocoon(), 6, 600.0);
    DeleteAll();
  }
  Ps_OptionDoc::RollbackSewOnError->ResetToDefault();
}

// A failed sewing answers the stitcher's failure and loses no face, in either variant: a sewing
// the kernel refuses, and one whose sewn solid the check finds fault 1 on every time (sewing in
// place has then sewn the sheets into that solid: the cocoon lists it, not the sheets it took).
TEST_F(StitchControlTest, FailedSewingKeepsEveryFace) {
  const struct {
    const char* name;
    bool refused;
  } failures[] = {{"refused sewing", true}, {"fault 1 on the sewn body", false}};
  for (const BscVariant& variant : kBscVariants) {
    for (const auto& failure : failures) {
      SCOPED_TRACE(std::string(variant.name) + ", " + failure.name);
      ASSERT_TRUE(Ps_OptionDoc::RollbackSewOnError->SetValue(variant.rollback).IsSuccess());
      const std::vector<int> sheets = CubeSheets();
      Ps_CocoonTag given;
      Ps_BaseStitchCntl control(CocoonOf(given, sheets), nullptr, nullptr);
      ZILPResult result = zilk_result::kSuccess;
      {
        zilktest::KernelScript script;
        if (failure.refused) {
          script.Answer("ZILKMILStitchBodies", zilkmil::kResultFailure);
        } else {
          script.Report("ZILKMILCheckBody", {zilktest::Fault(1, 0)}, 1000);
        }
        result = control.Stitch();
      }
      EXPECT_EQ(result, Ps_Stitcher::kSewingFailed);
      ExpectEveryFace(control.GetCocoon(), 6, 600.0);
      if (variant.rollback || failure.refused) {
        EXPECT_EQ(BscTags(control.GetCocoon()), sheets);
      } else {
        EXPECT_EQ(control.GetCocoon()->GetNumberOfBodies(), 1);
      }
      DeleteAll();
    }
  }
  Ps_OptionDoc::RollbackSewOnError->ResetToDefault();
}

}  // namespace
