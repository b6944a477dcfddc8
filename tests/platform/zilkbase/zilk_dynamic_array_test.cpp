// Array handles share storage; the last handle frees it, nested arrays included.
#include "zilkbase/zilk_dynamic_array.h"

#include <gtest/gtest.h>

namespace {

// Counts live header allocations so each test proves that its arrays went away.
class ZILKDynamicArrayTest : public ::testing::Test {
 protected:
  // The count is compared with its value at the start of the test rather than with zero, so
  // headers that were already alive do not matter. The locals of a test body are gone before
  // TearDown runs.
  void SetUp() override { live_ = zilkArrayLiveHeaders(); }
  void TearDown() override { EXPECT_EQ(zilkArrayLiveHeaders(), live_) << "array headers leaked"; }
  int live_ = 0;
};

TEST_F(ZILKDynamicArrayTest, CopiesSeeEachOthersChanges) {
  ZILKDynamicArray<int> a;
  a.Add(1);
  ZILKDynamicArray<int> b = a;
  ZILKDynamicArray<int> c;
  // Assignment makes c join the storage of b and give up its own, which the count in TearDown
  // would otherwise report.
  c = b;
  EXPECT_TRUE(c.SharesStorageWith(a));
  b.Add(2);
  c[0] = 7;
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(a[1], 2);
  // Clear empties the shared storage itself, so a and b become empty too.
  c.Clear();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(b.Count(), 0);
}

TEST_F(ZILKDynamicArrayTest, DestroyingOneHandleLeavesTheOtherIntact) {
  // Created with new so that it can be destroyed while b still holds the storage.
  auto* a = new ZILKDynamicArray<double>(3, 1.5);
  ZILKDynamicArray<double> b = *a;
  delete a;
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b[2], 1.5);
  b = b;  // self-assignment keeps the elements
  EXPECT_EQ(b.Count(), 3);
}

TEST_F(ZILKDynamicArrayTest, PassingAndReturningByValueShares) {
  // The parameter is a copy of the handle, not of the elements, so the 42 added to it also appears
  // in a.
  auto append = [](ZILKDynamicArray<int> list) {
    list.Add(42);
    return list;
  };
  ZILKDynamicArray<int> a;
  ZILKDynamicArray<int> r = append(a);
  EXPECT_TRUE(r.SharesStorageWith(a));
  ASSERT_EQ(a.Count(), 1);
  EXPECT_EQ(a[0], 42);
}

TEST_F(ZILKDynamicArrayTest, NestedArraysAreFreedByTheLastOuterHandle) {
  ZILKDynamicArray<int> kept;
  {
    ZILKDynamicArray<ZILKDynamicArray<int>> outer;
    for (int i = 0; i < 40; ++i) {  // growth moves the inner handles
      ZILKDynamicArray<int> inner;
      inner.Add(i);
      outer.Add(inner);
    }
    kept = outer[5];
    ZILKDynamicArray<ZILKDynamicArray<int>> second = outer;
    outer.RemoveAt(0);  // the removed inner array is given up
    EXPECT_EQ(second.Count(), 39);
    EXPECT_EQ(second[0][0], 1);
  }
  // The inner array still held outside survives the outer array.
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0], 5);
}

TEST_F(ZILKDynamicArrayTest, ClearGivesUpInnerArrays) {
  ZILKDynamicArray<ZILKDynamicArray<int>> outer;
  // Once the temporary is gone, the outer array is the sole holder of this inner one.
  outer.Add(ZILKDynamicArray<int>(2, 9));
  outer.Add(ZILKDynamicArray<int>());
  const int before = zilkArrayLiveHeaders();
  outer.Clear();
  // The two inner headers go, the one of the empty array included, while the outer header stays.
  EXPECT_EQ(zilkArrayLiveHeaders(), before - 2);
  EXPECT_EQ(outer.Count(), 0);
}

TEST_F(ZILKDynamicArrayTest, AddingOwnElementSurvivesGrowth) {
  ZILKDynamicArray<ZILKDynamicArray<int>> outer;
  outer.Add(ZILKDynamicArray<int>(1, 3));
  for (int i = 0; i < 50; ++i) outer.Add(outer[0]);  // the source moves when storage grows
  EXPECT_EQ(outer.Count(), 51);
  EXPECT_TRUE(outer[50].SharesStorageWith(outer[0]));
  ZILKDynamicArray<int> a(10, 1);
  // The count has to be fixed before copying starts: 10 elements become 20, where a loop up to the
  // growing count would not end.
  a.Add(a);  // appending an array to itself appends its elements once
  EXPECT_EQ(a.Count(), 20);
}

TEST_F(ZILKDynamicArrayTest, InsertRemoveAndBulkOperations) {
  ZILKDynamicArray<int> a;
  a.Add(1);
  a.Add(3);
  EXPECT_TRUE(a.InsertAt(1, 2));
  // An index equal to the count appends: with three elements, index 3 is accepted, while 9 would
  // leave a gap and is refused.
  EXPECT_TRUE(a.InsertAt(3, 4));
  EXPECT_FALSE(a.InsertAt(9, 5));
  ASSERT_EQ(a.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], i + 1);
  EXPECT_FALSE(a.RemoveAt(4));
  EXPECT_FALSE(a.RemoveAt(-1));
  EXPECT_TRUE(a.RemoveAt(0));
  EXPECT_EQ(a[0], 2);
  // Turns 2, 3, 4 into 2, 3, 4, 0, 0; removing the last three then leaves 2, 3.
  EXPECT_TRUE(a.AddDefault(2));
  ASSERT_EQ(a.Count(), 5);
  EXPECT_EQ(a[4], 0);
  a.RemoveLast(3);
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[1], 3);
  // Asking to remove more elements than there are empties the array.
  a.RemoveLast(10);
  EXPECT_TRUE(a.IsEmpty());
  ZILKDynamicArray<int> none(-3, 7);
  EXPECT_EQ(none.Count(), 0);
}

// Calls the functions beneath the template directly, outside the fixture, so no header count is
// compared here.
TEST(ZILKArrayStore, RefusesBadArguments) {
  EXPECT_EQ(zilkArrayAllocate(4, 0), nullptr);
  // A zero element size gives no array, but a negative count still gives a usable empty one.
  ZILKArrayHeader* h = zilkArrayAllocate(-1, 4);
  ASSERT_NE(h, nullptr);
  const int v = 5;
  EXPECT_EQ(zilkArrayAdd(nullptr, &v), zilk_array::kBadArgument);
  EXPECT_EQ(zilkArrayAdd(h, nullptr), zilk_array::kBadArgument);
  EXPECT_EQ(zilkArrayInsertAt(h, 1, &v), zilk_array::kBadArgument);
  EXPECT_EQ(zilkArrayRemoveAt(h, 0), zilk_array::kBadArgument);
  EXPECT_EQ(zilkArrayAdd(h, &v), zilk_array::kOk);
  EXPECT_EQ(zilkArrayCount(h), 1);
  EXPECT_EQ(zilkArrayCount(nullptr), 0);
  // A copy is the same header with its share raised from 0 to 1, so share counts the holders
  // beyond the first. It takes two frees to release the header: the first lowers share to 0 and
  // leaves it readable.
  EXPECT_EQ(zilkArrayCopy(h), h);
  EXPECT_EQ(h->share, 1);
  zilkArrayFree(h);
  EXPECT_EQ(h->share, 0);
  zilkArrayFree(h);
}

}  // namespace
