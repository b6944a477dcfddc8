// Marker attributes, the tag-owner callback and the entity tag's attached objects; owned objects
// through splits, milestone gotos, native files and the end of the connector session.
#include "util/attributes/ps_attmark.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/tags/ps_entitytag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attmarkowners.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/zilkgenericattribcallbacksupport.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilktest/topology_description.h"

namespace {

// Attaches objects to kernel entities under string keys and follows what becomes of them. A marker
// attribute holds the key and the object's address, while a separate count of owners tells which
// objects are still to be destroyed. The Markers tests use a simple box; the OwnedMarkers tests
// use a face of an imported model that can be split and rolled back. Many checks count
// destructions, which shows both an object that was forgotten and one destroyed twice.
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

// Counts its own destruction in an integer of the test, so the test can check after the object is
// gone. The integer has to outlive the object. The destructor overrides a virtual one, so the
// count also rises when the object is deleted through its base class.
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
  // The key is present already, so this must change nothing. Together with the repeated attach
  // above it would have raised the count to 3 or 4 if either had added a marker.
  Ps_Attmark::EnsureMarker(body_, "first");
  int n = 0;
  int* attribs = nullptr;
  ASSERT_EQ(ZILKMILEntityGetAttribs(body_, Ps_Attmark::GetAttribDef(), &n, &attribs),
            zilkmil::kResultOk);
  EXPECT_EQ(n, 2) << "no marker was added for a key already there";
  // The attribute array was allocated by the kernel and belongs to the caller, who has to give it
  // back.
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
  // Called directly with a list of one marker, in place of the kernel. It destroys the object but
  // leaves the marker on the body, which is why the same key can be attached again below.
  Ps_Attmark::DeleteOwnedObjectsCallback(0, 1, &marker, 0);
  EXPECT_EQ(deleted, 1);
  int plain = 0;
  (void)Ps_Attmark::AttachObject(body_, "owned", &plain);
  EXPECT_FALSE(Ps_Attmark::IsOwned(body_, "owned")) << "a plain attach takes the ownership back";
  // Empties the address only. The marker stays, and a read through its key answers null.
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
  // The copy goes first, while the original is still alive: if it had taken over the ownership,
  // the count would already be 1 here.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &copy), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 0) << "the copy did not own it";
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 1) << "destroyed with the entity that owned it";

  // The first body is gone, so the second half needs a new one. The counter is not reset, and the
  // next destruction takes it from 1 to 2.
  zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
  ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &body_, nullptr, nullptr), zilkmil::kResultOk);
  (void)Ps_Attmark::AttachOwnedObject(body_, "owned", new Owned(&deleted));
  Ps_Attmark::RemoveMarker(body_, "owned");
  EXPECT_EQ(deleted, 2) << "destroyed with the marker removed on its own";
  int plain = 0;
  (void)Ps_Attmark::AttachObject(body_, "plain", &plain);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 2) << "an object the marker does not own is left alone";
}

// Ownership ends two more ways: the caller destroys the object itself (its marker then hands
// out and destroys nothing), or takes it back with a plain attach (the end of the session leaves
// it alone).
TEST_F(Markers, OwnershipEndsWithTheObjectOrWhenTakenBack) {
  int destroyed = 0;
  auto* gone = new Owned(&destroyed);
  ASSERT_NE(Ps_Attmark::AttachOwnedObject(body_, "gone", gone), 0);
  // The object's end also ends its entry among the owners. The marker is still on the body, and
  // its stored address may no longer be handed out.
  delete gone;
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(body_, "gone"), nullptr);

  auto* kept = new Owned(&destroyed);
  ASSERT_NE(Ps_Attmark::AttachOwnedObject(body_, "kept", kept), 0);
  // One and not two, because the object destroyed above has already left the count.
  EXPECT_EQ(Ps_AttmarkOwners::Count(), 1u);
  // The same pointer is attached again, this time without ownership; the key and the object stay
  // as they were and only the duty to destroy changes hands.
  ASSERT_NE(Ps_Attmark::AttachObject(body_, "kept", kept), 0);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(body_, "kept"), kept) << "the caller's again";
  EXPECT_EQ(Ps_AttmarkOwners::Count(), 0u);

  // Takes both markers away, and the loop below then ends each open start of the connector.
  // Neither step may destroy something: one object is already gone and the other belongs to the
  // test, which deletes it last.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  while (Ps_System::Instance.GetStartCount() > 0) ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(destroyed, 1) << "destroyed once, by its caller";
  delete kept;
  EXPECT_EQ(destroyed, 2);
}

