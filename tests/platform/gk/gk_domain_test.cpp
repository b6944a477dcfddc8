// Parameter intervals and rectangles: containment and sameness with fuzz, maps, end limits;
// knot partitions.
#include "gk/gk_domain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gk/gk_errmgr.h"
#include "gk/gk_partition.h"
#include "gk/gk_span.h"

// Checks intervals first, then the rectangles made of two of them, then knot partitions, with
// small literal values whose results can be worked out by hand. Tolerance is the common thread: an
// interval carries its own fuzz, which a call may override, and a partition uses its fuzz to
// decide when two knots are one. The tests build their own objects; only the assertion counter is
// shared state, and it is reset before it is read.
TEST(Gk_Domain, ContainmentAndSamenessHonourTheFuzz) {
  struct Case {
    const char* name;
    Gk_Domain d;
    Gk_Domain other;
    double tol;
    bool contained, same;
  };
  const double k = Gk_Def::FuzzKnot;
  // A tol of -1 leaves the decision to the fuzz of d, the interval asked. With fuzz k, an end 0.5
  // k outside still counts as contained and same, while one 3 k outside fails both.
  const Case cases[] = {
      {"equal", Gk_Domain(0, 1, k), Gk_Domain(0, 1, k), -1, true, true},
      {"inside", Gk_Domain(0, 10, k), Gk_Domain(2, 3, k), -1, true, false},
      {"ends within own fuzz", Gk_Domain(0, 1, k), Gk_Domain(-0.5 * k, 1 + 0.5 * k), -1, true,
       true},
      {"ends beyond own fuzz", Gk_Domain(0, 1, k), Gk_Domain(-3 * k, 1), -1, false, false},
      {"explicit tolerance", Gk_Domain(0, 1, k), Gk_Domain(-0.01, 1.01), 0.02, true, true},
      {"overlapping", Gk_Domain(0, 1, k), Gk_Domain(0.5, 2), -1, false, false},
      {"outer", Gk_Domain(2, 3, k), Gk_Domain(0, 10), -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.d.isContained(c.other, c.tol), c.contained);
    EXPECT_EQ(c.d.isSame(c.other, c.tol), c.same);
  }
  Gk_Domain d(1, 2, Gk_Def::FuzzReal);
  EXPECT_TRUE(d.isContained(2 + 0.5 * Gk_Def::FuzzReal));
  EXPECT_FALSE(d.isContained(2 + 1e-9));
  EXPECT_TRUE(d.isContained(2 + 1e-9, 1e-8));
}

TEST(Gk_Domain, ReversingMapKeepsItOrderedAndSwapsEndLimits) {
  // The map is t -> 10 - 2t, so 1 goes to 8 and 3 to 4. The bounds must swap to stay ordered, and
  // the limit flag travels with its end from low to high. The fuzz is not scaled by the factor 2.
  Gk_Domain d(1, 3, Gk_Def::FuzzKnot, Gk_Domain::kLowEnd);
  d.apply(Gk_LinMap(-2.0, 10.0));
  EXPECT_EQ(d.low(), 4.0);
  EXPECT_EQ(d.high(), 8.0);
  EXPECT_EQ(d.endCondition(), Gk_Domain::kHighEnd);
  EXPECT_EQ(d.fuzz(), Gk_Def::FuzzKnot);

  Gk_Domain n = -Gk_Domain(1, 3, Gk_Def::FuzzReal, Gk_Domain::kHighEnd);
  EXPECT_EQ(n.low(), -3.0);
  EXPECT_EQ(n.high(), -1.0);
  EXPECT_EQ(n.endCondition(), Gk_Domain::kLowEnd);
  EXPECT_EQ((-Gk_Domain(0, 1, 1e-3, Gk_Domain::kBothEnds)).endCondition(), Gk_Domain::kBothEnds);
}

TEST(Gk_Domain, EndConditionFoldsTwoLimitFlags) {
  Gk_Domain d;
  const struct {
    bool low, high;
    Gk_Domain::EndCondn expected;
  } cases[] = {{false, false, Gk_Domain::kNoEnd},
               {true, false, Gk_Domain::kLowEnd},
               {false, true, Gk_Domain::kHighEnd},
               {true, true, Gk_Domain::kBothEnds}};
  for (const auto& c : cases) {
    // The same d is reused, so each call must replace the flags of the one before: high after low
    // gives kHighEnd, not kBothEnds.
    d.setEndCondition(c.low, c.high);
    EXPECT_EQ(d.endCondition(), c.expected);
  }
}

