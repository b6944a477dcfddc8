// One-parameter and plane parameter maps: composition, inversion and orientation.
#include "gk/gk_linmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "gk/gk_bilinmap.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"

// Checks parameter maps by evaluation: a composed or inverted map must give the same numbers as
// its parts applied one after the other. Maps of one parameter, scale * t + shift, come first,
// then single rows that read u and v, then pairs of rows that map the plane. Composition is tried
// in both orders, since these maps do not commute in general, and orientation has to combine by
// parity. Singular maps must refuse inversion and keep their coefficients.
TEST(Gk_LinMap, ComposeAndInverseRoundTrip) {
  const std::vector<Gk_LinMap> maps = {Gk_LinMap(), Gk_LinMap(2.0, 1.0), Gk_LinMap(-1.0, -0.0),
                                       Gk_LinMap(-1.0, 2 * Gk_Def::ZILKPI), Gk_LinMap(1e-3, 5.0)};
  const double params[] = {-3.0, 0.0, 0.5, 17.25};
  for (size_t i = 0; i < maps.size(); ++i) {
    for (size_t j = 0; j < maps.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "maps " << i << ", " << j);
      Gk_LinMap thisFirst = maps[i];
      // Without the flag this map runs first and the argument second. For i = 1 and j = 2, t = 0.5
      // gives 2 * 0.5 + 1 = 2 and then -2; with the flag the negation comes first, giving -0.5 and
      // then 0.
      thisFirst.compose(maps[j]);
      Gk_LinMap otherFirst = maps[i];
      otherFirst.compose(maps[j], true);
      // Two reversals cancel, so the result is reversed only when exactly one of the two maps is.
      EXPECT_EQ(thisFirst.isReversed(), maps[i].isReversed() != maps[j].isReversed());
      for (double t : params) {
        EXPECT_NEAR(thisFirst(t), maps[j](maps[i](t)), 1e-12);
        EXPECT_NEAR(otherFirst(t), maps[i](maps[j](t)), 1e-12);
        // The 1e-3 map composed with itself scales by 1e-6, so its inverse enlarges rounding
        // errors a million times; hence the looser tolerance here.
        EXPECT_NEAR(thisFirst.inverse()(thisFirst(t)), t, 1e-9);
      }
    }
  }
}

TEST(Gk_LinMap, ReversalFollowsTheScaleAndSurvivesInversion) {
  Gk_LinMap reversal(-1.0, -0.0, true, true);
  EXPECT_TRUE(reversal.isReversed());
  EXPECT_TRUE(reversal.inverse().isReversed());
  EXPECT_TRUE(Gk_LinMap(-2.0, 0.0).isReversed());
  EXPECT_FALSE(Gk_LinMap(2.0, 0.0).isReversed());
  EXPECT_TRUE(Gk_LinMap().applyFlag());
}

TEST(Gk_LinMap, SingularMapHasNoInverseAndSaysSo) {
  Gk_ErrMgr::resetCounters();
  Gk_LinMap flat(0.0, 3.0);
  Gk_LinMap out;
  EXPECT_FALSE(flat.tryInverse(out));
  EXPECT_FALSE(flat.invert());
  EXPECT_EQ(flat.shift(), 3.0);
  Gk_LinMap same = flat.inverse();  // reported, not hidden
  EXPECT_EQ(same.scale(), 0.0);
  // Three inversions failed but one was counted: tryInverse and invert report through their
  // result, while inverse has no failure result and asserts instead.
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
}

TEST(Gk_LinMapExt, RowsOfUAndV) {
  // The flag picks the parameter a row reads, true for u and false for v; the other parameter has
  // no effect.
  Gk_LinMapExt u(Gk_LinMap(2.0, 3.0), true), v(Gk_LinMap(2.0, 3.0), false);
  EXPECT_EQ(u.apply(1.0, 10.0), 5.0);   // 2 u + 3
  EXPECT_EQ(v.apply(1.0, 10.0), 23.0);  // 2 v + 3
  EXPECT_EQ(Gk_LinMapExt(true).apply(4, 5), 4);
  EXPECT_EQ(Gk_LinMapExt(false).apply(4, 5), 5);
}