TEST_F(Markers, InitAfterClearHoldsTheExistingDefinition) {
  const int def = Ps_Attmark::GetAttribDef();
  // Forgets the definition on this side only; the kernel still has it. Until Init runs, a marker
  // query simply answers false.
  Ps_Attmark::Clear();
  EXPECT_EQ(Ps_Attmark::GetAttribDef(), 0);
  EXPECT_FALSE(Ps_Attmark::HasMarker(body_, "any"));
  // Placed right before Init so that the zero counts below speak for Init alone. They show that it
  // takes up the existing definition without registering its callbacks a second time.
  zilkmil::test::ClearInjections();
  Ps_Attmark::Init();
  EXPECT_EQ(Ps_Attmark::GetAttribDef(), def);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILAttribDefRegisterCallbacks"), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILAttribDefRegisterCB"), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILAttribDefSetCallbacksFlags"), 0);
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
  EXPECT_EQ(GetOwningBody(vertices[0], &owner), zilkmil::kResultOk);
  EXPECT_EQ(owner, body_);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, vertices);
  int* shells = nullptr;
  ASSERT_EQ(ZILKMILBodyGetShells(body_, &n, &shells), zilkmil::kResultOk);
  // The owner starts at -1 to show that the query writes 0 for a shell. The returned code is
  // ignored on purpose, as only the output is of interest.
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
  // The refused deletion has to give up its milestone just as the accepted one does, or the depth
  // checked next would be 1.
  EXPECT_FALSE(entity->Delete()) << "a dead tag is refused by the kernel";
  EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
}

TEST(TagOwnerCallback, FirstOwnerOfAValueIsKept) {
  ZILKHashMap<int, int>& map = ZILKGenericAttribCallbackSupport::GetOwnerMap();
  // The map is shared by the whole process and may already have entries from earlier tests, so the
  // check is on growth by one and not on a fixed size.
  const int before = map.Count();
  ZILKGenericAttribCallbackSupport::TagCallback(7, 0, nullptr, 424242);
  // Owner 9 reports a value that owner 7 already has. The entry is kept: the map still grows by
  // one in total and answers 7.
  ZILKGenericAttribCallbackSupport::TagCallback(9, 0, nullptr, 424242);
  EXPECT_EQ(map.Count(), before + 1);
  EXPECT_EQ(map.GetValue(424242), 7);
}

TEST(TagOwnerCallback, RegisteredOncePerProcess) {
  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_EQ(ConnectorShutdown(), 0);
  ASSERT_EQ(ConnectorStartup(), 0);
  // Two starts have happened in this test, and more if others ran before it, yet the count stays
  // at one, since the registration outlasts a shutdown.
  EXPECT_EQ(ZILKGenericAttribCallbackSupport::GetRegistrationCount(), 1);
  ASSERT_EQ(ConnectorShutdown(), 0);
}

TEST_F(Markers, EntityWithoutAnIdHasNoIdString) {
  // A recognisable address that is compared and not dereferenced. A caller must look at the result
  // before using the string, as the pointer is left unchanged when there is no id.
  char* id = reinterpret_cast<char*>(0x1);
  EXPECT_FALSE(GetEntityIdString(body_, &id));
  EXPECT_EQ(id, reinterpret_cast<char*>(0x1));
}

// ---- Owned objects on a real face: splits, gotos, files, the end of the session -------------

double Area(int face) {
  // Only the amount is used, which for a face is its area. If the call fails, the failure is
  // recorded and 0.0 is returned, and the search for the largest face then passes over that face
  // because it asks for an area above zero.
  ZILKMILTplgyMassPropsOpt options;
  options.periphery = 0;
  double amount = 0.0, mass = 0.0, periphery = 0.0;
  ZILKMILVector centre{};
  EXPECT_EQ(
      ZILKMILGetMassProps(1, &face, 1.0, &options, &amount, &mass, &centre, nullptr, &periphery, 0),
      zilkmil::kResultOk);
  return amount;
}

bool IsLive(int tag) {
  // Asks for a successful call as well as a positive answer, so a tag the kernel rejects counts as
  // dead.
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(tag, &live) == zilkmil::kResultOk && live == 1;
}

