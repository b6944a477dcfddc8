// Native files: a box with name, colour and user attributes saved in the text and the binary
// form and read back in a fresh session; assemblies; the header-only version query; saving to
// versions that cannot hold the data; why a read fails; older files and the retry; definitions that
// clash; the pointer and marker rules, session-only attributes, and the transmit and receive
// callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::CountOf;
using zilkmil::testing::ListOf;
using zilkmil::testing::MakeBox;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::TempFolder;
using zilkmil::testing::Utf16;
using zilkmil::testing::WriteBytes;

namespace {
// An unknown name is not an error: the call still answers kResultOk and the tag is 0. Tests rely
// on this, comparing the result with 0 to tell whether a session knows a definition.
int DefinitionNamed(const char* name) {
  int def = 0;
  EXPECT_EQ(ZILKMILGetAttribDefByName(name, &def), kResultOk);
  return def;
}

// Defines an attribute for bodies and faces whose fields the tests address by position: 0
// integers, 1 Unicode text, 2 pointers, 3 axes. DecoratedBox fills 0 to 2 and leaves 3 unset, so
// changing the order here means changing the field numbers there and in the read-back checks.
int UserDefinition() {
  const int owners[] = {kClassBody, kClassFace};
  const int types[] = {kFieldIntegers, kFieldUnicodeString, kFieldPointers, kFieldAxes};
  // The list of names ends with a null entry that n_fields does not count: four fields, five
  // entries.
  const char* names[] = {"Count", "Label", "Object", "Frame", nullptr};
  ZILKMILAttribDef2ndDef d;
  d.name = "ZILATTRIB_TEST_USER";
  d.def_class = kAttribDefClassMultiple;
  d.n_owner_types = 2;
  d.owner_types = owners;
  d.n_fields = 4;
  d.field_types = types;
  d.field_names = names;
  int def = 0;
  EXPECT_EQ(ZILKMILCreateAttribDef_2(&d, &def), kResultOk);
  return def;
}

// The new attribute has no field values yet; the caller sets them. The check is an EXPECT because
// gtest's ASSERT macros work only in functions that return void.
int Attach(int owner, int def) {
  int a = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAttrib(owner, def, &a), kResultOk);
  return a;
}

// A box named "Bracket;2", its third face red, two user attributes on the body.
int DecoratedBox() {
  const int body = MakeBox();
  // The semicolon belongs to the value, and the read-back tests compare the whole string, so a
  // form that cut the name at the semicolon would be noticed.
  EXPECT_EQ(
      ZILKMILAttribSetString(Attach(body, DefinitionNamed("ATTRIB_XGENERIC_NAME")), 0, "Bracket;2"),
      kResultOk);
  const double red[] = {1.0, 0.0, 0.0};
  // The read-back test looks for the colour on the face at index 2 again, so it also depends on
  // the faces keeping their order through the file.
  const int face = ListOf(ZILKMILBodyGetFaces, body)[2];
  EXPECT_EQ(
      ZILKMILAttribSetDoubles(Attach(face, DefinitionNamed("ATTRIB_XGENERIC_COLOUR")), 0, 3, red),
      kResultOk);
  const int user = UserDefinition();
  // Two attributes of one definition on one owner, with counts 7 and 8. The differing counts let
  // the reader check their order: after the read, the second one must hold 8.
  for (int count : {7, 8}) {
    const int a = Attach(body, user);
    EXPECT_EQ(ZILKMILAttribSetIntegers(a, 0, 1, &count), kResultOk);
    // The last character lies outside the basic plane and takes two UTF-16 units, so the six units
    // here are five characters. The accented letters and the surrogate pair must both survive the
    // file.
    EXPECT_EQ(ZILKMILAttribSetUniCodeString(a, 1, u"\u00e9t\u00e9 \U0001F600"), kResultOk);
    // The pointer is to the loop variable and is good for this pass only. It just gives the field
    // a value that a file must not carry; the tests do not follow it.
    void* object = &count;
    EXPECT_EQ(ZILKMILAttribSetPointers(a, 2, 1, &object), kResultOk);
  }
  return body;
}

// The version is given as ten times the major number: 250 makes a file whose header answers 25.
// With 0 the library picks the version, and the files come out as 35.
ZILKMILResult Save(std::vector<int> parts, const std::string& path, int mode, int version = 0) {
  ZILKMILFileSaveOpt opt;
  opt.mode = mode;
  opt.version = version;
  const std::u16string p = Utf16(path);
  return ZILKMILSave(static_cast<int>(parts.size()), parts.data(), p.c_str(), &opt);
}

// Copies the tags into *parts and releases the library's array, so callers have nothing to free.
// With the defaults, an older file is not converted and a clashing definition is refused. Tests
// that look at the result code alone pass null for parts.
ZILKMILResult Read(const std::string& path, int format, std::vector<int>* parts, int retry = 0,
                   ZILKMILLogical strict = 1) {
  ZILKMILFileReadOpt opt;
  opt.format = format;
  opt.retry = retry;
  opt.strict = strict;
  // Starting from 0 and null makes a call that writes neither come out as an empty list, so *parts
  // does not keep what it held before.
  int n = 0;
  int* list = nullptr;
  const std::u16string p = Utf16(path);
  const ZILKMILResult r = ZILKMILRead(p.c_str(), &opt, &n, &list);
  if (parts) parts->assign(list, list + n);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return r;
}

// If the text is not there, the test is marked failed and the input comes back unchanged. The
// second check is needed because replace at npos would throw. Tests that edit a header this way
// thus notice when the header's wording changes.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Ends the session and starts another, so tags and user definitions from before are gone while the
// files in the folder stay. Callers must not use old tags afterwards. A failed ASSERT in here
// leaves this helper only; the calling test goes on.
void FreshSession() {
  ASSERT_EQ(ZILKMILTerminateSession(1), kResultOk);
  ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), kResultOk);
}

