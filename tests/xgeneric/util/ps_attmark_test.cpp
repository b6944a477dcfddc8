// Marker attributes, the tag-owner callback and the entity tag's attached objects.
#include "util/ps_attmark.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/ps_entitytag.h"
#include "util/ps_attpstag.h"
#include "util/zilkgenericattribcallbacksupport.h"
#include "zilktest/topology_description.h"

namespace {

// Gives each Markers test a started connector session and a fresh solid, held by tag in body_. The
// tests hang objects on that body under string keys, through the entity tag's members or the
// Ps_Attmark statics, and both ways reach the same markers. The two TagOwnerCallback tests do
// without the fixture because what they check belongs to the process, not to a body.
class Markers : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_NE(Ps_Attmark::GetAttribDef(), 0);
    zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
    ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &body_, nullptr, nullptr), zilkmil::kResultOk);
  }
  int body_ = 0;
};

// Counts its own destruction in an int of the caller, so a test can still read the count once the
// object is gone. That int has to outlive the object.
struct Owned : Ps_AttmarkObject {
  explicit Owned(int* deleted) : deleted_(deleted) {}
  ~Owned() override { ++*deleted_; }
  int* deleted_;
};

TEST_F(Markers, SeveralKeysOnOneEntityEachKeepTheirObject) {
  int first = 1, second = 2;
  Ps_EntityTag* entity = Ps_TagPointer<Ps_EntityTag>(body_);
  const int a = entity->AttachObject("first", &first);
  const int b = entity->AttachObject("second", &second);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(entity->GetAttachedObject("second"), &second);
  EXPECT_EQ(entity->GetAttachedObject("first"), &first);
  EXPECT_FALSE(Ps_Attmark::HasMarker(body_, "third"));
  EXPECT_EQ(entity->GetAttachedObject("third"), nullptr);
  // The same key again keeps one marker holding the new object.
  EXPECT_EQ(entity->AttachObject("first", &second), a);
  EXPECT_EQ(entity->GetAttachedObject("first"), &second);
  // The key already has its marker, so this call must add nothing: two keys, three attaches and
  // this call still leave n at 2.
  Ps_Attmark::EnsureMarker(body_, "first");
  int n = 0;
  int* attribs = nullptr;
  ASSERT_EQ(ZILKMILEntityGetAttribs(body_, Ps_Attmark::GetAttribDef(), &n, &attribs),
            zilkmil::kResultOk);
  EXPECT_EQ(n, 2) << "no marker was added for a key already there";
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, attribs);
  Ps_Attmark::RemoveMarker(body_, "first");
  EXPECT_FALSE(Ps_Attmark::HasMarker(body_, "first"));
  EXPECT_TRUE(Ps_Attmark::HasMarker(body_, "second"));
}

TEST_F(Markers, OwnedFlagAndTheDeleteCallback) {
  int deleted = 0;
  auto* object = new Owned(&deleted);
  const int marker = Ps_Attmark::AttachOwnedObject(body_, "owned", object);
  EXPECT_TRUE(Ps_Attmark::IsOwned(body_, "owned"));
  // The callback is called by hand with an array of one marker. It destroys the object, so the
  // test must not delete it, but the marker stays on the body.
  Ps_Attmark::DeleteOwnedObjectsCallback(0, 1, &marker, 0);
  EXPECT_EQ(deleted, 1);
  int plain = 0;
  (void)Ps_Attmark::AttachObject(body_, "owned", &plain);
  EXPECT_FALSE(Ps_Attmark::IsOwned(body_, "owned")) << "a plain attach takes the ownership back";
  // The tag from the first attach still serves here, because attaching again under the same key
  // keeps the marker and only changes what it holds.
  Ps_Attmark::ClearPointersCallback(0, 1, &marker, 0);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(body_, "owned"), nullptr);
}

// The owned object lives as long as its marker: it goes with its entity, with the marker removed
// on its own, and a copy of the entity neither owns it nor destroys it a second time.
TEST_F(Markers, OwnedObjectGoesWithItsMarker) {
  int deleted = 0;
  (void)Ps_Attmark::AttachOwnedObject(body_, "owned", new Owned(&deleted));
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(body_, &copy), zilkmil::kResultOk);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(copy, "owned"), nullptr) << "the copy keeps no address";
  // The copy goes first, while the original still lives. Had the copy taken ownership, the count
  // would already be 1 here.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &copy), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 0) << "the copy did not own it";
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 1) << "destroyed with the entity that owned it";

  zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
  // The first body is dead by now, so body_ needs a new solid. The counter is not reset: it goes
  // on from 1, and the next destruction makes it 2.
  ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &body_, nullptr, nullptr), zilkmil::kResultOk);
  (void)Ps_Attmark::AttachOwnedObject(body_, "owned", new Owned(&deleted));
  Ps_Attmark::RemoveMarker(body_, "owned");
  EXPECT_EQ(deleted, 2) << "destroyed with the marker removed on its own";
  int plain = 0;
  (void)Ps_Attmark::AttachObject(body_, "plain", &plain);
  // The marker holds the address of a local int, which must never be deleted, so the count stays
  // at 2.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 2) << "an object the marker does not own is left alone";
}

