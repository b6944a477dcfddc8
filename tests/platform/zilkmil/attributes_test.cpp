// Attribute definitions and attributes: built-in definitions, both creation forms, ownership,
// multiplicity, typed fields, callbacks on copy and delete, and milestones undoing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::CountOf;
using zilkmil::testing::ListOf;
using zilkmil::testing::MakeBox;

namespace {
// The structure only borrows the arrays of the two vectors, which are parameters by value and live
// until the call has returned. The name must be new to the session, since a name already taken
// answers kResultAttribDefExists and fails the expectation. That failure does not stop the calling
// test.
int Define(const char* name, std::vector<int> owners, std::vector<int> types,
           int def_class = kAttribDefClassSingle) {
  ZILKMILAttribDefnDef d;
  d.name = name;
  d.def_class = def_class;
  d.n_owner_types = static_cast<int>(owners.size());
  d.owner_types = owners.data();
  d.n_fields = static_cast<int>(types.size());
  d.field_types = types.data();
  int def = 0;
  EXPECT_EQ(ZILKMILCreateAttribDef(&d, &def), kResultOk);
  return def;
}

// The body must have at least one face, because front() on an empty vector is undefined. Repeated
// calls on an unchanged body are expected to name the same face.
int FirstFace(int body) {
  return ListOf(ZILKMILBodyGetFaces, body).front();
}
}  // namespace

class Attributes : public ZilkmilSession {};

TEST_F(Attributes, BuiltInDefinitionsExistFromSessionStart) {
  struct Case {
    const char* name;
    int field_type;
  } cases[] = {{"ATTRIB_XGENERIC_NAME", kFieldString}, {"ATTRIB_XGENERIC_COLOUR", kFieldDoubles}};
  for (const Case& c : cases) {
    int def = -1;
    ASSERT_EQ(ZILKMILGetAttribDefByName(c.name, &def), kResultOk);
    // The lookup answers kResultOk for an unknown name too and reports it through a tag of 0, as
    // the end of this test shows. The result code alone therefore does not prove that the
    // definition exists.
    ASSERT_GT(def, 0) << c.name;
    int cls = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(def, &cls), kResultOk);
    EXPECT_EQ(cls, kClassAttribDef);
    ZILKMILAttribDefnDef d;
    ASSERT_EQ(ZILKMILGetAttribDef(def, &d), kResultOk);
    EXPECT_STREQ(d.name, c.name);
    ASSERT_EQ(d.n_fields, 1);
    EXPECT_EQ(d.field_types[0], c.field_type);
    // The name and both arrays are handed over to the caller, and each is released separately. The
    // casts are needed because the same structure also serves as input for creation, where its
    // pointers are to const data.
    EXPECT_EQ(ZILKMILMemoryRelease(const_cast<char*>(d.name)), kResultOk);
    EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(d.owner_types)), kResultOk);
    EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(d.field_types)), kResultOk);
  }
  int none = -1;
  EXPECT_EQ(ZILKMILGetAttribDefByName("NO_SUCH_DEFINITION", &none), kResultOk);
  EXPECT_EQ(none, 0);
}