// Reads field 0, where both the name attribute and the marker keep their string. A null answer
// becomes an empty string, and the library's copy is released before returning.
std::string TextOf(int attrib) {
  char* text = nullptr;
  EXPECT_EQ(ZILKMILAttribGetString(attrib, 0, &text), kResultOk);
  std::string out = text ? text : "";
  if (text) {
    EXPECT_EQ(ZILKMILMemoryRelease(text), kResultOk);
  }
  return out;
}
}  // namespace

class Files : public ZilkmilSession {
 protected:
  // gtest builds a new fixture object for each test, so tests do not share a folder and can reuse
  // file names such as good.x_t.
  TempFolder folder_;
};

// The parameter is a format code. The tests pass the same code as the mode of the save and as the
// format of the read.
class FilesByFormat : public Files, public ::testing::WithParamInterface<int> {};

TEST_P(FilesByFormat, BoxWithAttributesComesBackInAFreshSession) {
  const int format = GetParam();
  // The name ends in x_t for each of the formats, binary included: the code passed to the calls
  // decides the form, not the extension.
  const std::string path = folder_.File("box.x_t");
  const int original = DecoratedBox();
  // The order of this table is the order of the expected counts below. The same table is run on
  // the original and on the body read back, so a new query needs a new number in the list.
  ZILKMILResult (*const queries[])(int, int*, int**) = {
      ZILKMILBodyGetLumps,   ZILKMILBodyGetShells, ZILKMILBodyGetFaces,   ZILKMILBodyGetLoops,
      ZILKMILBodyGetCoedges, ZILKMILBodyGetEdges,  ZILKMILBodyGetVertices};
  std::vector<int> counts;
  for (auto query : queries) counts.push_back(CountOf(query, original));
  // A box has 12 edges and 6 faces. Each face has one loop of 4 coedges, which gives 24 coedges,
  // two for each edge.
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 6, 6, 24, 12, 8}));
  ASSERT_EQ(Save({original}, path, format), kResultOk);
  // Kept in memory for the last check of the test, which compares a second save with these bytes.
  const std::string saved = ReadBytes(path);
  // From here on, whatever the test finds must have come from the file. The tag in original means
  // nothing in the new session and is not used again.
  FreshSession();

  std::vector<int> parts;
  ASSERT_EQ(Read(path, format, &parts), kResultOk);
  ASSERT_EQ(parts.size(), 1u);
  const int body = parts[0];
  int type = 0;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), kResultOk);
  EXPECT_EQ(type, kBodyTypeSolid);
  std::vector<int> read_counts;
  for (auto query : queries) read_counts.push_back(CountOf(query, body));
  EXPECT_EQ(read_counts, counts);

  int name = 0;
  ASSERT_EQ(ZILKMILEntityGetFirstAttrib(body, DefinitionNamed("ATTRIB_XGENERIC_NAME"), &name),
            kResultOk);
  EXPECT_EQ(TextOf(name), "Bracket;2");
  const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, body);
  int colour = 0;
  ASSERT_EQ(
      ZILKMILEntityGetFirstAttrib(faces[2], DefinitionNamed("ATTRIB_XGENERIC_COLOUR"), &colour),
      kResultOk);
  // Starts at -1 so that a call which writes nothing cannot pass as 0. Index 1 of field 0 is the
  // middle value of {1, 0, 0}.
  double green = -1;
  EXPECT_EQ(ZILKMILAttribGetIthDouble(colour, 0, 1, &green), kResultOk);
  EXPECT_EQ(green, 0.0);

  // The user definition came with the file, fields and all.
  const int user = DefinitionNamed("ZILATTRIB_TEST_USER");
  // The new session did not create this definition, so a tag other than 0 means that the read made
  // it.
  ASSERT_NE(user, 0);
  ZILKMILAttribDefnDef d;
  ASSERT_EQ(ZILKMILGetAttribDef(user, &d), kResultOk);
  EXPECT_EQ(d.def_class, kAttribDefClassMultiple);
  EXPECT_EQ(std::vector<int>(d.field_types, d.field_types + d.n_fields),
            (std::vector<int>{kFieldIntegers, kFieldUnicodeString, kFieldPointers, kFieldAxes}));
  // The record's name and its two arrays belong to the caller and are released one by one. The
  // casts are needed because the record declares them as pointers to const.
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<char*>(d.name)), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(d.owner_types)), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(d.field_types)), kResultOk);
  int n = 0;
  int* users = nullptr;
  ASSERT_EQ(ZILKMILEntityGetAttribs(body, user, &n, &users), kResultOk);
  ASSERT_EQ(n, 2);
  int count = 0;
  // The attributes keep the order in which they were attached: users[0] has count 7 and users[1]
  // has count 8.
  EXPECT_EQ(ZILKMILAttribGetIthInteger(users[1], 0, 0, &count), kResultOk);
  EXPECT_EQ(count, 8);
  char16_t* label = nullptr;
  ASSERT_EQ(ZILKMILAttribGetUniCodeString(users[0], 1, &label), kResultOk);
  EXPECT_EQ(std::u16string(label), u"\u00e9t\u00e9 \U0001F600");
  EXPECT_EQ(ZILKMILMemoryRelease(label), kResultOk);
  // Pointer fields are never written to a file: they come back empty.
  void** pointers = nullptr;
  // Starts at -1, so the 0 below must have been written by the call. An emptied pointer field is
  // still a successful query, unlike the unset axes field further down.
  int n_pointers = -1;
  EXPECT_EQ(ZILKMILAttribGetPointers(users[0], 2, &n_pointers, &pointers), kResultOk);
  EXPECT_EQ(n_pointers, 0);
  EXPECT_EQ(pointers, nullptr);
  // A field never written stays unwritten.
  ZILKMILSingleAxisDef* axes = nullptr;
  // DecoratedBox sets no axes, so the query must fail instead of answering an empty list.
  EXPECT_NE(ZILKMILAttribGetAxes(users[0], 3, &n, &axes), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(users), kResultOk);

  // Saving what was read writes the same bytes: nothing was lost or reordered.
  const std::string again = folder_.File("again.x_t");
  // Comparing bytes is stricter than the checks above: part order, attribute order, definitions
  // and header must all match. It also means that two saves of the same data cannot differ, so
  // nothing that changes from save to save may enter the file.
  ASSERT_EQ(Save({body}, again, format), kResultOk);
  EXPECT_EQ(ReadBytes(again), saved);
}