TEST_F(Markers, InitAfterClearHoldsTheExistingDefinition) {
  const int def = Ps_Attmark::GetAttribDef();
  // Clear only forgets the definition on the connector's side. The kernel keeps it, which is why
  // Init can come back with the same value.
  Ps_Attmark::Clear();
  EXPECT_EQ(Ps_Attmark::GetAttribDef(), 0);
  EXPECT_FALSE(Ps_Attmark::HasMarker(body_, "any"));
  // Starts the call counts afresh, so the zero expected below speaks for Init alone.
  zilkmil::test::ClearInjections();
  Ps_Attmark::Init();
  EXPECT_EQ(Ps_Attmark::GetAttribDef(), def);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILAttribDefRegisterCallbacks"), 0);
}

TEST_F(Markers, EntityTagKnowsItsBody) {
  // The null tag through the static worker: a member call on a null tag pointer is undefined.
  zilkmil::test::ClearInjections();
  EXPECT_EQ(Ps_EntityTag::GetOwningBody(0), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEntityGetClass"), 0) << "no kernel call";
  EXPECT_EQ(Ps_TagValue(Ps_TagPointer<Ps_EntityTag>(body_)->GetBody()), body_);
  int n = 0;
  int* vertices = nullptr;
  ASSERT_EQ(ZILKMILBodyGetVertices(body_, &n, &vertices), zilkmil::kResultOk);
  EXPECT_EQ(Ps_TagValue(Ps_TagPointer<Ps_EntityTag>(vertices[0])->GetBody()), body_);
  int owner = 0;
  // This overload returns the kernel's result and writes the owner through the pointer, unlike the
  // static worker above, which returns the body itself.
  EXPECT_EQ(GetOwningBody(vertices[0], &owner), zilkmil::kResultOk);
  EXPECT_EQ(owner, body_);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, vertices);
  int* shells = nullptr;
  ASSERT_EQ(ZILKMILBodyGetShells(body_, &n, &shells), zilkmil::kResultOk);
  // Starting from -1 shows that the 0 was written by the call and not left over.
  owner = -1;
  (void)GetOwningBody(shells[0], &owner);
  EXPECT_EQ(owner, 0) << "the owner query answers bodies of faces, edges and vertices only";
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, shells);
}

TEST_F(Markers, EntityTagDeletesABodyUnderARollbackMilestone) {
  Ps_EntityTag* entity = Ps_TagPointer<Ps_EntityTag>(body_);
  EXPECT_TRUE(entity->Delete());
  ZILKMILLogical live = 1;
  ASSERT_EQ(ZILKMILIsEntity(body_, &live), zilkmil::kResultOk);
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(entity->Delete()) << "a dead tag is refused by the kernel";
  // Read after one delete that worked and one that was refused, so neither way out may leave a
  // milestone open.
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

TEST(TagOwnerCallback, FirstOwnerOfAValueIsKept) {
  ZILKHashMap<int, int>& map = ZILKGenericAttribCallbackSupport::GetOwnerMap();
  // The map is shared by the whole process, so the test measures growth, not size. Owner 7 adds
  // one entry for 424242 and owner 9 adds none; the value must be new to the map for this to hold.
  const int before = map.Count();
  ZILKGenericAttribCallbackSupport::TagCallback(7, 0, nullptr, 424242);
  ZILKGenericAttribCallbackSupport::TagCallback(9, 0, nullptr, 424242);
  EXPECT_EQ(map.Count(), before + 1);
  EXPECT_EQ(map.GetValue(424242), 7);
}

TEST(TagOwnerCallback, RegisteredOncePerProcess) {
  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_EQ(ConnectorShutdown(), 0);
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(ZILKGenericAttribCallbackSupport::GetRegistrationCount(), 1);
  ASSERT_EQ(ConnectorShutdown(), 0);
}

TEST_F(Markers, EntityWithoutAnIdHasNoIdString) {
  // A marker address that is never dereferenced: finding it unchanged shows that a false answer
  // leaves the caller's pointer alone.
  char* id = reinterpret_cast<char*>(0x1);
  EXPECT_FALSE(GetEntityIdString(body_, &id));
  EXPECT_EQ(id, reinterpret_cast<char*>(0x1));
}

}  // namespace