// A face of a real model carrying an owned object that counts its destructions.
class OwnedMarkers : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
    ASSERT_NE(body_, 0);
    faces_ = List(ZILKMILBodyGetFaces, body_).size();
    // The largest conical face (the model's largest face): its middle iso-line cuts it through.
    double largest = 0.0;
    for (int f : List(ZILKMILBodyGetFaces, body_)) {
      int surface = 0;
      int surfaceClass = 0;
      // The order of the conditions matters: the class is asked of the surface that the first call
      // has just delivered, and a failure in either call skips the face.
      if (ZILKMILFaceGetSurface(f, &surface) != zilkmil::kResultOk ||
          ZILKMILEntityGetClass(surface, &surfaceClass) != zilkmil::kResultOk ||
          surfaceClass != zilkmil::kClassCone) {
        continue;
      }
      const double area = Area(f);
      // Of two faces with equal area the first one listed stays chosen.
      if (area <= largest) continue;
      largest = area;
      face_ = f;
    }
    ASSERT_NE(face_, 0);
    area_ = largest;
    // Ownership passes to the marker on the next line. The pointer in object_ is kept for
    // comparison only and the fixture does not delete it.
    object_ = new Owned(&destroyed_);
    marker_ = Ps_Attmark::AttachOwnedObject(face_, "owned", object_);
    ASSERT_NE(marker_, 0);
  }

  // Imprints the face's middle u iso-line; answers the pieces split off the face.
  std::vector<int> ImprintMiddle() {
    // The face's parameter box gives the cut: the curve at the middle of the u range, limited to
    // the face's own v range. For u from 0 to 6 it would be the curve at u = 3.
    ZILKMILSpan span;
    EXPECT_EQ(ZILKMILFaceGetSpan(face_, &span), zilkmil::kResultOk);
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(face_, &surface), zilkmil::kResultOk);
    int iso = 0;
    EXPECT_EQ(ZILKMILSurfaceUIsoparamCurve(surface, 0.5 * (span.u_low + span.u_high), &iso),
              zilkmil::kResultOk);
    Ps_KernelArray<int> pieces, edges;
    EXPECT_EQ(ZILKMILFaceImprintCurve(face_, iso, ZILKMILDomain{span.v_low, span.v_high},
                                      pieces.count(), pieces.out(), edges.count(), edges.out()),
              zilkmil::kResultOk);
    // Copied out, because the kernel arrays are local and end with this function. The face itself
    // keeps its tag and is not among the pieces; they are the faces added to the body.
    return std::vector<int>(pieces.Data(), pieces.Data() + pieces.Count());
  }

  int body_ = 0;
  int face_ = 0;
  size_t faces_ = 0;
  double area_ = 0.0;
  int marker_ = 0;
  // A member and not a local, since the object may outlast the test body and its destructor still
  // writes here.
  int destroyed_ = 0;
  Owned* object_ = nullptr;
};

// A piece split off the face carries a copy of the marker: the copy neither hands out nor
// destroys the object, which goes once, with the body.
TEST_F(OwnedMarkers, SplitPieceHoldsNoObjectAndTheObjectGoesOnce) {
  const std::vector<int> pieces = ImprintMiddle();
  ASSERT_FALSE(pieces.empty()) << "the middle iso-line cuts the face";
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body_).size(), faces_ + pieces.size());
  double area = Area(face_);
  EXPECT_LT(area, area_);
  for (int piece : pieces) {
    area += Area(piece);
    int copy = 0;
    ASSERT_TRUE(Ps_Attmark::FindMarker(piece, "owned", copy)) << "the key goes with the piece";
    double address = -1.0;
    // The address is kept as a double in field 1 of the marker. Reading it directly shows that the
    // copy itself was emptied, and that the null answer below does not rest on a lookup alone.
    ASSERT_EQ(ZILKMILAttribGetIthDouble(copy, 1, 0, &address), zilkmil::kResultOk);
    EXPECT_EQ(address, 0.0) << "the split emptied the copy's address";
    EXPECT_EQ(Ps_Attmark::GetMarkedObject(piece, "owned"), nullptr) << piece;
  }
  // The areas are computed numerically, so the pieces and the rest of the face add up to the old
  // area within one part in a million, not exactly.
  EXPECT_NEAR(area, area_, 1e-6 * area_);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(face_, "owned"), object_);
  EXPECT_EQ(destroyed_, 0);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(destroyed_, 1) << "destroyed with its face, not again with the pieces";
}