TEST_F(Attributes, DefinitionsInBothFormsAndTheExistingNameAnswer5) {
  const int def = Define("ATTRIB_TEST_PLAIN", {kClassFace}, {kFieldIntegers});
  int again = 0;
  std::vector<int> owners{kClassFace};
  std::vector<int> types{kFieldIntegers};
  ZILKMILAttribDefnDef d;
  d.name = "ATTRIB_TEST_PLAIN";
  d.n_owner_types = 1;
  d.owner_types = owners.data();
  d.n_fields = 1;
  d.field_types = types.data();
  EXPECT_EQ(ZILKMILCreateAttribDef(&d, &again), kResultAttribDefExists);
  // A name already taken is an error code that still delivers the existing tag, so a caller can go
  // on with that definition. The bad-argument refusals further down differ: they leave the output
  // as it was.
  EXPECT_EQ(again, def);

  // Named fields: the name list may hold more names than fields (and ends with a null).
  std::vector<int> named_types{kFieldDoubles, kFieldPositions};
  const char* names[] = {"Value", "Where", "Extra", nullptr};
  ZILKMILAttribDef2ndDef named;
  named.name = "ZILATTRIB_TEST_NAMED";
  named.def_class = kAttribDefClassMultiple;
  named.n_owner_types = 1;
  int group_owner = kClassGroup;
  named.owner_types = &group_owner;
  named.n_fields = 2;
  named.field_types = named_types.data();
  named.field_names = names;
  int named_def = 0;
  ASSERT_EQ(ZILKMILCreateAttribDef_2(&named, &named_def), kResultOk);
  int found = 0;
  // Definitions made through the second form share one set of names with those of the first, so
  // the same lookup finds both.
  EXPECT_EQ(ZILKMILGetAttribDefByName("ZILATTRIB_TEST_NAMED", &found), kResultOk);
  EXPECT_EQ(found, named_def);

  // Each row spoils one value and keeps the other two acceptable: class 3, then owner 999, then
  // field type 7. A row that is wrongly accepted thus points to the one check that let it through.
  struct Bad {
    const char* what;
    int def_class;
    int owner;
    int type;
  } bad[] = {{"class", 3, kClassFace, kFieldIntegers},
             {"owner", 0, 999, kFieldIntegers},
             {"type", 0, kClassFace, 7}};
  for (const Bad& b : bad) {
    ZILKMILAttribDefnDef x;
    x.name = b.what;
    x.def_class = b.def_class;
    x.n_owner_types = 1;
    x.owner_types = &b.owner;
    x.n_fields = 1;
    x.field_types = &b.type;
    int out = -1;
    EXPECT_EQ(ZILKMILCreateAttribDef(&x, &out), kResultBadArgument) << b.what;
    // The output still holds -1, so a refused definition writes no tag at all, not even 0.
    EXPECT_EQ(out, -1);
  }
}

TEST_F(Attributes, OwnershipAndMultiplicity) {
  const int body = MakeBox();
  const int face = FirstFace(body);
  const int single = Define("ATTRIB_TEST_SINGLE", {kClassFace, kClassBody}, {kFieldIntegers});
  const int multi =
      Define("ATTRIB_TEST_MULTI", {kClassFace}, {kFieldIntegers}, kAttribDefClassMultiple);

  // Neither 0 nor 1, so each answer below must have been written by the call. The question is
  // about owner types: the body is not among the owners of multi, and creating the attribute
  // anyway is refused with kResultWrongEntityType.
  ZILKMILLogical can = 9;
  EXPECT_EQ(ZILKMILEntityCanOwnAttribDefn(face, single, &can), kResultOk);
  EXPECT_EQ(can, 1);
  EXPECT_EQ(ZILKMILEntityCanOwnAttribDefn(body, multi, &can), kResultOk);
  EXPECT_EQ(can, 0);
  int a = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAttrib(body, multi, &a), kResultWrongEntityType);

  int first = 0, second = -1;
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(face, single, &first), kResultOk);
  // A definition of the single class allows one attribute per owner. The second creation fails
  // without replacing the first and without touching its output.
  EXPECT_EQ(ZILKMILCreateEmptyAttrib(face, single, &second), kResultAttribAlreadyPresent);
  EXPECT_EQ(second, -1);

  int m1 = 0, m2 = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(face, multi, &m1), kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(face, multi, &m2), kResultOk);
  int n = 0;
  int* list = nullptr;
  ASSERT_EQ(ZILKMILEntityGetAttribs(face, multi, &n, &list), kResultOk);
  ASSERT_EQ(n, 2);
  // Several attributes of one definition are listed in order of creation, and the first-attribute
  // query below follows the same order. Code that keeps the oldest one relies on this.
  EXPECT_EQ(list[0], m1);
  EXPECT_EQ(list[1], m2);
  EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  int got = 0;
  EXPECT_EQ(ZILKMILEntityGetFirstAttrib(face, multi, &got), kResultOk);
  EXPECT_EQ(got, m1);
  int def = 0;
  EXPECT_EQ(ZILKMILAttribGetAttribDef(m2, &def), kResultOk);
  EXPECT_EQ(def, multi);

  // One attribute by its tag, then a whole definition.
  int deleted = -1;
  // The second argument may be an attribute or a definition. Given m1, the call removes that one
  // and leaves m2, though both share a definition; given multi, it removes what is left of it.
  // That is again one, because m1 has already gone.
  EXPECT_EQ(ZILKMILEntityDeleteAttribs(face, m1, &deleted), kResultOk);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(ZILKMILEntityGetFirstAttrib(face, multi, &got), kResultOk);
  EXPECT_EQ(got, m2);
  EXPECT_EQ(ZILKMILEntityDeleteAttribs(face, multi, &deleted), kResultOk);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(ZILKMILEntityGetFirstAttrib(face, multi, &got), kResultOk);
  // Having no attribute is a normal answer, kResultOk with tag 0, so callers must test the tag and
  // not only the result.
  EXPECT_EQ(got, 0);
  ZILKMILLogical live = 1;
  EXPECT_EQ(ZILKMILIsEntity(m2, &live), kResultOk);
  EXPECT_EQ(live, 0);

  // The definitions a part uses (its topology's included).
  int defs_n = 0;
  int* defs = nullptr;
  ASSERT_EQ(ZILKMILPartGetAllAttribDefs(body, &defs_n, &defs), kResultOk);
  // The body has no attribute of its own here; the one found sits on its face. The definition
  // multi still exists but is not counted, because its last attribute on this part was deleted
  // above.
  ASSERT_EQ(defs_n, 1);
  EXPECT_EQ(defs[0], single);
  EXPECT_EQ(ZILKMILMemoryRelease(defs), kResultOk);

  // Attributes go with their owner.
  EXPECT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  // This attribute belongs to a face and not to the body itself, so the check covers owners that
  // disappear along with the body.
  EXPECT_EQ(ZILKMILIsEntity(first, &live), kResultOk);
  EXPECT_EQ(live, 0);
}

