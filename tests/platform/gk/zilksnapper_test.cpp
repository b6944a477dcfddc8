// A 2D snapper answers its controller's tolerances once one is set, and the line fitter reads
// them through it.
#include "gk/zilksnapper.h"

#include <gtest/gtest.h>

#include "gk/zilklineutil2d.h"

namespace {

class Controller final : public ZILKSnapController2D {
 public:
  Controller(double point, bool ortho) : point_(point), ortho_(ortho) {}
  double getPointTol() const override { return point_; }
  bool isOrthoSnap() const override { return ortho_; }

 private:
  double point_;
  bool ortho_;
};

TEST(Snapper2D, PointToleranceIsTheControllersOnceOneIsSet) {
  ZILKSnapper2D snapper;
  EXPECT_EQ(snapper.getCntl(), nullptr);
  EXPECT_EQ(snapper.pointTolerance(), Gk_Def::FuzzSnap);
  const Controller wide(1e-3, false);
  snapper.setCntl(&wide);
  EXPECT_EQ(snapper.getCntl(), &wide);
  EXPECT_EQ(snapper.pointTolerance(), 1e-3);
  snapper.setCntl(nullptr);
  EXPECT_EQ(snapper.pointTolerance(), Gk_Def::FuzzSnap);
}

TEST(Snapper2D, LineFitterReadsTheControllersTolerance) {
  // Samples off a line by 1e-4 alternately: refused at the default tolerance, taken at 1e-3.
  ZILKPolygon2D samples;
  for (int i = 0; i < 10; ++i) samples.append(ZILKPoint2D(i, i % 2 ? 1e-4 : -1e-4));
  ZILKSnapper2D snapper;
  EXPECT_FALSE(ZILKLineUtil2D::fitLine(samples, &snapper).IsValid());
  const Controller wide(1e-3, false);
  snapper.setCntl(&wide);
  const ZILKLine2DHandle line = ZILKLineUtil2D::fitLine(samples, &snapper);
  ASSERT_TRUE(line.IsValid());
  // The line starts at the first sample's projection: the last sample's parameter is the length.
  EXPECT_NEAR(line->getDef().rootPoint().x(), 0.0, 1e-8);
  EXPECT_NEAR(line->invert(samples[9]), 9.0, 1e-8);
}

TEST(Snapper2D, UnitVectorsSnapOntoAxesOnlyUnderOrthoSnapping) {
  struct Case {
    bool ortho;
    ZILKPoint2D in, out;
    bool moved;
  };
  const double s = 1e-7;  // within the default vector tolerance of an axis
  const Case cases[] = {
      {false, {1, s}, {1, s}, false},  {true, {1, s}, {1, 0}, true},
      {true, {-s, -1}, {0, -1}, true}, {true, {0.6, 0.8}, {0.6, 0.8}, false},
      {true, {1, 0}, {1, 0}, false},
  };
  for (const Case& c : cases) {
    ZILKSnapper2D snapper;
    const Controller cntl(1e-6, c.ortho);
    snapper.setCntl(&cntl);
    ZILKPoint2D d = c.in;
    EXPECT_EQ(snapper.snapUnitVector(d), c.moved);
    EXPECT_EQ(d, c.out);
    ZILKPoint2D p(3, 4);
    EXPECT_FALSE(snapper.snapPoint(p));
  }
  ZILKSnapper2D without;
  ZILKPoint2D d(1, 1e-9);
  EXPECT_FALSE(without.snapUnitVector(d));
}

}  // namespace
