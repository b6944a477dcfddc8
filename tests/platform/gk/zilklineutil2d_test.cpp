// Line fitting accepts samples within the snapper's tolerance and refuses the rest.
#include "gk/zilklineutil2d.h"

#include <gtest/gtest.h>

namespace {

class Snapper : public ZILKSnapper2D {
 public:
  explicit Snapper(double tol) : tol_(tol) {}
  double pointTolerance() const override { return tol_; }

 private:
  double tol_;
};

// Twelve points run from (1, 2) to (4, 6), a length of 5 along (0.6, 0.8). (-0.8, 0.6) is the unit
// normal, so every sample lies wobble off the line, odd and even ones on opposite sides.
ZILKPolygon2D Samples(double wobble) {
  ZILKPolygon2D p;
  for (int i = 0; i < 12; ++i) {
    const double t = i / 11.0;
    p.append(ZILKPoint2D(1 + 3 * t, 2 + 4 * t) +
             ZILKPoint2D(-0.8, 0.6) * (i % 2 ? wobble : -wobble));
  }
  return p;
}

TEST(FitLine, NearlyStraightSamplesGiveTheLine) {
  const ZILKPolygon2D s = Samples(1e-7);
  Snapper snap(1e-6);
  ZILKLine2DHandle line = ZILKLineUtil2D::fitLine(s, &snap);
  ASSERT_TRUE(line.IsValid());
  EXPECT_NEAR(line->getDef().direction().x(), 0.6, 1e-7);
  EXPECT_NEAR(line->getDef().direction().y(), 0.8, 1e-7);
  // The first sample itself lies 1e-7 from (1, 2), so the bound has to be wider than the wobble.
  EXPECT_LT(line->getDef().rootPoint().Distance(ZILKPoint2D(1, 2)), 2e-7);
  EXPECT_NEAR(line->invert(s[11]), 5.0, 2e-7);
  EXPECT_NEAR(line->getDomain().high(), 5.0, 2e-7);
}

TEST(FitLine, SamplesOffTheLineOrTooFewAreRefused) {
  Snapper snap(1e-6);
  // A wobble of 1e-5 is ten times the snapper's tolerance.
  EXPECT_FALSE(ZILKLineUtil2D::fitLine(Samples(1e-5), &snap).IsValid());
  ZILKPolygon2D one;
  one.append(ZILKPoint2D(1, 1));
  EXPECT_FALSE(ZILKLineUtil2D::fitLine(one, &snap).IsValid());
  ZILKPolygon2D same;
  same.append(ZILKPoint2D(1, 1));
  same.append(ZILKPoint2D(1, 1));
  // Two coincident points give no direction, and the refusal must come without a snapper too.
  EXPECT_FALSE(ZILKLineUtil2D::fitLine(same, nullptr).IsValid());
}

}  // namespace