TEST_F(Attributes, EveryFieldTypeRoundTripsAndRefusesOtherWriters) {
  const int body = MakeBox();
  // Field numbers follow this list from 0: integers are field 0, the three vector-like types are
  // 3, 4 and 5, and the Unicode string is 8. Inserting a type in the middle shifts the numbers
  // used in the rest of the test.
  const int def =
      Define("ATTRIB_TEST_ALL", {kClassBody},
             {kFieldIntegers, kFieldDoubles, kFieldString, kFieldVectors, kFieldPositions,
              kFieldDirections, kFieldAxes, kFieldPointers, kFieldUnicodeString});
  int a = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(body, def, &a), kResultOk);

  // A field never written fails to read.
  int n = 0;
  int* ints = nullptr;
  EXPECT_NE(ZILKMILAttribGetIntegers(a, 0, &n, &ints), kResultOk);
  // A failed read leaves the pointer null, so there is no array to release on that path.
  EXPECT_EQ(ints, nullptr);

  const int iv[] = {4, -5, 6};
  const double dv[] = {0.25, 1e300};
  const ZILKMILVector vv[] = {{1, 2, 3}, {4, 5, 6}};
  ZILKMILSingleAxisDef axis;
  axis.location = {1, 1, 1};
  axis.axis = {0, 1, 0};
  int object = 0;
  // The local variable serves just as a recognisable address. The pointer field hands back the
  // same address.
  void* pv[] = {&object};
  ASSERT_EQ(ZILKMILAttribSetIntegers(a, 0, 3, iv), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetDoubles(a, 1, 2, dv), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetString(a, 2, "Bracket;3"), kResultOk);
  // One writer serves vectors, positions and directions alike. The values are not of unit length,
  // and the read of field 5 below expects {4, 5, 6} unchanged, so a direction must not be
  // normalised on the way in or out.
  for (int field : {3, 4, 5}) ASSERT_EQ(ZILKMILAttribSetVector(a, field, 2, vv), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetAxes(a, 6, 1, &axis), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetPointers(a, 7, 1, pv), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetUniCodeString(a, 8, u"Gr\u00fc\u00dfe"), kResultOk);

  ASSERT_EQ(ZILKMILAttribGetIntegers(a, 0, &n, &ints), kResultOk);
  EXPECT_EQ(std::vector<int>(ints, ints + n), std::vector<int>({4, -5, 6}));
  EXPECT_EQ(ZILKMILMemoryRelease(ints), kResultOk);
  int iv1 = 0;
  EXPECT_EQ(ZILKMILAttribGetIthInteger(a, 0, 1, &iv1), kResultOk);
  EXPECT_EQ(iv1, -5);
  // Positions within a field count from 0, so three integers sit at 0 to 2 and 3 is the first one
  // out of range.
  EXPECT_EQ(ZILKMILAttribGetIthInteger(a, 0, 3, &iv1), kResultBadArgument);
  double d1 = 0;
  EXPECT_EQ(ZILKMILAttribGetIthDouble(a, 1, 1, &d1), kResultOk);
  // Compared exactly and not within a tolerance: doubles are stored as given, even at a magnitude
  // like 1e300.
  EXPECT_EQ(d1, 1e300);
  char* text = nullptr;
  ASSERT_EQ(ZILKMILAttribGetString(a, 2, &text), kResultOk);
  EXPECT_STREQ(text, "Bracket;3");
  EXPECT_EQ(ZILKMILMemoryRelease(text), kResultOk);
  ZILKMILVector v;
  EXPECT_EQ(ZILKMILAttribGetIthVector(a, 5, 1, &v), kResultOk);
  EXPECT_EQ(v, (ZILKMILVector{4, 5, 6}));
  ZILKMILVector* vs = nullptr;
  ASSERT_EQ(ZILKMILAttribGetVectors(a, 4, &n, &vs), kResultOk);
  EXPECT_EQ(n, 2);
  // The vector list goes back through ZILKMILArrayDelete, while the other lists and texts in this
  // test go through ZILKMILMemoryRelease. The two must not be swapped.
  EXPECT_EQ(ZILKMILArrayDelete(vs), kResultOk);
  ZILKMILSingleAxisDef* axes = nullptr;
  ASSERT_EQ(ZILKMILAttribGetAxes(a, 6, &n, &axes), kResultOk);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(axes[0].axis, (ZILKMILVector{0, 1, 0}));
  EXPECT_EQ(ZILKMILMemoryRelease(axes), kResultOk);
  void** ps = nullptr;
  ASSERT_EQ(ZILKMILAttribGetPointers(a, 7, &n, &ps), kResultOk);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ps[0], &object);
  EXPECT_EQ(ZILKMILMemoryRelease(ps), kResultOk);
  char16_t* utext = nullptr;
  ASSERT_EQ(ZILKMILAttribGetUniCodeString(a, 8, &utext), kResultOk);
  EXPECT_EQ(std::u16string(utext), u"Gr\u00fc\u00dfe");
  EXPECT_EQ(ZILKMILMemoryRelease(utext), kResultOk);

  // A writer or reader of another type is refused and changes nothing.
  EXPECT_EQ(ZILKMILAttribSetDoubles(a, 0, 2, dv), kResultBadArgument);
  // Narrow and Unicode strings are separate field types, so text alone is not enough for a match.
  EXPECT_EQ(ZILKMILAttribSetString(a, 8, "narrow"), kResultBadArgument);
  EXPECT_EQ(ZILKMILAttribSetIntegers(a, 9, 1, iv), kResultBadArgument);  // no such field
  EXPECT_EQ(ZILKMILAttribGetIthDouble(a, 0, 0, &d1), kResultBadArgument);
  EXPECT_EQ(ZILKMILAttribGetIthInteger(a, 0, 0, &iv1), kResultOk);
  // Field 0 has just refused a write of doubles. Reading the 4 it was first given shows that the
  // type is checked before the old contents are dropped.
  EXPECT_EQ(iv1, 4);
}

