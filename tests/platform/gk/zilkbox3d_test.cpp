// Boxes: union, containment, refusal of bad corners, empty boxes.
#include "gk/zilkbox3d.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZILKBox3D, UnionAndContainment) {
  ZILKBox3D a(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 1, 1));
  ZILKBox3D b(ZILKPoint3D(2, -1, 0.5), ZILKPoint3D(3, 0, 4));
  ZILKBox3D u = a;
  ASSERT_TRUE(u.ExtendTo(b));
  EXPECT_EQ(u.low(), ZILKPoint3D(0, -1, 0));
  EXPECT_EQ(u.high(), ZILKPoint3D(3, 1, 4));
  EXPECT_TRUE(u.isContained(a));
  EXPECT_TRUE(u.isContained(b));
  EXPECT_FALSE(a.isContained(u));
  EXPECT_FALSE(a.isContained(b));
  // The argument is what must lie inside; a tolerance lets faces touch from outside.
  ZILKBox3D nudged(ZILKPoint3D(-1e-9, 0, 0), ZILKPoint3D(1, 1, 1));
  EXPECT_FALSE(a.isContained(nudged));
  EXPECT_TRUE(a.isContained(nudged, 1e-8));
  EXPECT_TRUE(a.isEqual(nudged, 1e-8));
  EXPECT_EQ(u.diagonal(), ZILKPoint3D(3, 2, 4));
}

TEST(ZILKBox3D, EmptyBoxesAndRefusedCorners) {
  ZILKBox3D box;
  EXPECT_TRUE(box.isEmpty());
  EXPECT_EQ(box.diagonal(), ZILKPoint3D());
  ZILKBox3D unit(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 1, 1));
  EXPECT_TRUE(unit.isContained(box));
  EXPECT_FALSE(box.isContained(unit));
  EXPECT_TRUE(box.ExtendTo(ZILKBox3D()));
  EXPECT_TRUE(box.isEmpty());

  // Corners in the wrong order or not finite are refused and leave the box as it was.
  EXPECT_EQ(unit.Set(ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 1, 1)).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(unit.Set(ZILKPoint3D(0, 0, 0), ZILKPoint3D(NAN, 1, 1)).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(unit.high(), ZILKPoint3D(1, 1, 1));
  EXPECT_FALSE(unit.ExtendTo(ZILKPoint3D(INFINITY, 0, 0)));
  EXPECT_EQ(unit.high(), ZILKPoint3D(1, 1, 1));

  // The first point of an empty box is its only point.
  ASSERT_TRUE(box.ExtendTo(ZILKPoint3D(5, 6, 7)));
  EXPECT_EQ(box.low(), ZILKPoint3D(5, 6, 7));
  EXPECT_EQ(box.high(), ZILKPoint3D(5, 6, 7));

  unit.expand(-0.6);  // would turn inside out
  EXPECT_TRUE(unit.isEmpty());
}

TEST(ZILKBox2D, SpanBoxContainmentAsTheFaceSplitReadsIt) {
  // A face span strictly inside its surface span.
  ZILKBox2D surface(ZILKPoint2D(0, 0), ZILKPoint2D(6.28, 1));
  ZILKBox2D face(ZILKPoint2D(0, 0.2), ZILKPoint2D(3.14, 0.8));
  EXPECT_TRUE(surface.isContained(face));
  EXPECT_FALSE(surface.isEqual(face));
  EXPECT_FALSE(face.isContained(surface));
  ZILKBox2D samples;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(samples.ExtendTo(ZILKPoint2D(i / 19.0, -i)));
  EXPECT_TRUE(samples.isEqual(ZILKBox2D(ZILKPoint2D(0, -19), ZILKPoint2D(1, 0)), 1e-15));
}