// A session-only definition: a save leaves its attributes and the definition out, in every format;
// a read drops those that a file written before the mark carries; a fresh session never hears of
// the definition. The other attributes travel as before.
TEST_P(FilesByFormat, SessionOnlyAttributesStayOutOfFiles) {
  const int format = GetParam();
  const int owners[] = {kClassBody, kClassFace};
  const int types[] = {kFieldString, kFieldDoubles, kFieldIntegers};
  ZILKMILAttribDefnDef d;
  d.name = "ZILATTRIB_TEST_SESSION";
  d.def_class = kAttribDefClassMultiple;
  d.n_owner_types = 2;
  d.owner_types = owners;
  d.n_fields = 3;
  d.field_types = types;
  int def = 0;
  ASSERT_EQ(ZILKMILCreateAttribDef(&d, &def), kResultOk);
  const int body = DecoratedBox();
  // One attribute on the body and one on its first face, so that both kinds of owner are covered
  // on the save and on the read. Field 2 is left unset.
  for (int owner : {body, ListOf(ZILKMILBodyGetFaces, body)[0]}) {
    const double address = 12345.0;
    const int a = Attach(owner, def);
    ASSERT_EQ(ZILKMILAttribSetString(a, 0, "key"), kResultOk);
    ASSERT_EQ(ZILKMILAttribSetDoubles(a, 1, 1, &address), kResultOk);
  }
  // Counts the attributes of the session-only definition on one entity. It starts at -1 so that a
  // 0 must come from the call, and it allows for a null array when there are none.
  auto count_on = [def](int owner) {
    int n = -1;
    int* attribs = nullptr;
    EXPECT_EQ(ZILKMILEntityGetAttribs(owner, def, &n, &attribs), kResultOk);
    if (attribs) {
      EXPECT_EQ(ZILKMILMemoryRelease(attribs), kResultOk);
    }
    return n;
  };
  // Saved while the definition has no mark yet, so this file does carry the attributes. The loop
  // below reads it once the mark is set, to show that the read drops them.
  const std::string before = folder_.File("before.x_t");
  ASSERT_EQ(Save({body}, before, format), kResultOk);

  // Callbacks registered with the mark (none here: the mark alone).
  ZILKMILAttribDefCallbackFunctions none;
  ZILKMILAttDefRegisterCB options;
  options.session_only = 1;
  ASSERT_EQ(ZILKMILAttribDefRegisterCB(def, &none, &options), kResultOk);
  // A later registration without the option keeps the mark.
  ASSERT_EQ(ZILKMILAttribDefRegisterCallbacks(def, &none), kResultOk);
  const std::string after = folder_.File("after.x_t");
  ASSERT_EQ(Save({body}, after, format), kResultOk);
  // The save skips the attributes but does not take them off the body.
  EXPECT_EQ(count_on(body), 1) << "the session keeps them";
  EXPECT_NE(ReadBytes(after), ReadBytes(before));
  // The file is the one the body makes without them.
  const int face = ListOf(ZILKMILBodyGetFaces, body)[0];
  // Each of the two owners got one attribute, so each deletion must report one. Once they are
  // gone, the body has the content that the marked save should have written.
  for (int owner : {body, face}) {
    int n_deleted = 0;
    ASSERT_EQ(ZILKMILEntityDeleteAttribs(owner, def, &n_deleted), kResultOk);
    EXPECT_EQ(n_deleted, 1);
  }
  const std::string without = folder_.File("without.x_t");
  ASSERT_EQ(Save({body}, without, format), kResultOk);
  // Equal bytes show that neither the attributes nor their definition left a trace in the marked
  // save, which a count after reading could not show.
  EXPECT_EQ(ReadBytes(after), ReadBytes(without));

  // Both files are read in the session that holds the mark. For the first the read has to drop the
  // attributes; in the second there are none to drop.
  for (const std::string& path : {before, after}) {
    SCOPED_TRACE(path);
    std::vector<int> parts;
    ASSERT_EQ(Read(path, format, &parts), kResultOk);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(count_on(parts[0]), 0);
    for (int face : ListOf(ZILKMILBodyGetFaces, parts[0])) EXPECT_EQ(count_on(face), 0);
    int name = 0;
    ASSERT_EQ(ZILKMILEntityGetFirstAttrib(parts[0], DefinitionNamed("ATTRIB_XGENERIC_NAME"), &name),
              kResultOk);
    EXPECT_EQ(TextOf(name), "Bracket;2");
    int n_user = 0;
    int* users = nullptr;
    ASSERT_EQ(
        ZILKMILEntityGetAttribs(parts[0], DefinitionNamed("ZILATTRIB_TEST_USER"), &n_user, &users),
        kResultOk);
    // The two attributes from DecoratedBox show that the read drops by definition and does not
    // clear the body's attributes as a whole.
    EXPECT_EQ(n_user, 2);
    EXPECT_EQ(ZILKMILMemoryRelease(users), kResultOk);
  }

  FreshSession();
  std::vector<int> parts;
  ASSERT_EQ(Read(after, format, &parts), kResultOk);
  ASSERT_EQ(parts.size(), 1u);
  // Here the helper's 0 is the expected answer: the file brought no definition of that name. The
  // user definition on the next line did come with it.
  EXPECT_EQ(DefinitionNamed("ZILATTRIB_TEST_SESSION"), 0);
  EXPECT_NE(DefinitionNamed("ZILATTRIB_TEST_USER"), 0);
}