TEST(Gk_Domain, MapToTakesOneDomainOntoAnother) {
  Gk_Domain source(2, 6), target(-1, 1);
  // Length 4 onto length 2 gives m(t) = 0.5 t - 2.
  Gk_LinMap m = source.mapTo(target);
  EXPECT_DOUBLE_EQ(m(2), -1);
  EXPECT_DOUBLE_EQ(m(6), 1);
  Gk_Domain mapped = source;
  mapped.apply(m);
  EXPECT_TRUE(mapped.isSame(target));
  // Onto bounds given high first the map reverses.
  EXPECT_TRUE(source.mapTo(Gk_Domain(1, -1)).isReversed());
  // Negating [-1, 1] gives an ordered [-1, 1] again, so unlike the bounds given high first it
  // causes no reversal.
  EXPECT_FALSE(source.mapTo(-target).isReversed());

  // The counter is global; without the reset, earlier assertions would add to the one expected
  // from mapping a zero-length interval.
  Gk_ErrMgr::resetCounters();
  Gk_LinMap shiftOnly = Gk_Domain(5, 5).mapTo(target);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
  EXPECT_EQ(shiftOnly(5), -1);
}

TEST(Gk_Domain, FiniteLocateAndExtend) {
  Gk_Domain d(10, 20);
  EXPECT_EQ(d.locate(0), 10);
  EXPECT_EQ(d.locate(1), 20);
  EXPECT_EQ(d.locate(0.25), 12.5);
  EXPECT_TRUE(d.isFinite());
  EXPECT_FALSE(Gk_Domain(0, std::numeric_limits<double>::infinity()).isFinite());
  // A huge bound counts as infinite even though the double itself is finite.
  EXPECT_FALSE(Gk_Domain(-1e30, 0).isFinite());
  EXPECT_FALSE(Gk_Domain(std::nan(""), 0).isFinite());
  // Extending by an interval also covers the gap: [10, 25] with [5, 6] becomes [5, 25].
  d.extend(25).extend(Gk_Domain(5, 6));
  EXPECT_EQ(d.low(), 5);
  EXPECT_EQ(d.high(), 25);
}

TEST(Gk_Span, DoublesDegeneracyAndContainment) {
  Gk_Span s(Gk_Domain(0, 1, Gk_Def::FuzzKnot), Gk_Domain(10, 20, Gk_Def::FuzzKnot));
  double u[2], v[2];
  s.GetDoubles(u, v);
  EXPECT_EQ(u[0], 0);
  EXPECT_EQ(u[1], 1);
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(v[1], 20);
  s.GetDoubles(nullptr, nullptr);  // nothing written, nothing broken
  EXPECT_FALSE(s.isDegenerate());
  EXPECT_TRUE(Gk_Span().isDegenerate());
  // One thin side is enough, and thin is judged with a tolerance: the v length here is about
  // 1e-13, not zero.
  EXPECT_TRUE(Gk_Span(Gk_Domain(0, 1), Gk_Domain(3, 3 + 1e-13)).isDegenerate());
  EXPECT_TRUE(s.isContained(ZILKPoint2D(0.5, 20)));
  EXPECT_FALSE(s.isContained(ZILKPoint2D(0.5, 21)));
  EXPECT_TRUE(s.isContained(Gk_Span(Gk_Domain(0.1, 0.2), Gk_Domain(11, 12))));
}

TEST(Gk_Partition, KnotListsInsertionAndValidity) {
  const double knots[] = {0.0, 0.5, 0.5 + 1e-12, 1.0};
  const int mults[] = {4, 1, 1, 4};
  // The two middle knots lie within the fuzz and become one of multiplicity 1 + 1 = 2, so the list
  // with repeats holds 4 + 2 + 4 = 10 values.
  Gk_Partition merged(3, knots, 4, mults, 4, true, Gk_Def::FuzzKnot);
  EXPECT_EQ(merged.numKnots(), 3);
  EXPECT_EQ(merged.multiplicity(1), 2);
  EXPECT_EQ(merged.knotList(true).size(), 10u);
  EXPECT_EQ(merged.knotList(false).size(), 3u);
  EXPECT_TRUE(merged.isValid());

  Gk_Partition kept(3, knots, 4, mults, 4, false, Gk_Def::FuzzKnot);
  EXPECT_EQ(kept.numKnots(), 4);

  Gk_Partition built(2, Gk_Def::FuzzKnot);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(built.insert(2.0 - i, 3));  // out of order on purpose
  EXPECT_TRUE(built.insert(1.0 + 1e-11));                             // joins knot 1.0
  EXPECT_FALSE(built.insert(std::nan(""), 1));
  // Refused inserts must leave the partition as it was, which the lists read back below confirm.
  EXPECT_FALSE(built.insert(1.5, 0));
  std::vector<double> values;
  std::vector<int> m;
  built.breakMultList(values, m);
  EXPECT_EQ(values, (std::vector<double>{0.0, 1.0, 2.0}));
  EXPECT_EQ(m, (std::vector<int>{3, 4, 3}));
  EXPECT_FALSE(built.isValid());  // multiplicity 4 above degree + 1

  EXPECT_FALSE(Gk_Partition(3, nullptr, 4, mults, 4, true).isValid());
}
