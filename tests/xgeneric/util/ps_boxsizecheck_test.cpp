// Body size checks: inside, outside and too small, against the fixed cube and caller's boxes.
#include "util/ps_boxsizecheck.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "ProtectedInterfaces/xgeneric_results.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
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

// A bicubic sheet over [0, 3] x [0, 3] whose four inner control points stand at `height` at the
// centre (x, y) of the cube: the sheet itself rises to 9/16 of it, its control polygon to all of
// it.
int BumpSheet(double height, double x, double y) {
  std::vector<double> vertices;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      vertices.push_back(x + i);
      vertices.push_back(y + j);
      vertices.push_back((i == 1 || i == 2) && (j == 1 || j == 2) ? height : 0.0);
    }
  const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  int surface = 0;
  EXPECT_EQ(
      ZILKMILCreateBSplSurface_2(3, 4, 4, 4, 4, vertices.data(), knots, knots, 0, 0, &surface),
      zilkmil::kResultOk);
  ZILKMILSpan span;
  span.u_high = 1.0;
  span.v_high = 1.0;
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &sheet), zilkmil::kResultOk);
  return sheet;
}

// Bodies well inside, inside while their loose box reaches out, and truly outside: the loose box
// may only shorten the question, never change its answer. Both size questions agree.
TEST_F(BoxSizeOfEntities, LooseBoxOutsideButBodyInsideIsInside) {
  struct Case {
    const char* name;
    double height;
    bool looseOutside;
    bool outside;
  };
  const Case cases[] = {
      {"low bump", 100.0, false, false},             // rises to 56.25
      {"bump under the limit", 800.0, true, false},  // rises to 450
      {"bump over the limit", 1000.0, true, true},   // rises to 562.5
  };
  for (const Case& c : cases) {
    const int sheet = BumpSheet(c.height, 1.0, -2.0);
    ASSERT_NE(sheet, 0) << c.name;
    ZILKMILBox exact, loose;
    ASSERT_EQ(ZILKMILBounds(sheet, &exact), zilkmil::kResultOk) << c.name;
    ASSERT_EQ(ZILKMILBodyLooseBounds(sheet, &loose), zilkmil::kResultOk) << c.name;
    EXPECT_NEAR(exact.z_high, c.height * 9.0 / 16.0, 1e-6) << c.name;
    ASSERT_EQ(loose.z_high > 500.0, c.looseOutside) << c.name << " loose box " << loose.z_high;
    const ZILPResult size = IsBoxSizeValid(1, &sheet, 1.0);
    if (c.outside)
      EXPECT_EQ(size.Code(), xgeneric_result::kOutsideSizeBox) << c.name;
    else
      EXPECT_TRUE(size.IsSuccess()) << c.name << " " << size.Code();
    EXPECT_EQ(Ps_PostProcessUtil(sheet).IsOutsideSizeBox(), c.outside) << c.name;
  }
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0) << "every bracket closed";
}

// The unit factor scales both limits: the 10 mm cube (a corner at the origin) fits, reaches out
// of a cube shrunk below it, and is too small once the small limit (5e-9 / factor) passes it.
// The answer is the exact box's, whichever box decided it.
TEST_F(BoxSizeOfEntities, UnitFactorsGiveTheExactBoxAnswer) {
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(zilktest::KernelModel("box10.brep").c_str(), &body),
            zilkmil::kResultOk);
  ZILKMILBox exact;
  ASSERT_EQ(ZILKMILBounds(body, &exact), zilkmil::kResultOk);
  const struct {
    double factor;
    uint32_t expected;
  } cases[] = {
      {1.0, 0},
      {1e-3, 0},
      {1e-9, 0},  // small limit 5 mm: a corner 10 mm out says enough
      {1e5, xgeneric_result::kOutsideSizeBox},
      {1e-10, xgeneric_result::kTooSmall},  // small limit 50 mm holds the whole cube
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBoxSizeValid(1, &body, c.factor).Code(), c.expected) << c.factor;
    EXPECT_EQ(CheckBoxSize(exact, false, c.factor).Code(), c.expected) << c.factor;
  }
}

}  // namespace