// A body's group goes into the file with it, and so do the group's own attributes (the
// manufacturing and PMI data of a part live on its groups).
TEST_P(FilesByFormat, GroupAttributesComeBackWithTheirBody) {
  const int format = GetParam();
  const std::string path = folder_.File("grouped");
  const int box = MakeBox();
  const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, box);
  int group = 0;
  // The group holds a single face, yet it belongs to the box. Saving just the box must take the
  // group and its attribute along.
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(box, kClassGroupClass, 1, &faces[1], &group), kResultOk);
  const int owners[] = {kClassGroup};
  const int types[] = {kFieldIntegers, kFieldUnicodeString};
  const char* names[] = {"Count", "Label", nullptr};
  ZILKMILAttribDef2ndDef d;
  d.name = "ZILATTRIB_TEST_ON_GROUP";
  d.n_owner_types = 1;
  d.owner_types = owners;
  d.n_fields = 2;
  d.field_types = types;
  d.field_names = names;
  int def = 0;
  ASSERT_EQ(ZILKMILCreateAttribDef_2(&d, &def), kResultOk);
  const int attrib = Attach(group, def);
  const int count = 41;
  ASSERT_EQ(ZILKMILAttribSetIntegers(attrib, 0, 1, &count), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetUniCodeString(attrib, 1, u"Hole \u00d8 6"), kResultOk);
  ASSERT_EQ(Save({box}, path, format), kResultOk);
  FreshSession();

  std::vector<int> parts;
  ASSERT_EQ(Read(path, format, &parts), kResultOk);
  ASSERT_EQ(parts.size(), 1u);
  int partition = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), kResultOk);
  // The group is found by its owner in the store.
  std::istringstream dump(test::DumpPartition(partition));
  // The closing space keeps one tag from matching the start of a longer one: with owner 12, "group
  // owner=12 " does not match a line that has "group owner=123 ".
  const std::string owner = "group owner=" + std::to_string(parts[0]) + " ";
  std::vector<int> groups;
  for (std::string line; std::getline(dump, line);) {
    // The dump's line begins with the group's tag; stoi reads the leading digits and stops at the
    // first character that is not one.
    if (line.find(owner) != std::string::npos) groups.push_back(std::stoi(line));
  }
  ASSERT_EQ(groups.size(), 1u);
  // When an entity has no such attribute the call still succeeds, so it is the check against 0
  // below that finds a lost one.
  int read = 0;
  ASSERT_EQ(
      ZILKMILEntityGetFirstAttrib(groups[0], DefinitionNamed("ZILATTRIB_TEST_ON_GROUP"), &read),
      kResultOk);
  ASSERT_NE(read, 0) << "the group's attribute was left out of the file";
  int back = 0;
  EXPECT_EQ(ZILKMILAttribGetIthInteger(read, 0, 0, &back), kResultOk);
  EXPECT_EQ(back, count);
  char16_t* label = nullptr;
  ASSERT_EQ(ZILKMILAttribGetUniCodeString(read, 1, &label), kResultOk);
  EXPECT_EQ(std::u16string(label), u"Hole \u00d8 6");
  EXPECT_EQ(ZILKMILMemoryRelease(label), kResultOk);
}

// Runs each FilesByFormat test once for each of the four codes. gtest also applies this to tests
// of the suite defined further down, such as the one for a file without parts.
INSTANTIATE_TEST_SUITE_P(AllFormats, FilesByFormat,
                         ::testing::Values(kFormatText, kFormatBinary, kFormatNeutral,
                                           kFormatApplication));

// The top assembly places the box and a sub-assembly, and the sub-assembly places the same box
// again, moved. The file must keep the order of the parts given to the save, bring along the parts
// reached through instances, and store the shared box once.
TEST_F(Files, AssembliesWithInstancesAndTransformsInSaveOrder) {
  const int box = MakeBox();
  const int other = MakeBox();
  int top = 0, sub = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), kResultOk);
  ZILKMILMorphDef m;
  // One matrix entry is changed, to a value that binary floating point holds exactly, so it can be
  // compared with == after the read.
  m.matrix[0][3] = 4.5;
  int t = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&m, &t), kResultOk);
  // Each record is part, transform, assembly, with 0 for no transform. In the top assembly the box
  // is placed before the sub-assembly, and the read-back below counts on that order.
  for (ZILKMILInstanceDef d : {ZILKMILInstanceDef{box, t, sub}, ZILKMILInstanceDef{box, 0, top},
                               ZILKMILInstanceDef{sub, 0, top}}) {
    int i = 0;
    ASSERT_EQ(ZILKMILInstanceCreate(&d, &i), kResultOk);
  }
  const std::string path = folder_.File("assembly.x_b");
  // The box and the sub-assembly are not in the list; they get into the file because top refers to
  // them. The list's order returns as parts[0], the body, and parts[1], the assembly.
  ASSERT_EQ(Save({other, top}, path, kFormatBinary), kResultOk);
  FreshSession();

  std::vector<int> parts;
  ASSERT_EQ(Read(path, kFormatBinary, &parts), kResultOk);
  ASSERT_EQ(parts.size(), 2u);
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(parts[0], &cls), kResultOk);
  EXPECT_EQ(cls, kClassBody);
  EXPECT_EQ(ZILKMILEntityGetClass(parts[1], &cls), kResultOk);
  ASSERT_EQ(cls, kClassAssembly);
  const std::vector<int> top_parts = ListOf(ZILKMILAssemblyGetParts, parts[1]);
  ASSERT_EQ(top_parts.size(), 2u);
  // Index 0 of the top assembly's parts is the box and index 1 the sub-assembly, as they were
  // placed.
  const std::vector<int> sub_instances = ListOf(ZILKMILAssemblyGetInstances, top_parts[1]);
  ASSERT_EQ(sub_instances.size(), 1u);
  ZILKMILInstanceDef d;
  ASSERT_EQ(ZILKMILInstanceGetData(sub_instances[0], &d), kResultOk);
  EXPECT_EQ(d.part, top_parts[0]);  // one box, placed twice
  ZILKMILMorphDef back;
  ASSERT_EQ(ZILKMILTransformGetData(d.transform, &back), kResultOk);
  EXPECT_EQ(back.matrix[0][3], 4.5);
  // One instance in the sub-assembly and one in the top assembly. Two copies of the box would give
  // one referring instance each.
  EXPECT_EQ(ListOf(ZILKMILPartGetReferringInstances, top_parts[0]).size(), 2u);
}

