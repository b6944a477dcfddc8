// Body size checks: inside, outside and too small, against the fixed cube and caller's boxes.
#include "util/ps_boxsizecheck.h"

#include <cmath>
#include <limits>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "ProtectedInterfaces/xgeneric_results.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/test_models.h"

namespace {

ZILKMILBox Cube(double low, double high) {
  return ZILKMILBox{low, low, low, high, high, high};
}

TEST(BoxSize, CubeLimitsFollowTheUnitFactor) {
  const double half = 500.0 / 0.001;
  const struct {
    ZILKMILBox box;
    bool pointLike;
    double unit;
    uint32_t expected;
  } cases[] = {
      {Cube(-half + 1, half - 1), false, 0.001, 0},
      {ZILKMILBox{0, 0, 0, half + 1, 1, 1}, false, 0.001, xgeneric_result::kOutsideSizeBox},
      {Cube(-500, 500), false, 1.0, 0},
      {Cube(-500, 500), false, 0.0, 0},
      {ZILKMILBox{-500.1, 0, 0, 0, 0, 0}, false, 1.0, xgeneric_result::kOutsideSizeBox},
      {Cube(-1e-9, 4e-9), false, 1.0, xgeneric_result::kTooSmall},
      {Cube(-1e-9, 4e-9), true, 1.0, 0},
      {ZILKMILBox{0, 0, 0, 5e-9, 0, 0}, false, 1.0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckBoxSize(c.box, c.pointLike, c.unit).Code(), c.expected)
        << c.box.x_low << " " << c.box.x_high << " unit " << c.unit;
  }
}

TEST(BoxSize, ContainmentAgainstCallersBoxes) {
  const ZILKMILBox valid = Cube(-10, 10), small = Cube(-1e-3, 1e-3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(IsBoxInside(Cube(-10, 10), valid)) << "ends included";
  EXPECT_FALSE(IsBoxInside(Cube(-11, 0), valid));
  EXPECT_TRUE(IsBoxInside(ZILKMILBox{nan, 0, 0, 1, 1, 1}, valid)) << "NaN never counts against";
  EXPECT_EQ(CheckBoxAgainstBoxes(Cube(-20, 0), valid, small, true).Code(),
            xgeneric_result::kOutsideSizeBox);
  EXPECT_EQ(CheckBoxAgainstBoxes(Cube(0, 1e-4), valid, small, false).Code(),
            xgeneric_result::kTooSmall);
  EXPECT_TRUE(CheckBoxAgainstBoxes(Cube(0, 1e-4), valid, small, true).IsSuccess());
  const ZILKMILBox scaled = ScaleBox(Cube(-1, 2), 3);
  EXPECT_EQ(scaled.x_low, -3);
  EXPECT_EQ(scaled.z_high, 6);
}

TEST(BoxSize, NothingToCheckAndBadFactorsAnswerBeforeAnyEntity) {
  const int tags[] = {1};
  const ZILKMILBox box = Cube(-1, 1);
  EXPECT_EQ(IsBoxSizeValid(0, tags, 1.0).Code(), xgeneric_result::kNothingToCheck);
  EXPECT_EQ(IsBoxSizeValid(1, nullptr, 1.0).Code(), xgeneric_result::kNothingToCheck);
  EXPECT_EQ(IsBoxSizeValidForLists({}, {}, 1.0).Code(), xgeneric_result::kNothingToCheck);
  EXPECT_EQ(CheckForBoxValidity(0, tags, box, box, 1.0).Code(), xgeneric_result::kNothingToCheck);
  EXPECT_EQ(CheckInsideOfBox(-1, tags, box, 1.0).Code(), xgeneric_result::kNothingToCheck);
  for (double factor : {0.0, -2.0}) {
    EXPECT_EQ(CheckForBoxValidity(1, tags, box, box, factor).Code(),
              xgeneric_result::kBadScaleFactor);
    EXPECT_EQ(CheckInsideOfBox(1, tags, box, factor).Code(), xgeneric_result::kBadScaleFactor);
  }
}

using BoxSizeOfEntities = ConnectorSession;

TEST_F(BoxSizeOfEntities, NativeEntitiesListBodiesThenAssemblies) {
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(21)));
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(22)));
  ASSERT_TRUE(document.AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(31)));
  int count = 0;
  int* tags = nullptr;
  ASSERT_TRUE(GetNativeEntities(&document, &count, &tags).IsSuccess());
  ASSERT_EQ(count, 3);
  EXPECT_EQ(tags[0], 21);
  EXPECT_EQ(tags[2], 31);
  EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  count = -1;
  EXPECT_EQ(GetNativeEntities(nullptr, &count, &tags).Code(), zilk_result::kNullArgument);
  EXPECT_EQ(count, -1);
}

TEST_F(BoxSizeOfEntities, BodiesInsideOutsideAndTooSmall) {
  // A 10 x 10 x 10 solid with its geometry, from the kernel's test models.
  int body = 0;
  const std::string model = zilktest::KernelModel("box10.brep");
  ASSERT_EQ(zilkmil::ImportBrepFile(model.c_str(), &body), zilkmil::kResultOk);
  ZILKMILBox bounds;
  ASSERT_EQ(ZILKMILBounds(body, &bounds), zilkmil::kResultOk);
  // A box of 10 fits the default cube, is outside a factor that shrinks the cube
  // below it, and too small for a tiny valid box's small limit.
  EXPECT_TRUE(IsBoxSizeValid(1, &body, 1.0).IsSuccess());
  EXPECT_EQ(IsBoxSizeValid(1, &body, 1e6).Code(), xgeneric_result::kOutsideSizeBox);
  EXPECT_EQ(CheckInsideOfBox(1, &body, Cube(-1e3, 1e3), 1.0).Code(), xgeneric_result::kTooSmall);
}

TEST_F(BoxSizeOfEntities, AnEntityThatCannotBeBoundedCountsAsFitting) {
  const int dead = 987654;
  zilkmil::test::InjectResult("ZILKMILBounds", zilkmil::kResultInternalError, 1);
  EXPECT_TRUE(IsBoxSizeValid(1, &dead, 1.0).IsSuccess());
  zilkmil::test::InjectResult("ZILKMILBounds", zilkmil::kResultOutsideSizeBox, 1);
  EXPECT_EQ(IsBoxSizeValid(1, &dead, 1.0).Code(), xgeneric_result::kOutsideSizeBox)
      << "the kernel's own size-box answer is a finding";
  zilkmil::test::InjectResult("ZILKMILBounds", zilkmil::kResultOutsideSizeBox, 1);
  EXPECT_TRUE(CheckInsideOfBox(1, &dead, Cube(-1, 1), 1.0).IsSuccess())
      << "the inside check ignores it";
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0) << "every bracket closed";
}

}  // namespace
