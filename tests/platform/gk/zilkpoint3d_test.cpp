// Points: products, normalisation, tolerance tests, reference counting of shared points.
#include "gk/zilkpoint3d.h"

#include <gtest/gtest.h>

#include "gk/zilkpoint2d.h"

TEST(ZILKPoint3D, ProductsAndNormalisation) {
  ZILKPoint3D x(1, 0, 0), y(0, 1, 0);
  EXPECT_EQ(x.VectorProduct(y), ZILKPoint3D(0, 0, 1));  // main axis x reference direction
  EXPECT_EQ(x * y, 0.0);
  // Reference direction made perpendicular to the main axis: r - (r . a) a.
  ZILKPoint3D a(0, 0, 1), r(2, 0, 1);
  EXPECT_EQ(r - a * (r * a), ZILKPoint3D(2, 0, 0));
  ZILKPoint3D v(3, 4, 0);
  EXPECT_EQ(v.Normalize(), 5.0);
  EXPECT_NEAR(v.Length(), 1.0, 1e-15);
  EXPECT_TRUE(ZILKPoint3D(1, 1, 1).IsWithinTolerance(ZILKPoint3D(1, 1, 1 + 1e-9), 1e-8));
  EXPECT_FALSE(ZILKPoint3D(1, 1, 1).IsWithinTolerance(ZILKPoint3D(1, 1, 1.1), 1e-8));
  ZILKPoint3D p(1, 2, 3);
  p.Add(ZILKPoint2D(1, 1));  // the missing coordinate reads as 0
  EXPECT_EQ(p, ZILKPoint3D(2, 3, 3));
  const double xyz[3] = {7, 8, 9};
  p.CopyIn(xyz);
  EXPECT_EQ(p.Dump(), "(7, 8, 9)");
  EXPECT_EQ(ZILKPoint2D(3, 4).VectorProduct(ZILKPoint2D(1, 0)), -4.0);
}

TEST(ZILKPoint3D, SharedPointLivesUntilItsLastReferenceGoes) {
  auto* shared = new ZILKPoint3D(1, 2, 3);
  shared->RaiseReference();
  shared->RaiseReference();
  ZILKPoint3D copy = *shared;  // a copy is a fresh value, not another reference
  EXPECT_EQ(copy.GetReferenceCount(), 0);
  shared->LowerReference();
  EXPECT_EQ(shared->GetReferenceCount(), 1);
  shared->LowerReference();  // deletes; the sanitizer build sees a leak or a double free
  EXPECT_EQ(copy, ZILKPoint3D(1, 2, 3));
}