TEST_F(Files, VersionQueryReadsOnlyTheHeader) {
  for (int format : {kFormatText, kFormatBinary}) {
    const std::string path = folder_.File("version" + std::to_string(format));
    ASSERT_EQ(Save({MakeBox()}, path, format), kResultOk);
    // Everything after the header spoilt: the version is still there, the read fails.
    std::string bytes = ReadBytes(path);
    // The text header is two lines long, so it ends after the second line break: with breaks at
    // positions 20 and 50 the records start at 51. The binary header is 40 bytes. A change to
    // either header has to be followed here, or the loop would spoil the header too.
    const size_t header = format == kFormatText ? bytes.find('\n', bytes.find('\n') + 1) + 1 : 40;
    for (size_t i = header; i < bytes.size(); ++i) bytes[i] = '\x7f';
    WriteBytes(path, bytes);
    ZILKMILNativeSystemVersion v;
    const std::u16string p = Utf16(path);
    ASSERT_EQ(ZILKMILPartReceiveVersion(p.c_str(), format, &v), kResultOk);
    EXPECT_EQ(v.value[0], 35);
    EXPECT_EQ(v.value[1], 1);
    // Asked with another format code, the query fails.
    ZILKMILNativeSystemVersion untouched;
    // 1 - format turns one of the two codes into the other, which works as long as they are 0 and
    // 1.
    EXPECT_EQ(ZILKMILPartReceiveVersion(p.c_str(), 1 - format, &untouched), kResultFileWrongFormat);
    EXPECT_EQ(untouched.value[0], 0);
    // The dump is taken after the box was made and saved, so equal dumps show that the failed read
    // left nothing half-built in the partition.
    const std::string before = test::DumpPartition(partition_);
    EXPECT_EQ(Read(path, format, nullptr), kResultFileCorrupt);
    EXPECT_EQ(test::DumpPartition(partition_), before);
  }
}

// A caller that tries the forms in turn, or tells a user what went wrong, must be able to tell
// a missing file from a damaged one, a file of the other form and one of an unknown version.
TEST_F(Files, ReadFailuresSayWhy) {
  const std::string good = folder_.File("good.x_t");
  ASSERT_EQ(Save({MakeBox()}, good, kFormatText), kResultOk);
  const std::string bytes = ReadBytes(good);
  const std::string damaged = folder_.File("damaged.x_t");
  // Cutting the last four bytes damages the end of the records and leaves the header whole. That
  // is why the version query on this file still succeeds.
  WriteBytes(damaged, bytes.substr(0, bytes.size() - 4));
  const std::string newer = folder_.File("newer.x_t");
  // ReplaceFirst also checks that the header really says "version 35 ", so this breaks visibly
  // when the library's own version moves on.
  WriteBytes(newer, ReplaceFirst(bytes, "version 35 ", "version 36 "));
  const std::string older = folder_.File("older.x_t");
  WriteBytes(older, ReplaceFirst(bytes, "version 35 ", "version 9 "));
  // The read and the version query have separate expectations because they reach different depths:
  // damaged records and unknown versions fail the read, while the query is content with a
  // well-formed header.
  struct Case {
    const char* what;
    std::string path;
    int format;
    ZILKMILResult read;     // without retry
    ZILKMILResult version;  // of the version query
  } cases[] = {
      {"missing file", folder_.File("missing.x_t"), kFormatText, kResultFileNotOpened,
       kResultFileNotOpened},
      {"a folder", folder_.File(""), kFormatText, kResultFileNotOpened, kResultFileNotOpened},
      {"damaged records", damaged, kFormatText, kResultFileCorrupt, kResultOk},
      {"the other form", good, kFormatBinary, kResultFileWrongFormat, kResultFileWrongFormat},
      {"a newer version", newer, kFormatText, kResultFileVersionUnknown, kResultOk},
      {"older than any version", older, kFormatText, kResultFileVersionUnknown, kResultOk},
      {"no native file", folder_.File("plain.txt"), kFormatText, kResultFileCorrupt,
       kResultFileCorrupt},
  };
  // The table above stores paths alone, so this file can be written after it, as long as it exists
  // before the loop. missing.x_t is deliberately not written.
  WriteBytes(folder_.File("plain.txt"), "just some text\n");
  for (const Case& c : cases) {
    const std::string before = test::DumpPartition(partition_);
    // The retry is switched on, so the version 9 file is refused for good and not merely answered
    // with a request to retry.
    EXPECT_EQ(Read(c.path, c.format, nullptr, 1), c.read) << c.what;
    EXPECT_EQ(test::DumpPartition(partition_), before) << c.what;
    ZILKMILNativeSystemVersion v;
    const std::u16string p = Utf16(c.path);
    EXPECT_EQ(ZILKMILPartReceiveVersion(p.c_str(), c.format, &v), c.version) << c.what;
  }
}