namespace {
// Each entry pairs the owner named by a call with the attributes passed in that call, so the
// number of entries is the number of calls and not of attributes.
struct CallbackLog {
  std::vector<std::pair<int, std::vector<int>>> copies, deletions, receipts;
};
// The callbacks are plain functions that use this pointer without testing it. It must point to a
// live log before an event can reach them.
CallbackLog* g_log = nullptr;
void OnCopy(int owner, int n, const int* attribs, int) {
  // The tags are copied into a vector, so the log does not depend on how long the array passed in
  // stays valid.
  g_log->copies.emplace_back(owner, std::vector<int>(attribs, attribs + n));
}
void OnDelete(int owner, int n, const int* attribs, int) {
  g_log->deletions.emplace_back(owner, std::vector<int>(attribs, attribs + n));
}
}  // namespace

TEST_F(Attributes, CallbacksFireOnCopyAndDeleteAsTheFlagsSelect) {
  CallbackLog log;
  g_log = &log;
  const int body = MakeBox();
  const int on = Define("ATTRIB_TEST_CB_ON", {kClassBody, kClassFace}, {kFieldIntegers});
  const int off = Define("ATTRIB_TEST_CB_OFF", {kClassBody}, {kFieldIntegers});
  ZILKMILAttribDefCallbackFunctions fns;
  fns.copy = OnCopy;
  fns.del = OnDelete;
  // Registered with the option that turns on the flags of the registered slots...
  ZILKMILAttDefRegisterCB enable;
  enable.enable_registered = 1;
  ASSERT_EQ(ZILKMILAttribDefRegisterCB(on, &fns, &enable), kResultOk);
  // ...and through the plain entry, whose flags stay off until set.
  ASSERT_EQ(ZILKMILAttribDefRegisterCallbacks(off, &fns), kResultOk);

  int a_on = 0, a_off = 0, a_face = 0;
  const int face = FirstFace(body);
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(body, on, &a_on), kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(body, off, &a_off), kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(face, on, &a_face), kResultOk);
  const int value = 42;
  ASSERT_EQ(ZILKMILAttribSetIntegers(a_on, 0, 1, &value), kResultOk);

  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(body, &copy), kResultOk);
  // Copies of the body's and the face's attributes of the enabled definition only.
  ASSERT_EQ(log.copies.size(), 2u);
  EXPECT_EQ(log.copies[0].first, copy);
  int copied = 0;
  ASSERT_EQ(ZILKMILEntityGetFirstAttrib(copy, on, &copied), kResultOk);
  // The callback gets the new owner and the new attribute, not the originals. The value 42 can be
  // read from the copied attribute.
  EXPECT_EQ(log.copies[0].second, std::vector<int>{copied});
  int got = 0;
  EXPECT_EQ(ZILKMILAttribGetIthInteger(copied, 0, 0, &got), kResultOk);
  EXPECT_EQ(got, 42);
  EXPECT_EQ(FirstFace(copy), log.copies[1].first);

  // Flags switched on for the plain registration: now both definitions hear of deletions.
  ZILKMILAttribDefCallbackFlags flags;
  flags.del = 1;
  ASSERT_EQ(ZILKMILAttribDefSetCallbacksFlags(off, &flags), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  std::vector<int> heard;
  // The calls are flattened and both lists sorted, because the order of deletions and their
  // grouping by owner are not what is tested. What counts is that the three attributes of the
  // original are each heard of exactly once.
  for (const auto& [owner, attribs] : log.deletions)
    heard.insert(heard.end(), attribs.begin(), attribs.end());
  std::sort(heard.begin(), heard.end());
  std::vector<int> expected{a_on, a_off, a_face};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(heard, expected);
  // The log is a local variable, so the pointer must not keep its address once the test returns.
  g_log = nullptr;
}

