// The cocoon of bodies and its handle.
#include <gtest/gtest.h>

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tag_pointers.h"

// Checks the order and count of the bodies in a cocoon and the reference counting of its handle.
// The bodies are plain tag numbers carried in pointers to a type that stays incomplete here, so
// the tests compare tags and do not look inside a body.
class Ps_BodyTag;

namespace {

using tag_pointers::Bodies;

TEST(Cocoon, BodiesAreKeptInTheOrderAdded) {
  Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
  cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(1));
  cocoon->AppendBodies(Bodies({2, 3, 4}));
  const ZILKDynamicArray<Ps_BodyTag*> bodies = cocoon->FetchBodies();
  ASSERT_EQ(bodies.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ps_TagValue(bodies[i]), i + 1);
  cocoon->SetBodies(ZILKDynamicArray<Ps_BodyTag*>());
  EXPECT_EQ(cocoon->GetNumberOfBodies(), 0);
}

TEST(Cocoon, BuiltFromAnArrayStartsEmpty) {
  // The two bodies passed in do not become contents: the count is 0, not 2.
  Ps_CocoonTagHandle cocoon(new Ps_CocoonTag(Bodies({5, 6})));
  EXPECT_EQ(cocoon->GetNumberOfBodies(), 0);
}

TEST(Cocoon, NullBodyIsReported) {
  // The counters are static, so earlier reports must be cleared for the count of 1 to hold.
  Gk_ErrMgr::resetCounters();
  Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
  cocoon->AddBody(nullptr);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
  EXPECT_EQ(Gk_ErrMgr::lastAssertFile(), "ps_cocoontag");
}

TEST(CocoonHandle, EmptyHandlesAreEqualAndHoldNothing) {
  Ps_CocoonTagHandle a, b;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(static_cast<Ps_CocoonTag*>(a), nullptr);
  EXPECT_FALSE(a.IsValid());
}

TEST(CocoonHandle, CocoonLivesAsLongAsItsLastHandle) {
  auto* raw = new Ps_CocoonTag();
  // On the heap so that delete can end this handle while second still holds the cocoon, taking the
  // count from 2 to 1.
  auto* first = new Ps_CocoonTagHandle(raw);
  Ps_CocoonTagHandle second(*first);
  EXPECT_EQ(raw->GetReferenceCount(), 2);
  delete first;
  EXPECT_EQ(raw->GetReferenceCount(), 1);
  EXPECT_EQ(second.Get(), raw);
  second = Ps_CocoonTagHandle();  // the last reference goes: the sanitizer build sees the delete
}

}  // namespace