// The read that answers its header opens the file once, reads it in the format the header
// names, and answers the header's format and version whenever the header is well-formed.
TEST_F(Files, ReadWithHeaderAnswersTheHeaderAndOpensTheFileOnce) {
  const std::string text = folder_.File("good.x_t");
  ASSERT_EQ(Save({MakeBox()}, text, kFormatText), kResultOk);
  const std::string binary = folder_.File("good.x_b");
  ASSERT_EQ(Save({MakeBox()}, binary, kFormatBinary), kResultOk);
  const std::string older = folder_.File("older.x_b");
  // Saved as version 250, which the table below expects as 25 in the header. It covers both
  // outcomes for an older file: a request to retry, with the header already answered, and a full
  // read.
  ASSERT_EQ(Save({MakeBox()}, older, kFormatBinary, 250), kResultOk);
  const std::string bytes = ReadBytes(text);
  const std::string damaged = folder_.File("damaged.x_t");
  WriteBytes(damaged, bytes.substr(0, bytes.size() - 4));
  const std::string plain = folder_.File("plain.txt");
  WriteBytes(plain, "just some text\n");
  struct Case {
    const char* what;
    std::string path;
    int retry;
    ZILKMILResult read;
    int format;  // answered; -1: left as it was
    int major;   // the version's first value answered
    size_t parts;
  } cases[] = {
      {"text", text, 0, kResultOk, kFormatText, 35, 1},
      {"binary", binary, 0, kResultOk, kFormatBinary, 35, 1},
      {"older without retry", older, 0, kResultReadRetry, kFormatBinary, 25, 0},
      {"older with retry", older, 1, kResultOk, kFormatBinary, 25, 1},
      {"damaged records", damaged, 0, kResultFileCorrupt, kFormatText, 35, 0},
      {"missing file", folder_.File("missing.x_t"), 0, kResultFileNotOpened, -1, 0, 0},
      {"no native file", plain, 0, kResultFileCorrupt, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKMILFileReadOpt opt;
    opt.format = kFormatApplication;  // not used: the header names the format
    opt.retry = c.retry;
    // The starting -1 and the version's initial 0 are what the table expects when no header could
    // be read, so those rows show that the call left both alone.
    int format = -1;
    ZILKMILNativeSystemVersion version;
    int n = 0;
    int* list = nullptr;
    const std::string before = test::DumpPartition(partition_);
    // The count is compared as a difference, since earlier reads in the session have raised it.
    // The missing file counts as one too, so the counter goes up for an attempt that fails.
    const int opened = test::FilesOpenedForReading();
    const std::u16string p = Utf16(c.path);
    EXPECT_EQ(ZILKMILReadWithHeader(p.c_str(), &opt, &format, &version, &n, &list), c.read);
    EXPECT_EQ(test::FilesOpenedForReading() - opened, 1);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(version.value[0], c.major);
    EXPECT_EQ(static_cast<size_t>(n), c.parts);
    if (c.read != kResultOk) {
      // Holds for the older file without retry as well: asking for a retry must not leave part of
      // the body behind.
      EXPECT_EQ(test::DumpPartition(partition_), before);
    }
    if (list) {
      EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
    }
  }
  // Without somewhere to answer the header the call fails before it opens anything.
  const std::u16string p = Utf16(text);
  int n = 0;
  int* list = nullptr;
  int format = -1;
  ZILKMILNativeSystemVersion version;
  const int opened = test::FilesOpenedForReading();
  // The two calls leave out one answer each, first the format, then the version. Either one
  // missing is enough to be refused.
  EXPECT_EQ(ZILKMILReadWithHeader(p.c_str(), nullptr, nullptr, &version, &n, &list),
            kResultBadArgument);
  EXPECT_EQ(ZILKMILReadWithHeader(p.c_str(), nullptr, &format, nullptr, &n, &list),
            kResultBadArgument);
  EXPECT_EQ(test::FilesOpenedForReading(), opened);
}

TEST_F(Files, SavingToAVersionThatCannotHoldTheDataAnswers130) {
  const int plain = MakeBox();
  const int unicode = MakeBox();
  const int owners[] = {kClassBody};
  const int types[] = {kFieldUnicodeString};
  ZILKMILAttribDefnDef d;
  d.name = "ZILATTRIB_TEST_WIDE";
  d.n_owner_types = 1;
  d.owner_types = owners;
  d.n_fields = 1;
  d.field_types = types;
  int def = 0;
  ASSERT_EQ(ZILKMILCreateAttribDef(&d, &def), kResultOk);
  // The attribute gets no value. That the body carries one with a Unicode field is enough to make
  // the save to 290 fail.
  Attach(unicode, def);
  int group = 0;
  const int grouped = MakeBox();
  // The group's one member is the body that owns it.
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(grouped, kClassGroupClass, 1, &grouped, &group),
            kResultOk);
  struct Case {
    const char* what;
    int part;
    int version;
    ZILKMILResult expected;
  } cases[] = {{"plain body, oldest version", plain, 120, kResultOk},
               {"older than any version", plain, 110, kResultSaveVersionTooOld},
               {"newer than this kernel", plain, 360, kResultSaveVersionTooOld},
               {"unicode field before 30", unicode, 290, kResultSaveVersionTooOld},
               {"unicode field at 30", unicode, 300, kResultOk},
               {"group before 20", grouped, 190, kResultSaveVersionTooOld},
               {"group at 20", grouped, 200, kResultOk}};
  for (const Case& c : cases) {
    // Each case needs a path of its own, for example v290_ followed by the part's tag. With a
    // shared path, the file of an earlier successful save would spoil the check that a refused
    // save leaves none.
    const std::string path =
        folder_.File(std::string("v") + std::to_string(c.version) + "_" + std::to_string(c.part));
    EXPECT_EQ(Save({c.part}, path, kFormatText, c.version), c.expected) << c.what;
    EXPECT_EQ(std::filesystem::exists(path), c.expected == kResultOk) << c.what;
  }
}

