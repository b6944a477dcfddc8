// The value adapters between the kernel's records and the toolkit's value classes.
#include <gtest/gtest.h>

#include <cmath>

#include "gk/gk_errmgr.h"
#include "util/ps_box2.h"
#include "util/ps_box3.h"
#include "util/ps_coordinate_sys.h"
#include "util/ps_domain.h"
#include "util/ps_morph.h"
#include "util/ps_pt2.h"
#include "util/ps_pt3.h"
#include "util/ps_span.h"

namespace {

// Checks that the adapters between kernel records and toolkit value classes keep each number in
// its place, in both directions where a way back exists. The inputs are mostly unequal numbers, so
// that a swapped pair or a transposed matrix shows up. The later tests turn to what a conversion
// derives: end conditions, axes and scale factors. Those on kernel transforms also read the
// Gk_ErrMgr assertion counter, which they reset first because it is shared.
TEST(ValueAdapters, SpanAndBoxTravelBothWays) {
  // The record gives both lows before both highs: {0, 10, 1, 20} means u from 0 to 1 and v from 10
  // to 20.
  const ZILKMILSpan record{0, 10, 1, 20};
  const Ps_Span span(record);
  EXPECT_EQ(span.uDomain().low(), 0);
  EXPECT_EQ(span.uDomain().high(), 1);
  EXPECT_EQ(span.vDomain().low(), 10);
  EXPECT_EQ(span.vDomain().high(), 20);
  EXPECT_EQ(span.uDomain().fuzz(), Gk_Def::FuzzKnot);
  const Ps_Box2 box(record);
  EXPECT_EQ(box.low(), ZILKPoint2D(0, 10));
  EXPECT_EQ(box.high(), ZILKPoint2D(1, 20));
  for (const ZILKMILSpan back : {static_cast<ZILKMILSpan>(span), static_cast<ZILKMILSpan>(box)}) {
    EXPECT_EQ(back.u_low, 0);
    EXPECT_EQ(back.v_low, 10);
    EXPECT_EQ(back.u_high, 1);
    EXPECT_EQ(back.v_high, 20);
  }
}

TEST(ValueAdapters, PointsAndBoxFromKernelRecords) {
  // Only the first two components are taken; the 3 is dropped.
  const Ps_Pt2 uv(ZILKMILVector{1, 2, 3});
  EXPECT_EQ(uv, ZILKPoint2D(1, 2));
  const ZILKMILUVPoint back = uv;
  EXPECT_EQ(back.u, 1);
  EXPECT_EQ(back.v, 2);
  const Ps_Pt3 p(ZILKMILVector{4, 5, 6});
  const ZILKMILPointDef def = p;
  EXPECT_EQ(def.position, (ZILKMILVector{4, 5, 6}));
  // The result is the plain position, neither divided by the weight, (1, 2, 3), nor multiplied by
  // it, (4, 8, 12).
  const Ps_Pt3 weighted(ZILKWeightPoint3D(ZILKPoint3D(2, 4, 6), 2.0, true));
  EXPECT_EQ(weighted, ZILKPoint3D(2, 4, 6));
  const Ps_Box3 box(ZILKMILBox{-1, -2, -3, 1, 2, 3});
  EXPECT_EQ(box.low(), ZILKPoint3D(-1, -2, -3));
  EXPECT_EQ(box.high(), ZILKPoint3D(1, 2, 3));
}

TEST(ValueAdapters, DomainEndConditionsFromLimitKinds) {
  // Any limit kind other than 0 counts as an end, whichever it is: 2 and 3 together give both
  // ends.
  const struct {
    int low, high;
    Gk_Domain::EndCondn expected;
  } cases[] = {{0, 0, Gk_Domain::kNoEnd},
               {1, 0, Gk_Domain::kLowEnd},
               {0, 1, Gk_Domain::kHighEnd},
               {2, 3, Gk_Domain::kBothEnds}};
  for (const auto& c : cases) {
    const Ps_Domain domain(ZILKMILDomain{-1, 2}, c.low, c.high);
    EXPECT_EQ(domain.endCondition(), c.expected) << c.low << " " << c.high;
    EXPECT_EQ(domain.low(), -1);
    EXPECT_EQ(domain.high(), 2);
    EXPECT_EQ(domain.fuzz(), Gk_Def::FuzzReal);
  }
}

TEST(ValueAdapters, ReferenceDirectionMadePerpendicularNotNormalised) {
  const struct {
    ZILKMILVector reference;
    ZILKPoint3D expected;
  } cases[] = {{{1, 0, 1}, ZILKPoint3D(1, 0, 0)}, {{2, 0, 1}, ZILKPoint3D(2, 0, 0)}};
  for (const auto& c : cases) {
    ZILKMILDualAxisDef def;
    def.axis = {0, 0, 1};
    def.ref_direction = c.reference;
    Ps_Coordinate_Sys frame(def);
    EXPECT_EQ(frame.xAxis(), c.expected);
    const ZILKMILDualAxisDef back = frame;
    EXPECT_EQ(back.ref_direction, (ZILKMILVector{c.expected.x(), 0, 0}));
  }
}

TEST(ValueAdapters, FrameFromPointsIsNormalisedAndMoves) {
  // The second point is the z axis and the third the x axis. Unlike the record above, lengths are
  // dropped here, and y follows as z cross x.
  Ps_Coordinate_Sys frame(ZILKPoint3D(1, 1, 1), ZILKPoint3D(0, 0, 5), ZILKPoint3D(3, 0, 0));
  EXPECT_EQ(frame.zAxis(), ZILKPoint3D(0, 0, 1));
  EXPECT_EQ(frame.xAxis(), ZILKPoint3D(1, 0, 0));
  EXPECT_EQ(frame.yAxis(), ZILKPoint3D(0, 1, 0));
  ZILKMorph3D shift;
  shift.translation() = ZILKPoint3D(1, 2, 3);
  frame.Morph(shift);
  EXPECT_EQ(frame.location(), ZILKPoint3D(2, 3, 4));
  EXPECT_EQ(frame.zAxis(), ZILKPoint3D(0, 0, 1)) << "directions do not translate";
}

TEST(ValueAdapters, KernelTransformScaleIsTheReciprocalOfItsLastTerm) {
  ZILKMILMorphDef def;
  def.matrix[0][3] = 7;
  // The kernel divides by this term, so 0.5 means a scale of 1 / 0.5 = 2. The translation of 7 is
  // not scaled with it.
  def.matrix[3][3] = 0.5;
  Gk_ErrMgr::resetCounters();
  const Ps_Morph morph(def);
  EXPECT_EQ(morph.scaleFactor(), 2.0);
  EXPECT_EQ(morph.GetTranslation(), ZILKPoint3D(7, 0, 0));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
  const ZILKMILMorphDef back = morph;
  EXPECT_EQ(back.matrix[3][3], 0.5);
  EXPECT_EQ(back.matrix[3][0], 0.0);
  EXPECT_EQ(back.matrix[0][3], 7.0);
}

TEST(ValueAdapters, PerspectiveTermsAreReportedAndConstructionGoesOn) {
  ZILKMILMorphDef def;
  def.matrix[3][1] = 0.25;
  Gk_ErrMgr::resetCounters();
  const Ps_Morph morph(def);
  // The perspective term is reported once and otherwise ignored, so the scale still comes from the
  // untouched last term.
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
  EXPECT_EQ(morph.scaleFactor(), 1.0);
}

TEST(ValueAdapters, AssemblyTransformColumnsAndScale) {
  // The linear part column by column: a rotation by 90 degrees about z, then the translation.
  const double values[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
  const Ps_Morph morph(ZILKAssemblyComponentTransform(values, 3.0));
  // Row 1, column 0 is values[1], and row 0, column 1 is values[3]; reading the array by rows
  // would swap the two signs.
  EXPECT_EQ(morph.GetAffine().GetElement(1, 0), 1.0);
  EXPECT_EQ(morph.GetAffine().GetElement(0, 1), -1.0);
  EXPECT_EQ(morph.GetTranslation(), ZILKPoint3D(10, 20, 30));
  EXPECT_EQ(morph.scaleFactor(), 3.0);
}

}  // namespace