namespace {
// The expected orientation is the sign of the determinant of the two rows' linear parts; shifts
// have no say in it.
struct BiCase {
  const char* name;
  Gk_BiLinMap map;
  bool forward;
};

// The cone case exchanges the parameters yet stays forward because it also negates one: 0 * 0 -
// (-1) * 0.8 = 0.8. The plain swap has determinant -1, and the general map 1 * 4 - 2 * (-1) = 6.
std::vector<BiCase> BiMaps() {
  return {
      {"identity", Gk_BiLinMap(), true},
      {"scaled",
       Gk_BiLinMap(Gk_LinMapExt(Gk_LinMap(0.5, 1), true), Gk_LinMapExt(Gk_LinMap(3, -2), false)),
       true},
      {"cone",
       Gk_BiLinMap(Gk_LinMapExt(Gk_LinMap(-1, 2 * Gk_Def::ZILKPI), false),
                   Gk_LinMapExt(Gk_LinMap(0.8, 0), true)),
       true},
      {"v reversed",
       Gk_BiLinMap(Gk_LinMapExt(Gk_LinMap(1, 0), true), Gk_LinMapExt(Gk_LinMap(-1, 0), false)),
       false},
      {"swap", Gk_BiLinMap(Gk_LinMapExt(0, 1, 0), Gk_LinMapExt(1, 0, 0)), false},
      {"general", Gk_BiLinMap(Gk_LinMapExt(1, 2, 3), Gk_LinMapExt(-1, 4, 0.5)), true},
  };
}
}  // namespace

TEST(Gk_BiLinMap, ComposeInverseAndOrientation) {
  const ZILKPoint2D points[] = {ZILKPoint2D(0, 0), ZILKPoint2D(1, 2), ZILKPoint2D(-3.5, 0.25)};
  for (const BiCase& a : BiMaps()) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.map.isForward(), a.forward);
    Gk_BiLinMap inv = a.map.inverse();
    for (const ZILKPoint2D& p : points) {
      ZILKPoint2D q = a.map.apply(p);
      ZILKPoint2D back = inv.apply(q);
      // Given a point, invert maps it back and leaves the map alone; without arguments it changes
      // the map in place.
      ZILKPoint2D back2 = a.map.invert(q);
      EXPECT_NEAR(back.x(), p.x(), 1e-12);
      EXPECT_NEAR(back.y(), p.y(), 1e-12);
      EXPECT_EQ(back2, back);
    }
    for (const BiCase& b : BiMaps()) {
      SCOPED_TRACE(b.name);
      Gk_BiLinMap ab = a.map;
      ab.compose(b.map);
      Gk_BiLinMap ba = a.map;
      ba.compose(b.map, true);
      EXPECT_EQ(ab.isForward(), a.forward == b.forward);
      for (const ZILKPoint2D& p : points) {
        ZILKPoint2D e1 = b.map.apply(a.map.apply(p)), e2 = a.map.apply(b.map.apply(p));
        EXPECT_NEAR(ab.apply(p).x(), e1.x(), 1e-12);
        EXPECT_NEAR(ab.apply(p).y(), e1.y(), 1e-12);
        EXPECT_NEAR(ba.apply(p).x(), e2.x(), 1e-12);
        EXPECT_NEAR(ba.apply(p).y(), e2.y(), 1e-12);
      }
    }
  }
}

TEST(Gk_BiLinMap, InPlaceInversionRefusesSingularMaps) {
  Gk_BiLinMap m(Gk_LinMapExt(1, 2, 0), Gk_LinMapExt(2, 4, 1));  // rows are parallel
  Gk_BiLinMap before = m;
  EXPECT_FALSE(m.isInvertible());
  EXPECT_FALSE(m.invert());
  // The refused inversion must not leave a half-written map, so the shift of the second row is
  // still 1.
  EXPECT_EQ(m.vMap()[2], before.vMap()[2]);
  Gk_BiLinMap ok(Gk_LinMapExt(2, 0, 1), Gk_LinMapExt(0, 4, 0));
  ASSERT_TRUE(ok.invert());
  // The map was (2u + 1, 4v), so its inverse takes (3, 8) to ((3 - 1) / 2, 8 / 4) = (1, 2).
  EXPECT_NEAR(ok.apply(ZILKPoint2D(3, 8)).x(), 1.0, 1e-15);
  EXPECT_NEAR(ok.apply(ZILKPoint2D(3, 8)).y(), 2.0, 1e-15);
}
