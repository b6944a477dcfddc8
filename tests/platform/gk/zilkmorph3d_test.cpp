// Transforms: application to points and vectors, composition, inversion, component placements.
#include "gk/zilkmorph3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gk/zilkassemblycomponenttransform.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkmorph2d.h"

namespace {

constexpr double kTol = 1e-12;

// The nine numbers are read row by row: a positive angle turns the x axis towards the y axis, so a
// quarter turn takes (1, 0, 0) to (0, 1, 0).
ZILKAffine3D RotationZ(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  return ZILKAffine3D(m);
}

void ExpectNear(const ZILKPoint3D& a, const ZILKPoint3D& b, double tol = kTol) {
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
  EXPECT_NEAR(a.z(), b.z(), tol);
}

struct MorphCase {
  const char* name;
  ZILKMorph3D morph;
};

// Every morph here must be invertible, since the tests below assert that Inverse and Multiply
// succeed on each. The mirror has determinant -1, so a negative determinant must not be taken for
// a singular one.
std::vector<MorphCase> Morphs() {
  const double shear[9] = {1, 0.5, 0, 0, 1, 0, 0.25, 0, 2};
  const double mirror[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
  return {
      {"identity", ZILKMorph3D()},
      {"uniform scale", ZILKMorph3D(2.5)},
      {"rotation and translation", ZILKMorph3D(RotationZ(0.7), ZILKPoint3D(1, -2, 3))},
      {"scaled rotation", ZILKMorph3D(RotationZ(-1.3), ZILKPoint3D(0.5, 0, -4), 0.001)},
      {"shear", ZILKMorph3D(ZILKAffine3D(shear), ZILKPoint3D(7, 8, 9), 3.0)},
      {"mirror", ZILKMorph3D(ZILKAffine3D(mirror), ZILKPoint3D(0, 1, 0), 1.0)},
  };
}

// The origin shows the translation alone; the last point, with a coordinate of 100, makes rounding
// errors larger.
const ZILKPoint3D kSamples[] = {ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 2, 3),
                                ZILKPoint3D(-5, 0.25, 100)};

}  // namespace

TEST(ZILKMorph3D, AppliesScaleLinearPartAndTranslation) {
  // p -> s (A p + t): the origin goes to s t, as the kernel's morph record reads it.
  ZILKMorph3D m(RotationZ(M_PI / 2), ZILKPoint3D(1, 0, 0), 2.0);
  ExpectNear(m.applyToPoint(ZILKPoint3D(0, 0, 0)), ZILKPoint3D(2, 0, 0));
  // The quarter turn gives (0, 1, 0), the translation (1, 1, 0) and the scale (2, 2, 0). Scaling
  // before translating would give (1, 2, 0) instead.
  ExpectNear(m.applyToPoint(ZILKPoint3D(1, 0, 0)), ZILKPoint3D(2, 2, 0));
  // Vectors ignore the translation but keep the scale.
  ExpectNear(m.applyToVector(ZILKPoint3D(1, 0, 0)), ZILKPoint3D(0, 2, 0));
  ZILKPoint3D p(1, 0, 0), v(1, 0, 0);
  p.Transform(m);
  // The flag makes Transform treat the point as a vector, so the result matches applyToVector and
  // lacks the translation.
  v.Transform(m, true);
  ExpectNear(p, ZILKPoint3D(2, 2, 0));
  ExpectNear(v, ZILKPoint3D(0, 2, 0));
}

TEST(ZILKMorph3D, InverseUndoesEveryMorph) {
  for (const MorphCase& c : Morphs()) {
    SCOPED_TRACE(c.name);
    // Inverse works in place, so it runs on a copy and c.morph stays available for the round
    // trips.
    ZILKMorph3D inv = c.morph;
    ASSERT_TRUE(inv.Inverse());
    for (const ZILKPoint3D& p : kSamples) {
      // The tolerance is wider than kTol because undoing the scale of 0.001 multiplies rounding
      // errors by 1000. Points go through the morph first and vectors through the inverse first,
      // which covers both orders.
      ExpectNear(inv.applyToPoint(c.morph.applyToPoint(p)), p, 1e-9);
      ExpectNear(c.morph.applyToVector(inv.applyToVector(p)), p, 1e-9);
    }
    ZILKMorph3D both = c.morph;
    ASSERT_TRUE(both.Multiply(inv));
    EXPECT_TRUE(both.isIdentity(1e-9));
  }
}

TEST(ZILKMorph3D, MultiplyAppliesThisFirstThenOther) {
  for (const MorphCase& a : Morphs()) {
    for (const MorphCase& b : Morphs()) {
      SCOPED_TRACE(std::string(a.name) + " then " + b.name);
      ZILKMorph3D ab = a.morph;
      // Multiply changes its own object: ab becomes the map that applies a and then b. The order
      // matters, as a shear and a rotation do not commute.
      ASSERT_TRUE(ab.Multiply(b.morph));
      for (const ZILKPoint3D& p : kSamples) {
        ExpectNear(ab.applyToPoint(p), b.morph.applyToPoint(a.morph.applyToPoint(p)), 1e-9);
        ExpectNear(ab.applyToVector(p), b.morph.applyToVector(a.morph.applyToVector(p)), 1e-9);
      }
    }
  }
}