TEST_F(Attributes, MilestoneGotoRestoresAttributesExactly) {
  const int body = MakeBox();
  const int def =
      Define("ATTRIB_TEST_UNDO", {kClassBody, kClassFace}, {kFieldIntegers, kFieldString});
  int colour_def = 0;
  ASSERT_EQ(ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_COLOUR", &colour_def), kResultOk);
  int a = 0, colour = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(body, def, &a), kResultOk);
  const int one = 1;
  ASSERT_EQ(ZILKMILAttribSetIntegers(a, 0, 1, &one), kResultOk);
  const int face = FirstFace(body);
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(face, colour_def, &colour), kResultOk);
  const double red[] = {1, 0, 0};
  ASSERT_EQ(ZILKMILAttribSetDoubles(colour, 0, 3, red), kResultOk);

  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);

  // Four different changes follow the milestone: a value replaced by a longer list, a first write
  // to an empty field, an attribute deleted and another created. Each needs its own kind of
  // undoing.
  const int two[] = {2, 3};
  ASSERT_EQ(ZILKMILAttribSetIntegers(a, 0, 2, two), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetString(a, 1, "changed"), kResultOk);
  int deleted = 0;
  ASSERT_EQ(ZILKMILEntityDeleteAttribs(face, colour_def, &deleted), kResultOk);
  int added = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAttrib(FirstFace(body), def, &added), kResultOk);
  // Shows that the dump reacts to attribute changes. Without this, the equality after going back
  // could hold simply because the dump left attributes out.
  ASSERT_NE(test::DumpPartition(partition_), before);

  // The lists of affected entities are optional: with null for each output nothing is handed over,
  // so nothing has to be released.
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  int got = 0;
  EXPECT_EQ(ZILKMILAttribGetIthInteger(a, 0, 0, &got), kResultOk);
  EXPECT_EQ(got, 1);
  char* text = nullptr;
  EXPECT_NE(ZILKMILAttribGetString(a, 1, &text), kResultOk);  // never written before
  EXPECT_EQ(ZILKMILEntityGetFirstAttrib(face, colour_def, &got), kResultOk);
  // The deleted attribute returns under its old tag, so tags held since before the milestone are
  // valid again.
  EXPECT_EQ(got, colour);
  ZILKMILLogical live = 1;
  EXPECT_EQ(ZILKMILIsEntity(added, &live), kResultOk);
  EXPECT_EQ(live, 0);
}
