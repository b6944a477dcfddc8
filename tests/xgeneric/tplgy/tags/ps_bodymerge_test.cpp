// Lists of bodies merged into one: solids of one region gathered as regions, other solids
// united, sheets moved into the open region; refused merges keep their bodies and say so.
#include "tplgy/tags/ps_bodymerge.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tag_pointers.h"
#include "tplgy/testshapes.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using tag_pointers::Bodies;
using zilkmil::testing::Alive;
using zilktest::kRelTol;
using BodyMerge = ConnectorSession;

int Plate() {
  const PlateShape plate;
  TestBodyCreator creator(plate.model);
  creator.WriteAll();
  if (!creator.Create()) return 0;
  plate.Attach(creator);
  return creator.Body();
}

TEST_F(BodyMerge, EmptyAndSingleListsNeedNoKernel) {
  EXPECT_EQ(Ps_BodyMerge::MergeBodies(Bodies({})), nullptr);
  const int box = MakeBox(10, {0, 0, 0});
  EXPECT_EQ(Ps_TagValue(Ps_BodyMerge::MergeBodies(Bodies({box}))), box);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILBodyGetType"), 0);
}

TEST_F(BodyMerge, OneRegionSolidsBecomeRegionsWithoutABoolean) {
  const int a = MakeBox(10, {0, 0, 0});
  const int b = MakeBox(10, {20, 0, 0});
  Ps_BodyTag* merged = nullptr;
  ZILKDynamicArray<Ps_BodyTag*> unmerged;
  ASSERT_TRUE(Ps_BodyMerge::MergeBodies(Bodies({a, b}), merged, unmerged).IsSuccess());
  EXPECT_EQ(Ps_TagValue(merged), a);
  EXPECT_EQ(unmerged.Count(), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILBodyDoBoolean2"), 0);
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(List(ZILKMILBodyGetLumps, a).size(), 3u) << "exterior and two solid regions";
  EXPECT_EQ(List(ZILKMILBodyGetFaces, a).size(), 12u);
  EXPECT_NEAR(Amount(a), 2000.0, 2000.0 * kRelTol);
}

// A solid of two solid regions is the boolean target; a one-region solid overlapping it is united
// into it.
TEST_F(BodyMerge, OtherSolidsAreUnited) {
  const int a = MakeBox(10, {0, 0, 0});
  const int b = MakeBox(10, {20, 0, 0});
  ASSERT_EQ(ZILKMILRegionCombineBodies(Ps_BodyMerge::GetOpenRegion(a), b), zilkmil::kResultOk);
  const int c = MakeBox(10, {5, 0, 0});  // overlaps half of a
  Ps_BodyTag* merged = nullptr;
  ZILKDynamicArray<Ps_BodyTag*> unmerged;
  ASSERT_TRUE(Ps_BodyMerge::MergeBodies(Bodies({c, a}), merged, unmerged).IsSuccess());
  EXPECT_EQ(Ps_TagValue(merged), a);
  EXPECT_FALSE(Alive(c));
  EXPECT_EQ(CheckFaults(a), 0);
  EXPECT_NEAR(Amount(a), 1500.0 + 1000.0, 2500.0 * kRelTol);
}

TEST_F(BodyMerge, SheetsMoveIntoTheFirstOnesOpenRegion) {
  const int first = Plate(), second = Plate();
  Ps_BodyTag* merged = nullptr;
  ZILKDynamicArray<Ps_BodyTag*> unmerged;
  ASSERT_TRUE(Ps_BodyMerge::MergeBodies(Bodies({first, second}), merged, unmerged).IsSuccess());
  EXPECT_EQ(Ps_TagValue(merged), first);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, first).size(), 2u);
  EXPECT_NEAR(Amount(first), 2 * 84.0, 168.0 * kRelTol);
}

// What the kernel refuses stays a body of its own, is listed, and the merge reports failure.
TEST_F(BodyMerge, RefusedMergesKeepTheirBodiesAndFail) {
  struct Case {
    const char* name;
    const char* refused;
    bool oneRegion;  // the second body merges by region combination, else by union
  };
  const Case cases[] = {{"region combination", "ZILKMILRegionCombineBodies", true},
                        {"union", "ZILKMILBodyDoBoolean2", false}};
  for (const Case& c : cases) {
    const int a = MakeBox(10, {0, 0, 0});
    if (!c.oneRegion) {
      const int extra = MakeBox(10, {-30, 0, 0});
      ASSERT_EQ(ZILKMILRegionCombineBodies(Ps_BodyMerge::GetOpenRegion(a), extra), 0) << c.name;
    }
    const int b = MakeBox(10, {5, 0, 0});
    zilkmil::test::InjectResult(c.refused, zilkmil::kResultFailure);
    Ps_BodyTag* merged = nullptr;
    ZILKDynamicArray<Ps_BodyTag*> unmerged;
    EXPECT_FALSE(Ps_BodyMerge::MergeBodies(Bodies({a, b}), merged, unmerged).IsSuccess()) << c.name;
    EXPECT_EQ(Ps_TagValue(merged), a) << c.name;
    ASSERT_EQ(unmerged.Count(), 1) << c.name;
    EXPECT_EQ(Ps_TagValue(unmerged[0]), b) << c.name;
    EXPECT_TRUE(Alive(b)) << c.name;
    EXPECT_NEAR(Amount(b), 1000.0, 1000.0 * kRelTol) << c.name;
    zilkmil::test::ClearInjections();
  }
}

}  // namespace
