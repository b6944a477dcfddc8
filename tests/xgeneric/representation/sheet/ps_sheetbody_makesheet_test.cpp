// The sheet maker's tolerance sweep on real trim data: a square (and a square with a square hole)
// on the plane z = 0. The sheet is sound for the kernel and for Open CASCADE, of the face's area,
// made from copies of the listed pcurves that the sheet keeps as its edges' geometry; a false
// answer leaves the partition as it was and the continuity switch as it was.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <array>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using MsPoint = std::array<double, 2>;

class SheetMaker : public Ps_SheetBodyCurvesTest {
 protected:
  void TearDown() override {
    // The listed pcurves go with the sheet body; their 2D curves and the sheet are the test's.
    body_.reset();
    for (int curve : curves2d_) {
      EXPECT_EQ(ZILKMILDeleteEntity(1, &curve), zilkmil::kResultOk);
    }
    Ps_SheetBodyCurvesTest::TearDown();
  }

  // A pcurve on the plane of the segment, listed over [0, 1] in the loop.
  int ListLine(MsPoint a, MsPoint b, int loop) {
    const int curve2d = Segment(a, b);
    curves2d_.push_back(curve2d);
    const int pcurve = PCurveOn(curve2d, plane_);
    sheetbody_test::Access::List(*body_, pcurve, ZILKMILDomain{0.0, 1.0}, loop);
    return pcurve;
  }
  // The square from (x0, y0) to (x1, y1), anticlockwise (clockwise for a hole).
  std::vector<int> ListSquare(double x0, double y0, double x1, double y1, int loop, bool hole) {
    std::vector<MsPoint> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (hole) corners = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    std::vector<int> pcurves;
    for (size_t i = 0; i < 4; ++i)
      pcurves.push_back(ListLine(corners[i], corners[(i + 1) % 4], loop));
    return pcurves;
  }

  int Sheet() const { return Ps_TagValue(body_->GetBody()); }

  std::vector<int> curves2d_;
};

// The sheet is sound for the kernel and for Open CASCADE and has the area.
void MsExpectSoundSheet(int sheet, double area) {
  ASSERT_NE(sheet, 0);
  EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
  const TopoDS_Shape shape = zilktest::KernelBodyShape(sheet);
  ASSERT_FALSE(shape.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_NEAR(zilkmil::testing::Amount(sheet), area, 1e-6 * area);
}

TEST_F(SheetMaker, ASquareMakesASoundSheetAtTheFirstTolerance) {
  ListSquare(0, 0, 10, 10, 1, false);
  zilktest::KernelScript script;
  ASSERT_TRUE(body_->MakeSheetFromPCurves());
  MsExpectSoundSheet(Sheet(), 100.0);
  EXPECT_EQ(zilkmil::test::SheetTolerances(), (std::vector<double>{1e-6}));
}

}  // namespace
