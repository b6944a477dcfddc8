// Weighted control points, control polygons and nets, point matrices.
#include "gk/zilkpolygon.h"

#include <gtest/gtest.h>

#include "gk/gk_errmgr.h"

TEST(ZILKWeightPoint3D, CartesianAndHomogeneousForms) {
  // The last argument says what the point holds: true for a position still to be multiplied by the
  // weight, false for coordinates already multiplied by it.
  ZILKWeightPoint3D cart(ZILKPoint3D(1, 2, 3), 2.0, true);
  EXPECT_EQ(cart.GetWeightedCoords(), ZILKPoint3D(2, 4, 6));
  EXPECT_EQ(cart.GetCoords(), ZILKPoint3D(1, 2, 3));
  ZILKWeightPoint3D homo(ZILKPoint3D(2, 4, 6), 2.0, false);
  EXPECT_TRUE(homo.IsWithinTolerance(cart, 0.0));

  // As the kernel hands a rational vertex over: weighted coordinates, then the weight.
  ZILKWeightPoint3D read;
  read.SetWeightedCoords(1.0, 0.5, 0.0);
  // This sets the weight without touching the weighted coordinates, so the position becomes (1,
  // 0.5, 0) / 0.5 = (2, 1, 0).
  read.SetHomogeneousWeight(0.5);
  EXPECT_EQ(read.GetCoords(), ZILKPoint3D(2, 1, 0));
  // Re-weighting keeps the position.
  read.SetWeight(4.0);
  EXPECT_EQ(read.GetCoords(), ZILKPoint3D(2, 1, 0));
  EXPECT_EQ(read.GetWeight(), 4.0);

  // The assertion count is shared by the whole process, so it is cleared before each step that
  // expects exactly one report.
  Gk_ErrMgr::resetCounters();
  ZILKWeightPoint3D atInfinity(ZILKPoint3D(1, 0, 0), 0.0, false);
  // A weight of 0 cannot be divided by: the coordinates come back undivided and the case is
  // reported.
  EXPECT_EQ(atInfinity.GetCoords(), ZILKPoint3D(1, 0, 0));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);

  ZILKWeightPoint2D p2(ZILKPoint2D(3, 4), 0.5);
  EXPECT_EQ(p2.GetCoords(), ZILKPoint2D(3, 4));
  // Positions are compared, not weights: 0.5 against 1.0 still matches.
  EXPECT_TRUE(p2.IsWithinTolerance(ZILKWeightPoint2D(ZILKPoint2D(3, 4 + 1e-9), 1.0), 1e-8));
}

TEST(ZILKMatrixOfZILKPoint3D, EntriesRunFastestInUAndRejectBadIndices) {
  ZILKMatrixOfZILKPoint3D m(2, 3);
  EXPECT_EQ(m.uSize(), 2);
  EXPECT_EQ(m.vSize(), 3);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i) m(i, j) = ZILKPoint3D(i, j, i + j * 2);  // kernel order
  EXPECT_EQ(m(1, 2), ZILKPoint3D(1, 2, 5));
  Gk_ErrMgr::resetCounters();
  m(2, 0) = ZILKPoint3D(9, 9, 9);  // outside: reported, nothing overwritten
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
  // In u-fastest order an unchecked (2, 0) would land at 2 + 0 * 2 = 2, the place of (0, 1), so
  // that entry shows whether the write got through.
  EXPECT_EQ(m(0, 1), ZILKPoint3D(0, 1, 2));
  // One size of 0 empties the matrix in both directions, so the 5 is not kept.
  EXPECT_EQ(ZILKMatrixOfZILKPoint3D(0, 5).vSize(), 0);
}

TEST(ZILKPolygonNetWeight3D, RowsOfEqualLength) {
  ZILKPolygonNetWeight3D net(3, 4);
  EXPECT_EQ(net.uSize(), 3);
  EXPECT_EQ(net.vSize(), 4);
  net.at(2, 3) = ZILKWeightPoint3D(ZILKPoint3D(1, 1, 1), 2.0);
  EXPECT_EQ(net[2][3].GetWeight(), 2.0);
  ZILKPolygonWeight3D polygon;
  EXPECT_TRUE(polygon.isEmpty());
  polygon.append(ZILKWeightPoint3D());
  polygon.append(net.at(2, 3));
  EXPECT_EQ(polygon.last().GetWeight(), 2.0);
  Gk_ErrMgr::resetCounters();
  EXPECT_EQ(polygon[5].GetWeight(), 1.0);  // a default point, reported
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
}
