// Reference-counted objects live exactly as long as their last handle.
#include "zilkbase/zilk_reference_handle.h"

#include <gtest/gtest.h>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_object.h"

namespace {

// Counts its living instances in an int owned by the test, which must therefore outlive each
// object.
class Counted : public ZILKObject {
 public:
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  ~Counted() override { --*alive_; }
  int value = 0;

 private:
  int* alive_;
};

TEST(ZILKReferenceHandle, LastHandleDeletesTheObject) {
  int alive = 0;
  {
    ZILKHandle<Counted> a(new Counted(&alive));
    EXPECT_EQ(a->GetReferenceCount(), 1);
    {
      ZILKHandle<Counted> b = a;
      ZILKHandle<Counted> c;
      EXPECT_FALSE(c.IsValid());
      c = b;
      // The handles a, b and c share one object. When b and c go out of scope the count falls back
      // to 1 and the object stays.
      EXPECT_EQ(a->GetReferenceCount(), 3);
      EXPECT_TRUE(c == a);
      c->value = 5;
    }
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(a->value, 5);
    // With a count of 1, letting go of the old object before taking the new one would delete the
    // very object being assigned.
    a = a;  // self-assignment keeps the object
    EXPECT_EQ(alive, 1);
    a.Reset();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(a.IsValid());
  }
  EXPECT_EQ(alive, 0);
}

TEST(ZILKReferenceHandle, HandlesInArraysAndUnheldObjects) {
  int alive = 0;
  {
    ZILKDynamicArray<ZILKHandle<Counted>> handles;
    ZILKHandle<Counted> one(new Counted(&alive));
    for (int i = 0; i < 25; ++i) handles.Add(one);
    // 25 handles in the array plus the local one; growth of the array must neither lose nor add a
    // reference.
    EXPECT_EQ(one->GetReferenceCount(), 26);
  }
  EXPECT_EQ(alive, 0);
  Counted onStack(&alive);  // never held: lowering does not delete it
  onStack.LowerReference();
  EXPECT_EQ(alive, 1);
  // The kind check accepts base classes as well as the object's own class.
  EXPECT_TRUE(onStack.IsKindOf<ZILKReferenceCount>());
  EXPECT_TRUE(onStack.IsKindOf<Counted>());
}

}  // namespace