// A document without parts is still saved: its file has a header and an empty part list, and
// reads back as no part, whatever the form.
TEST_P(FilesByFormat, NoPartMakesAFileThatReadsBackEmpty) {
  const std::string path = folder_.File("empty" + std::to_string(GetParam()));
  ZILKMILFileSaveOpt opt;
  opt.mode = GetParam();
  const std::u16string p = Utf16(path);
  // A null part list is accepted because the count is 0; with a count of 1 the save refuses it.
  ASSERT_EQ(ZILKMILSave(0, nullptr, p.c_str(), &opt), kResultOk);
  ASSERT_TRUE(std::filesystem::exists(path));
  ZILKMILNativeSystemVersion v;
  ASSERT_EQ(ZILKMILPartReceiveVersion(p.c_str(), GetParam(), &v), kResultOk);
  EXPECT_EQ(v.value[0], 35);
  const std::string before = test::DumpPartition(partition_);
  // Starts with a value in it, so an empty vector afterwards shows that the read answered no parts
  // and not that nobody touched the vector.
  std::vector<int> parts{-1};
  ASSERT_EQ(Read(path, GetParam(), &parts), kResultOk);
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

TEST_F(Files, OlderFilesAreReadOnTheRetry) {
  const std::string path = folder_.File("old.x_t");
  ASSERT_EQ(Save({MakeBox()}, path, kFormatText, 250), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  std::vector<int> parts;
  // Without the retry the file is recognised as older and left alone, and the partition stays as
  // it was. The caller has to ask again with the retry set.
  EXPECT_EQ(Read(path, kFormatText, &parts, 0), kResultReadRetry);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  ASSERT_EQ(Read(path, kFormatText, &parts, 1), kResultOk);
  EXPECT_EQ(parts.size(), 1u);
  ZILKMILNativeSystemVersion v;
  const std::u16string p = Utf16(path);
  ASSERT_EQ(ZILKMILPartReceiveVersion(p.c_str(), kFormatText, &v), kResultOk);
  // Reading with the retry does not rewrite the file: its header still answers 25.
  EXPECT_EQ(v.value[0], 25);
}

TEST_F(Files, DefinitionsThatClashWithTheSessionsAreRefusedUnlessLenient) {
  const std::string path = folder_.File("clash.x_t");
  ASSERT_EQ(Save({DecoratedBox()}, path, kFormatText), kResultOk);
  // The new session has no definition of the user attribute's name, so the test can create one
  // with other fields before it reads the file.
  FreshSession();
  // The same name with other fields.
  const int owners[] = {kClassBody};
  const int types[] = {kFieldDoubles};
  ZILKMILAttribDefnDef d;
  d.name = "ZILATTRIB_TEST_USER";
  d.n_owner_types = 1;
  d.owner_types = owners;
  d.n_fields = 1;
  d.field_types = types;
  int def = 0;
  ASSERT_EQ(ZILKMILCreateAttribDef(&d, &def), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  // In strict mode one clashing definition makes the whole read fail, and the comparison of dumps
  // shows that no body was left behind.
  EXPECT_EQ(Read(path, kFormatText, nullptr, 0, 1), kResultAttribDefExists);
  EXPECT_EQ(test::DumpPartition(partition_), before);

  std::vector<int> parts;
  ASSERT_EQ(Read(path, kFormatText, &parts, 0, 0), kResultOk);
  ASSERT_EQ(parts.size(), 1u);
  int n = -1;
  int* list = nullptr;
  // def is the session's own definition. A count of 0 shows that the file's values were not forced
  // into its different fields.
  EXPECT_EQ(ZILKMILEntityGetAttribs(parts[0], def, &n, &list), kResultOk);
  EXPECT_EQ(n, 0);  // the clashing attributes were left out, the rest came
  int name = 0;
  EXPECT_EQ(ZILKMILEntityGetFirstAttrib(parts[0], DefinitionNamed("ATTRIB_XGENERIC_NAME"), &name),
            kResultOk);
  EXPECT_NE(name, 0);
}

namespace {
// The callbacks are plain functions without state of their own, so they and the test share these
// two variables. The test sets the definition before it registers the callbacks.
int g_marker_def = 0;
int g_transmitted = 0;
// What the connector's marker does on receive: the address field of its attributes becomes 0.
void ClearMarkerAddress(int, int n, const int* attribs, int) {
  for (int i = 0; i < n; ++i) {
    int def = 0;
    // Attributes of other definitions are skipped, so field 1 is written only where it is the
    // marker's address.
    if (ZILKMILAttribGetAttribDef(attribs[i], &def) != kResultOk || def != g_marker_def) continue;
    const double zero = 0.0;
    EXPECT_EQ(ZILKMILAttribSetDoubles(attribs[i], 1, 1, &zero), kResultOk);
  }
}
// Adds the number of attributes handed over, not the number of calls, so the test must set the
// counter to 0 before it starts measuring.
void CountTransmitted(int, int n, const int*, int) {
  g_transmitted += n;
}
}  // namespace

TEST_F(Files, MarkerAddressIsClearedOnReceiveAndTransmitCallbacksFire) {
  const int owners[] = {kClassBody};
  const int types[] = {kFieldString, kFieldDoubles, kFieldIntegers};
  ZILKMILAttribDefnDef d;
  d.name = "ATTRIB_XGENERIC_MARKER";
  d.n_owner_types = 1;
  d.owner_types = owners;
  d.n_fields = 3;
  d.field_types = types;
  ASSERT_EQ(ZILKMILCreateAttribDef(&d, &g_marker_def), kResultOk);
  ZILKMILAttribDefCallbackFunctions fns;
  fns.receive = ClearMarkerAddress;
  fns.transmit = CountTransmitted;
  ASSERT_EQ(ZILKMILAttribDefRegisterCallbacks(g_marker_def, &fns), kResultOk);
  ZILKMILAttribDefCallbackFlags flags;  // false, false, true, false, false, true: split, receive
  flags.split = 1;
  flags.receive = 1;
  ASSERT_EQ(ZILKMILAttribDefSetCallbacksFlags(g_marker_def, &flags), kResultOk);

  const int body = MakeBox();
  const int marker = Attach(body, g_marker_def);
  int object = 0;
  // The address is kept as a double. The later comparison is with this same double, so it does not
  // depend on whether the conversion was exact.
  const double address = static_cast<double>(reinterpret_cast<uintptr_t>(&object));
  ASSERT_EQ(ZILKMILAttribSetString(marker, 0, "key"), kResultOk);
  ASSERT_EQ(ZILKMILAttribSetDoubles(marker, 1, 1, &address), kResultOk);
  const std::string path = folder_.File("marker.x_t");
  // The first save runs with the transmit flag off and must leave the counter at 0 although a
  // callback is registered; the second, with the flag on, counts the one marker on the body.
  g_transmitted = 0;
  ASSERT_EQ(Save({body}, path, kFormatText), kResultOk);
  EXPECT_EQ(g_transmitted, 0);  // the transmit flag is off
  flags.transmit = 1;
  // Changing the local record has no effect by itself; the flags have to be set on the definition
  // again before the next save.
  ASSERT_EQ(ZILKMILAttribDefSetCallbacksFlags(g_marker_def, &flags), kResultOk);
  ASSERT_EQ(Save({body}, path, kFormatText), kResultOk);
  EXPECT_EQ(g_transmitted, 1);

  std::vector<int> parts;
  // Read into the same session, because g_marker_def and its callbacks are registered here. The
  // original body is still present, so the test can compare the received marker with the original
  // one.
  ASSERT_EQ(Read(path, kFormatText, &parts), kResultOk);
  int received = 0;
  ASSERT_EQ(ZILKMILEntityGetFirstAttrib(parts[0], g_marker_def, &received), kResultOk);
  double value = -1;
  EXPECT_EQ(ZILKMILAttribGetIthDouble(received, 1, 0, &value), kResultOk);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(TextOf(received), "key");
  // The original keeps its address.
  EXPECT_EQ(ZILKMILAttribGetIthDouble(marker, 1, 0, &value), kResultOk);
  EXPECT_EQ(value, address);
}

// An instance whose part was deleted is refused: saving it would write a file no read takes.
TEST_F(Files, InstanceOfADeletedPartIsNotSaved) {
  int assembly = 0, instance = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), kResultOk);
  int box = MakeBox();
  ZILKMILInstanceDef d{box, 0, assembly};
  ASSERT_EQ(ZILKMILInstanceCreate(&d, &instance), kResultOk);
  // The box may be deleted although an instance still refers to it. This leaves the instance
  // pointing at nothing, which is the state the save has to detect.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  const std::string path = folder_.File("dangling.x_t");
  EXPECT_EQ(Save({assembly}, path, kFormatText), kResultFailure);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Files, BadPathsAndPartsAreRefusedWithoutAFile) {
  const int body = MakeBox();
  int face = ListOf(ZILKMILBodyGetFaces, body).front();
  const std::u16string path = Utf16(folder_.File("bad.x_t"));
  // 0xd800 opens a surrogate pair, and the u'b' after it cannot close one, so this is not valid
  // UTF-16. The closing 0 is written out because this is an array and not a string literal.
  const char16_t lone_surrogate[] = {u'a', 0xd800, u'b', 0};
  int twice[] = {body, body};
  ZILKMILFileSaveOpt opt;
  // The refusals in order: a face where a part is expected, the same body twice, a negative count,
  // a count without a list, an empty path, and a path that is not valid UTF-16. The body and the
  // path are good, so each call has one thing wrong with it.
  EXPECT_EQ(ZILKMILSave(1, &face, path.c_str(), &opt), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILSave(2, twice, path.c_str(), &opt), kResultBadArgument);
  EXPECT_EQ(ZILKMILSave(-1, &body, path.c_str(), &opt), kResultBadArgument);
  EXPECT_EQ(ZILKMILSave(1, nullptr, path.c_str(), &opt), kResultBadArgument);
  EXPECT_EQ(ZILKMILSave(1, &body, u"", &opt), kResultBadArgument);
  EXPECT_EQ(ZILKMILSave(1, &body, lone_surrogate, &opt), kResultBadArgument);
  EXPECT_FALSE(std::filesystem::exists(folder_.File("bad.x_t")));
  // Set after the other cases so that the bad mode is the one thing wrong with the last save.
  opt.mode = 4;
  EXPECT_EQ(ZILKMILSave(1, &body, path.c_str(), &opt), kResultBadArgument);
  int n = -1;
  int* parts = nullptr;
  EXPECT_NE(ZILKMILRead(path.c_str(), nullptr, &n, &parts), kResultOk);  // no such file
  // A failed read leaves the caller's count as it was; it is not set to 0.
  EXPECT_EQ(n, -1);
}