// A goto back before the split gives the one face again. An object destroyed after the milestone
// stays destroyed: its marker, back with the face, answers null and destroys nothing.
TEST_F(OwnedMarkers, GotoBeforeTheSplitNeverHandsOutADestroyedObject) {
  const struct {
    const char* name;
    bool deleteBeforeGoto;
  } cases[] = {{"object alive at the goto", false}, {"object destroyed before the goto", true}};
  // Both cases run on the same body, as the goto restores it in between. The one that destroys the
  // object has to be last: a goto brings back entities, not C++ objects.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(destroyed_, 0);
    const int milestone = Ps_Rollback::MakeMileStone();
    ASSERT_NE(milestone, 0);
    ASSERT_FALSE(ImprintMiddle().empty());
    if (c.deleteBeforeGoto) {
      // The split body is deleted after the milestone, so its tag becomes valid again with the
      // goto; the checks below go on using body_.
      int body = body_;
      ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
      EXPECT_EQ(destroyed_, 1);
    }
    // Going back restores the entities and the pop then removes the milestone, so the second case
    // starts with the same stack as the first.
    Ps_Rollback::RollbackToMileStone(milestone);
    Ps_System::Instance.PopMileStone();
    ASSERT_TRUE(IsLive(body_));
    EXPECT_EQ(List(ZILKMILBodyGetFaces, body_).size(), faces_) << "one face again";
    EXPECT_NEAR(Area(face_), area_, 1e-6 * area_);
    // The flag is stored in the marker and returns with it, even when its object is gone. Being
    // owned therefore does not mean that there is an object; that has to be asked with
    // GetMarkedObject.
    EXPECT_TRUE(Ps_Attmark::IsOwned(face_, "owned"));
    if (c.deleteBeforeGoto) {
      EXPECT_EQ(Ps_Attmark::GetMarkedObject(face_, "owned"), nullptr);
      // The object is destroyed, so the pointer kept for comparison is dropped.
      object_ = nullptr;
    } else {
      EXPECT_EQ(Ps_Attmark::GetMarkedObject(face_, "owned"), object_);
    }
  }
  // The marker brought back names a destroyed object: deleting the body destroys nothing more.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(destroyed_, 1);
  EXPECT_EQ(Ps_AttmarkOwners::Count(), 0u);
}

// The face's display and identity attributes travel with every piece of a split, and come back
// with the one face after a goto before it.
TEST_F(OwnedMarkers, SplitPiecesAnswerTheFaceAttributesAndAGotoGivesThemBack) {
  // Contains letters outside ASCII and differs from the narrow name set below, so the checks can
  // tell which of the two names was answered.
  const ZILKString unicodeName(L"Fl\u00e4che \u00d8 12");
  const double colour[3] = {0.25, 0.5, 0.75};
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(face_, ZILKString("Face-12")));
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(face_, unicodeName));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttColor(face_, colour));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(face_, 17));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayerName(face_, ZILKString("Bohrungen")));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttThickness(face_, 3));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttThickness(face_, 0.35));
  // Used for the face before the goto, for each piece, and for the face after it. The ASSERT
  // inside leaves the lambda only, so the remaining faces are still checked.
  const auto expectFaceValues = [&](int face) {
    SCOPED_TRACE("face " + std::to_string(face));
    ZILKString text;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttName(face, text));
    EXPECT_EQ(text, unicodeName) << "the Unicode name first";
    char* narrow = nullptr;
    // The narrow name has to be read from its own class, because GetAttName prefers the Unicode
    // one. The string belongs to the caller and is released below.
    ASSERT_TRUE(Ps_AttName::Instance().Get(face, narrow));
    EXPECT_STREQ(narrow, "Face-12");
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, narrow);
    double rgb[3] = {0, 0, 0};
    EXPECT_TRUE(Ps_AttribTransfer::GetAttColor(face, rgb));
    EXPECT_EQ(rgb[0], colour[0]);
    EXPECT_EQ(rgb[2], colour[2]);
    int layer = 0;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttLayer(face, layer));
    EXPECT_EQ(layer, 17);
    EXPECT_TRUE(Ps_AttribTransfer::GetAttLayerName(face, text));
    EXPECT_EQ(text, ZILKString("Bohrungen"));
    int thickness = 0;
    double width = 0.0;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttThickness(face, thickness));
    EXPECT_TRUE(Ps_AttribTransfer::GetAttThickness(face, width));
    EXPECT_EQ(thickness, 3);
    EXPECT_EQ(width, 0.35);
  };
  // Made after the attributes were written. Set earlier, the goto would take the attributes away
  // together with the split.
  const int milestone = Ps_Rollback::MakeMileStone();
  ASSERT_NE(milestone, 0);
  const std::vector<int> pieces = ImprintMiddle();
  ASSERT_FALSE(pieces.empty());
  expectFaceValues(face_);
  for (int piece : pieces) expectFaceValues(piece);
  Ps_Rollback::RollbackToMileStone(milestone);
  Ps_System::Instance.PopMileStone();
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body_).size(), faces_) << "one face again";
  expectFaceValues(face_);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(face_, "owned"), object_);
}

