// The region sheet body's contours arc by arc, on a box face's region: an arc of no length is
// counted without a curve, arcs without the curve the route takes are passed over (a contour of
// none of them takes nothing), an arc whose 3D curve fails fails the contour unless
// "/XGeneric/PCurveFailedFaces" lets it go on, and a region on its surface taken reversed still
// makes the face's sheet. Nothing is left in the partition once the sheet body and its sheet are
// gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/curve_test_support.h"
#include "representation/sheet/regionsheet_contours_fixture.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/partition_state.h"

namespace region_contours {

using curve_test::OptionScope;

// The sheet the body makes from what it imported: sound, of the face's area; then deleted with
// its geometry.
void CheckAndDeleteSheet(Ps_RegionSheetBody& body, const std::string& name) {
  ASSERT_TRUE(body.MakeSheetFromPCurves()) << name;
  ASSERT_NE(body.GetBody(), nullptr) << name;
  const int sheet = Ps_TagValue(body.GetBody());
  sheetbody_test::ExpectSoundSheet(sheet, name);
  EXPECT_NEAR(sheet_models::SheetArea(sheet), 100.0, 1e-9) << name;
  body.SetBody(nullptr);
  sheet_models::DeleteSheetWithGeometry(sheet);
}

struct ContourCase {
  const char* name;
  int route;                 // 1: the arcs' 3D curves; 2: their pcurves
  int degenerateBefore;      // an arc of no length put before this arc (-1: none)
  std::vector<size_t> bare;  // arcs without their curves
  bool imported;
  int pcurves;
  bool sheet;  // a sheet of the face is made from them
};

TEST_F(RegionContours, ArcsOfNoLengthOrWithoutCurvesArePassedOver) {
  const ContourCase cases[] = {
      {"3D, whole", 1, -1, {}, true, 4, true},
      {"2D, whole", 2, -1, {}, true, 4, true},
      {"3D, an arc of no length", 1, 1, {}, true, 4, true},
      {"3D, one arc without curves", 1, -1, {2}, true, 3, false},
      {"2D, one arc without curves", 2, -1, {2}, true, 3, false},
      {"3D, no arc with curves", 1, -1, {0, 1, 2, 3}, false, 0, false},
      {"2D, no arc with curves", 2, -1, {0, 1, 2, 3}, false, 0, false},
  };
  for (const ContourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Gk_RegionHandle region = Region(true);
    ASSERT_TRUE(region.IsValid());
    const Gk_ContourList contours = region->getContours();
    ASSERT_EQ(contours.size(), 1u);
    const Gk_JordonList given = contours[0]->getJordons();
    ASSERT_EQ(given.size(), 4u);
    Gk_JordonList arcs;
    for (size_t i = 0; i < 4; ++i) {
      const Gk_JordonHandle& arc = given[i];
      if (static_cast<int>(i) == c.degenerateBefore) arcs.push_back(Degenerate(arc));
      const bool bare = std::find(c.bare.begin(), c.bare.end(), i) != c.bare.end();
      arcs.push_back(bare ? Bare(arc) : arc);
    }
    const Gk_ContourHandle contour(new Gk_JordonContour(arcs, true));
    const zilktest::PartitionState before(partition_);
    {
      const auto body = SheetBody(region, c.route);
      EXPECT_EQ(body->ImportContour(contour), c.imported);
      EXPECT_EQ(body->PCurveCount(), c.pcurves);
      EXPECT_FALSE(body->CurveFailed());
      if (c.sheet) CheckAndDeleteSheet(*body, c.name);
    }
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities left";
  }
}

// Every projection after the first refused: the failed arc is recorded, and the contour fails
// unless the option lets it go on; the first arc's pcurve stays listed either way.
TEST_F(RegionContours, AFailingArcFailsTheContourUnlessTheOptionLetsItGoOn) {
  for (const bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "on" : "off");
    const OptionScope option(Ps_OptionDoc::ImportPCurveFailedFaces, goOn);
    const Gk_RegionHandle region = Region(true);
    ASSERT_TRUE(region.IsValid());
    const zilktest::PartitionState before(partition_);
    {
      const auto body = SheetBody(region, 1);
      zilkmil::test::InjectResultAfter("ZILKMILCreatePCurveFromCurveAndSurface", 1,
                                       zilkmil::kResultFailure, 1000);
      EXPECT_EQ(body->ImportContour(region->getContours().at(0)), goOn);
      zilkmil::test::ClearInjections();
      EXPECT_TRUE(body->CurveFailed());
      EXPECT_EQ(body->PCurveCount(), 1);
    }
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities left";
  }
}

// The region on its plane taken either way round (the frame not forward: its loop walked against
// the face, its pcurves reversed; the sheet body's sense false: the arcs run backwards on the
// surface), by either route: the face's sheet either way.
TEST_F(RegionContours, AReversedSurfaceStillMakesTheFacesSheet) {
  for (const bool forward : {true, false})
    for (const int route : {1, 2}) {
      const std::string name =
          std::string(forward ? "forward" : "reversed") + (route == 1 ? ", 3D" : ", 2D");
      SCOPED_TRACE(name);
      const Gk_RegionHandle region = Region(forward);
      ASSERT_TRUE(region.IsValid());
      EXPECT_EQ(region->getSurface()->getSense(), forward);
      const zilktest::PartitionState before(partition_);
      {
        const auto body = SheetBody(region, route);
        ASSERT_TRUE(body->ImportContour(region->getContours().at(0)));
        CheckAndDeleteSheet(*body, name);
      }
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities left";
    }
}

}  // namespace region_contours