TEST(ZILKMorph3D, SingularMorphsRefuseInversionAndStayUnchanged) {
  const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  ZILKMorph3D projection(ZILKAffine3D(flat), ZILKPoint3D(1, 2, 3));
  ZILKMorph3D copy = projection;
  EXPECT_FALSE(projection.Inverse());
  // With a tolerance of 0 even a change of rounding size left by the refused inversion would fail
  // here.
  EXPECT_TRUE(projection.isEqual(copy, 0.0));

  ZILKMorph3D zero(0.0);  // the placeholder morph of scale 0
  EXPECT_FALSE(zero.Inverse());
  // A morph of scale 0 refuses composition even with the identity, and its scale must still read 0
  // afterwards.
  EXPECT_FALSE(zero.Multiply(ZILKMorph3D()));
  EXPECT_EQ(zero.scaleFactor(), 0.0);
}

TEST(ZILKMorph3D, IdentityAndEqualityCompareTheEffectiveMap) {
  // Scale 2 with a half linear part is the identity map.
  const double half[9] = {0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
  EXPECT_TRUE(ZILKMorph3D(ZILKAffine3D(half), ZILKPoint3D(), 2.0).isIdentity());
  // A shift of 1e-6 is already beyond the default tolerance of isIdentity.
  EXPECT_FALSE(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(0, 0, 1e-6)).isIdentity());
  EXPECT_TRUE(ZILKMorph3D(3.0).isEqual(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(), 3.0)));
}

TEST(ZILKMorph2D, InverseAndCompositionMatchPointwiseApplication) {
  ZILKMorph2D a(ZILKAffine2D(0, -1, 1, 0), ZILKPoint2D(3, 4), 2.0);
  ZILKMorph2D b(ZILKAffine2D(1, 0.5, 0, 1), ZILKPoint2D(-1, 0), 0.5);
  ZILKMorph2D ab = a;
  // The scales 2 and 0.5 multiply to 1, yet the translation of a must still pass through the
  // linear part of b before b's own is added.
  ASSERT_TRUE(ab.Multiply(b));
  ZILKMorph2D inv = ab;
  ASSERT_TRUE(inv.Inverse());
  for (const ZILKPoint2D& p : {ZILKPoint2D(0, 0), ZILKPoint2D(1, -7), ZILKPoint2D(2.5, 3)}) {
    ZILKPoint2D q = ab.applyToPoint(p);
    ZILKPoint2D expected = b.applyToPoint(a.applyToPoint(p));
    EXPECT_NEAR(q.x(), expected.x(), kTol);
    EXPECT_NEAR(q.y(), expected.y(), kTol);
    ZILKPoint2D back = inv.applyToPoint(q);
    EXPECT_NEAR(back.x(), p.x(), 1e-12);
    EXPECT_NEAR(back.y(), p.y(), 1e-12);
  }
}

TEST(ZILKAssemblyComponentTransform, BufferHoldsLinearPartColumnByColumnThenTranslation) {
  ZILKMorph3D m(RotationZ(0.3), ZILKPoint3D(10, 20, 30), 4.0);
  ZILKAssemblyComponentTransform t(m);
  double buffer[12];
  ASSERT_TRUE(t.Get(buffer).IsSuccess());
  // Row r of column c sits at c * 3 + r: sin 0.3 (row 1, column 0) is buffer[1] and -sin 0.3 (row
  // 0, column 1) is buffer[3]. The comparison is exact because the elements must come through
  // without arithmetic.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(buffer[column * 3 + row], m.affine().GetElement(row, column));
  // The translation comes out as it was given, 10 and not 40: the scale of 4 is not multiplied in
  // and has to be fetched with GetScale.
  EXPECT_EQ(buffer[9], 10);
  EXPECT_EQ(buffer[11], 30);
  double scale = 0;
  ASSERT_TRUE(t.GetScale(scale).IsSuccess());
  EXPECT_EQ(scale, 4.0);
  EXPECT_TRUE(t.ToMorph().isEqual(m));
  EXPECT_FALSE(t.IsIdentityTransform());
  EXPECT_TRUE(ZILKAssemblyComponentTransform().IsIdentityTransform());
  EXPECT_EQ(t.Get(nullptr).Code(), zilk_result::kNullArgument);
}

TEST(ZILKBox3D, ApplyBoundsEveryTransformedCorner) {
  ZILKBox3D box(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 2, 3));
  ZILKMorph3D m(RotationZ(M_PI / 2), ZILKPoint3D(1, 1, 1), 2.0);
  box.apply(m);
  // The quarter turn takes (x, y, z) to (-y, x, z). The low corner is thus the image of (0, 2, 0)
  // and the high one that of (1, 0, 3), so transforming only the box's own two corners would not
  // give the bounds.
  ExpectNear(box.low(), ZILKPoint3D(-2, 2, 2));
  ExpectNear(box.high(), ZILKPoint3D(2, 4, 8));
}