// An object attached after a milestone loses its marker with the goto; nothing owns it in the
// kernel any more, and the end of the connector session destroys it.
TEST_F(OwnedMarkers, ObjectsLeftAtTheEndOfTheSessionAreDestroyed) {
  const int milestone = Ps_Rollback::MakeMileStone();
  ASSERT_NE(milestone, 0);
  int later = 0;
  // The object counts in a local variable, so it has to be destroyed before the test returns; the
  // shutdown loop below sees to that.
  ASSERT_NE(Ps_Attmark::AttachOwnedObject(body_, "later", new Owned(&later)), 0);
  Ps_Rollback::RollbackToMileStone(milestone);
  Ps_System::Instance.PopMileStone();
  EXPECT_FALSE(Ps_Attmark::HasMarker(body_, "later"));
  // The goto removed the marker but did not destroy the object. Until the session ends, the
  // owners' list is what still knows about it.
  EXPECT_EQ(later, 0);
  while (Ps_System::Instance.GetStartCount() > 0) ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(later, 1) << "left without a marker: destroyed at the end of the session";
  EXPECT_EQ(destroyed_, 1) << "still on its face: destroyed at the end of the session";
  EXPECT_EQ(Ps_AttmarkOwners::Count(), 0u);
}

// Markers never reach a native file: read back (text and binary), the body has none, and the
// file does not even name the definition.
TEST_F(Markers, NativeFilesHoldNoMarker) {
  int deleted = 0;
  // Owned and plain markers on the body, and a plain one on a face, so that the files are tried
  // with both sorts of marker and on two kinds of entity.
  ASSERT_NE(Ps_Attmark::AttachOwnedObject(body_, "owned", new Owned(&deleted)), 0);
  int plain = 0;
  ASSERT_NE(Ps_Attmark::AttachObject(body_, "plain", &plain), 0);
  int n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(body_, &n, &faces), zilkmil::kResultOk);
  const int face = faces[0];
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);
  ASSERT_NE(Ps_Attmark::AttachObject(face, "plain", &plain), 0);
  for (const int mode : {kFormatText, kFormatBinary}) {
    SCOPED_TRACE(mode);
    const std::string path =
        ::testing::TempDir() + "attmark_native" + (mode == kFormatText ? ".x_t" : ".x_b");
    // Widens the path one character at a time, which is right only for ASCII characters.
    const std::u16string wide(path.begin(), path.end());
    ZILKMILFileSaveOpt save;
    save.mode = mode;
    ASSERT_EQ(ZILKMILSave(1, &body_, wide.c_str(), &save), zilkmil::kResultOk);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string bytes;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
      bytes.append(buffer, got);
    std::fclose(file);
    // The search runs over the whole file, as a std::string may contain zero bytes and find does
    // not stop at them.
    EXPECT_EQ(bytes.find("ATTRIB_XGENERIC_MARKER"), std::string::npos);

    ZILKMILFileReadOpt read;
    read.format = mode;
    Ps_KernelArray<int> parts;
    ASSERT_EQ(ZILKMILRead(wide.c_str(), &read, parts.count(), parts.out()), zilkmil::kResultOk);
    ASSERT_EQ(parts.Count(), 1);
    const int copy = parts[0];
    EXPECT_FALSE(Ps_Attmark::HasMarker(copy, "owned"));
    EXPECT_FALSE(Ps_Attmark::HasMarker(copy, "plain"));
    Ps_KernelArray<int> copyFaces;
    ASSERT_EQ(ZILKMILBodyGetFaces(copy, copyFaces.count(), copyFaces.out()), zilkmil::kResultOk);
    for (int i = 0; i < copyFaces.Count(); ++i) {
      EXPECT_FALSE(Ps_Attmark::HasMarker(copyFaces[i], "plain"));
    }
    int copyBody = copy;
    // Removes the copy before the next format is tried. Its deletion must not touch the original's
    // object, which the count of 0 after the loop confirms.
    ASSERT_EQ(ZILKMILDeleteEntity(1, &copyBody), zilkmil::kResultOk);
  }
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(body_, "plain"), &plain) << "the session keeps them";
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body_), zilkmil::kResultOk);
  EXPECT_EQ(deleted, 1);
}

}  // namespace
