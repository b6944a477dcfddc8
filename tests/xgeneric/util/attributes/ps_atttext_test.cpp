// The name and string attributes, class by class: owners, reads and writes, the fixed and the
// sized Unicode buffers, a second write on one entity, and the definitions they bind to.
#include <functional>

#include "ps_atttext_fixture.h"
#include "util/attributes/ps_attnamefix.h"
#include "util/attributes/ps_attribdefutil.h"
#include "util/attributes/ps_attribwrite.h"
#include "util/attributes/zilkgenericattlayername.h"

namespace {

// How a class stores its text, and so what comes back.
enum class AttTextForm {
  // For this form and the next the expected text differs from the written one; the other three
  // must return it unchanged.
  kAscii,  // narrow, non-ASCII characters become '?'
  kAlias,  // narrow, non-ASCII characters become '?' and then, by the name fix, '_'
  kUtf8,   // narrow, UTF-8
  kFixed,  // UTF-16 through the 1024-unit buffer
  kSized   // UTF-16 through a buffer sized for the text
};
// What a second Set on the same entity does.
enum class AttTextSecond { kOverwrites, kKeepsFirst, kAdds };

using AttTextSet = std::function<bool(int, const ZILKString&)>;
using AttTextGet = std::function<bool(int, ZILKString&)>;

// What one class is expected to do, so that each test can run the same steps over all classes and
// branch only on the form or the second-write rule.
struct AttTextCase {
  const char* name;
  // Looking this name up in the kernel must give the same tag as def.
  const char* definition;
  // A call and not a stored tag, because the rows can outlive a connector session and the
  // definition has to be asked for again in the next one.
  std::function<int()> def;
  AttTextSet set;
  AttTextGet get;
  AttTextForm form;
  AttTextSecond second;
  // The first one listed is also the entity for the second-write and long-text tests, so it must
  // accept the class.
  std::vector<AttTextSession::Kind> owners;  // a sample of the owner list
  // May be empty: a transform and tag 0 are tried for every row in any case.
  std::vector<AttTextSession::Kind> refused;
};

// Each callback passes the name again, but only the first one given to the class binds it until a
// Clear.
constexpr char kAttTextStringName[] = "ATTRIB_GENERIC_NAME";
constexpr char kAttTextUnicodeStringName[] = "ATTRIB_GENERIC_UNICODE_TEST";

// Builds the row for a class whose Instance takes no argument and whose Get fills a ZILKString.
// Ps_AttName and the two string classes differ in one of these points and are written out by hand.
// The callbacks fetch the instance on each call and hold no reference to it.
template <class T>
AttTextCase AttTextRow(const char* name, const char* definition, AttTextForm form,
                       AttTextSecond second, std::vector<AttTextSession::Kind> owners,
                       std::vector<AttTextSession::Kind> refused) {
  return AttTextCase{name,
                     definition,
                     [] { return T::Instance().GetAttribDef(); },
                     [](int e, const ZILKString& t) { return T::Instance().Set(e, t); },
                     [](int e, ZILKString& t) { return T::Instance().Get(e, t); },
                     form,
                     second,
                     std::move(owners),
                     std::move(refused)};
}

// The expected behaviour of every class in one place. The two name classes overwrite, the two
// identifier classes add a further attribute, and the others refuse a second write. A change in
// any of these rules must be matched by the row here.
std::vector<AttTextCase> AttTextCases() {
  using S = AttTextSession;
  std::vector<AttTextCase> rows;
  // The kernel's name: handed out as its own buffer, released here.
  rows.push_back(
      AttTextCase{"Ps_AttName",
                  "ATTRIB_XGENERIC_NAME",
                  [] { return Ps_AttName::Instance().GetAttribDef(); },
                  [](int e, const ZILKString& t) { return Ps_AttName::Instance().Set(e, t); },
                  [](int e, ZILKString& t) {
                    char* raw = nullptr;
                    if (!Ps_AttName::Instance().Get(e, raw)) return false;
                    t = ZILKString(raw);
                    // The release follows the conversion, since the text is still read from the
                    // kernel's buffer there.
                    EXPECT_EQ(ZILKMILMemoryRelease(raw), zilkmil::kResultOk);
                    return true;
                  },
                  AttTextForm::kUtf8,
                  AttTextSecond::kOverwrites,
                  {S::kBody, S::kFace, S::kCoedge, S::kAssembly},
                  {}});
  rows.push_back(AttTextRow<ZILKGenericAttUnicodeName>(
      "ZILKGenericAttUnicodeName", "ZILATTRIB_UNICODENAME", AttTextForm::kSized,
      AttTextSecond::kOverwrites, {S::kBody, S::kCoedge, S::kLoop, S::kInstance}, {}));
  // The only class whose text also passes through the name fix, so its expected value takes two
  // steps in AttTextStored.
  rows.push_back(AttTextRow<Ps_AttAlias>("Ps_AttAlias", "ATTRIB_XGENERIC_ALIAS",
                                         AttTextForm::kAlias, AttTextSecond::kKeepsFirst,
                                         {S::kBody, S::kRegion, S::kShell, S::kLoop, S::kVertex},
                                         {S::kCoedge, S::kAssembly, S::kInstance}));
  rows.push_back(AttTextRow<Ps_AttUnicodeAlias>("Ps_AttUnicodeAlias", "ZILATTRIB_UNICODEALIAS",
                                                AttTextForm::kFixed, AttTextSecond::kKeepsFirst,
                                                {S::kFace, S::kEdge}, {S::kCoedge, S::kAssembly}));
  rows.push_back(AttTextRow<Ps_AttId>(
      "Ps_AttId", "ATTRIB_XGENERIC_ID", AttTextForm::kAscii, AttTextSecond::kAdds,
      {S::kAssembly, S::kInstance, S::kBody, S::kVertex}, {S::kCoedge, S::kLoop, S::kShell}));
  rows.push_back(AttTextRow<Ps_AttUniCodeId>("Ps_AttUniCodeId", "ZILATTRIB_UNICODEID",
                                             AttTextForm::kFixed, AttTextSecond::kAdds,
                                             {S::kFace, S::kEdge}, {S::kRegion, S::kCoedge}));
  rows.push_back(AttTextCase{
      "Ps_AttString",
      kAttTextStringName,
      [] { return Ps_AttString::Instance(kAttTextStringName).GetAttribDef(); },
      [](int e, const ZILKString& t) {
        return Ps_AttString::Instance(kAttTextStringName).Set(e, t);
      },
      [](int e, ZILKString& t) { return Ps_AttString::Instance(kAttTextStringName).Get(e, t); },
      AttTextForm::kAscii,
      AttTextSecond::kKeepsFirst,
      {S::kAssembly, S::kBody, S::kEdge},
      {S::kVertex, S::kInstance}});
  rows.push_back(AttTextCase{
      "Ps_AttUnicodeString",
      kAttTextUnicodeStringName,
      [] { return Ps_AttUnicodeString::Instance(kAttTextUnicodeStringName).GetAttribDef(); },
      [](int e, const ZILKString& t) {
        return Ps_AttUnicodeString::Instance(kAttTextUnicodeStringName).Set(e, t);
      },
      [](int e, ZILKString& t) {
        // Takes the output by pointer, and a null pointer makes the read fail.
        return Ps_AttUnicodeString::Instance(kAttTextUnicodeStringName).Get(e, &t);
      },
      AttTextForm::kFixed,
      AttTextSecond::kKeepsFirst,
      {S::kFace, S::kAssembly},
      {S::kVertex, S::kLoop}});
  rows.push_back(AttTextRow<Ps_AttStoragePath>("Ps_AttStoragePath", "UnicodeStoragePath",
                                               AttTextForm::kSized, AttTextSecond::kKeepsFirst,
                                               {S::kAssembly, S::kBody}, {S::kInstance}));
  rows.push_back(AttTextRow<ZILKGenericAttLayerName>(
      "ZILKGenericAttLayerName", "ATTRIB_XGENERIC_LAYER_NAME", AttTextForm::kUtf8,
      AttTextSecond::kKeepsFirst, {S::kVertex, S::kInstance, S::kFace}, {S::kCoedge, S::kShell}));
  rows.push_back(AttTextRow<ZILKGenericAttLayerUnicodeName>(
      "ZILKGenericAttLayerUnicodeName", "ZILATTRIB_LAYER_UNICODENAME", AttTextForm::kFixed,
      AttTextSecond::kKeepsFirst, {S::kAssembly, S::kEdge}, {S::kLoop, S::kRegion}));
  rows.push_back(AttTextRow<ZILKGenericAttPartDefinition>(
      "ZILKGenericAttPartDefinition", "ATTRIB_XGENERIC_PART_DEFINITION", AttTextForm::kAscii,
      AttTextSecond::kKeepsFirst, {S::kAssembly, S::kShell, S::kLoop}, {S::kCoedge}));
  rows.push_back(AttTextRow<ZILKGenericAttMaterial>(
      "ZILKGenericAttMaterial", "ZILATTRIB_MATERIAL_NAME", AttTextForm::kSized,
      AttTextSecond::kKeepsFirst, {S::kFace, S::kCoedge}, {}));
  return rows;
}

// The text a class gives back for a written one.
ZILKString AttTextStored(AttTextForm form, const ZILKString& text) {
  // The UTF-8 and UTF-16 forms lose nothing, so the written text itself is expected.
  if (form != AttTextForm::kAscii && form != AttTextForm::kAlias) return text;
  const ZILKString ascii(ZILKStringAsciiCharUtil(text).GetChars());
  return form == AttTextForm::kAlias ? Ps_AttNameFix::Replace(ascii) : ascii;
}

using AttText = AttTextSession;

TEST_F(AttText, EachClassWritesItsOwnersAndRefusesOthers) {
  // Non-ASCII on purpose, so that the narrow classes show their replacement, and short enough for
  // the fixed buffer.
  const ZILKString value = AttTextNonAscii(40);
  for (const AttTextCase& row : AttTextCases()) {
    SCOPED_TRACE(row.name);
    const int def = row.def();
    ASSERT_NE(def, 0);
    // The class must use the definition registered under the expected name, not another one it
    // created.
    EXPECT_EQ(def, Ps_AttribDefUtil::Find(row.definition));
    for (Kind kind : row.owners) {
      SCOPED_TRACE(kind);
      const int entity = Entity(kind);
      ZILKString read(L"as set");
      // The preset text proves that a failed read does not touch the caller's string.
      EXPECT_FALSE(row.get(entity, read));
      EXPECT_EQ(read, ZILKString(L"as set")) << "a missing attribute leaves the output";
      ASSERT_TRUE(row.set(entity, value));
      ASSERT_TRUE(row.get(entity, read));
      EXPECT_EQ(read, AttTextStored(row.form, value));
      // Counts the row's own definition only, so texts that other classes left on the same entity
      // do not disturb it.
      EXPECT_EQ(AttTextCount(entity, def), 1);
    }
    // A transform never owns a text; the listed classes are outside the owner list.
    int transform = 0;
    const ZILKMILMorphDef identity;
    ASSERT_EQ(ZILKMILCreateTransform(&identity, &transform), zilkmil::kResultOk);
    std::vector<int> refused{transform};
    for (Kind kind : row.refused) refused.push_back(Entity(kind));
    for (int entity : refused) {
      EXPECT_FALSE(row.set(entity, value));
      // Returning false is not enough: a refused write must not leave an empty attribute behind.
      EXPECT_EQ(AttTextCount(entity, def), 0);
    }
    EXPECT_FALSE(row.set(0, value));
  }
}

// Writes twice on one entity and checks three things together: the result of the second write, the
// text then read and the number of attributes. The count is what separates the keeping classes
// from the adding ones, since both still read the first text.
TEST_F(AttText, SecondWriteOverwritesKeepsOrAddsByClass) {
  // The first text holds a non-ASCII character, so a class that keeps it must return it in its
  // stored form, such as "first ?".
  const ZILKString first(L"first \u00e9"), second(L"second");
  for (const AttTextCase& row : AttTextCases()) {
    SCOPED_TRACE(row.name);
    const int entity = Entity(row.owners.front());
    ASSERT_TRUE(row.set(entity, first));
    const bool again = row.set(entity, second);
    ZILKString read;
    ASSERT_TRUE(row.get(entity, read));
    switch (row.second) {
      case AttTextSecond::kOverwrites:
        EXPECT_TRUE(again);
        // Compared without a conversion because the second text is plain ASCII.
        EXPECT_EQ(read, second);
        EXPECT_EQ(AttTextCount(entity, row.def()), 1);
        break;
      case AttTextSecond::kKeepsFirst:  // the entity holds its one attribute already
        EXPECT_FALSE(again);
        EXPECT_EQ(read, AttTextStored(row.form, first));
        EXPECT_EQ(AttTextCount(entity, row.def()), 1);
        break;
      case AttTextSecond::kAdds:  // several per entity; the first is the one read
        EXPECT_TRUE(again);
        EXPECT_EQ(read, AttTextStored(row.form, first));
        EXPECT_EQ(AttTextCount(entity, row.def()), 2);
        break;
    }
  }
}

// 1023 UTF-16 units and the terminating null fill the fixed buffer; one unit more is refused and
// leaves nothing behind, so that the next write of the entity still succeeds. The sized classes
// take any length.
TEST_F(AttText, LongTextsFitTheirBuffer) {
  // The first character lies beyond the 16-bit range and takes two UTF-16 units; with the 1021
  // that follow and the null this makes 2 + 1021 + 1 = 1024. Counting characters instead of units
  // would come out one short.
  const ZILKString fits =
      ZILKString(L"\U0001F600") + ZILKString(std::wstring(1021, L'\u00e9').c_str());
  // One more unit brings the size with its null to 1025, just past the buffer.
  const ZILKString over = fits + ZILKString(L"x");
  // The size reported includes the terminating null, which is why it equals the buffer length
  // exactly.
  ASSERT_EQ(fits.getConvertToUTF16Size(), kPsUnicodeFixedBuffer);
  const ZILKString huge = AttTextNonAscii(3000);
  ASSERT_GT(huge.getConvertToUTF16Size(), 3000u);
  for (const AttTextCase& row : AttTextCases()) {
    SCOPED_TRACE(row.name);
    const int entity = Entity(row.owners.front());
    ZILKString read;
    if (row.form == AttTextForm::kFixed) {
      EXPECT_FALSE(row.set(entity, over));
      EXPECT_EQ(AttTextCount(entity, row.def()), 0);
      ASSERT_TRUE(row.set(entity, fits));
      // Refused beside an attribute already there (a second one, for the identifiers): the
      // entity keeps exactly that one.
      EXPECT_FALSE(row.set(entity, over));
      ASSERT_TRUE(row.get(entity, read));
      EXPECT_EQ(read, fits);
    } else {
      // The narrow classes take this branch too, so they must also accept a text far longer than
      // the fixed buffer.
      ASSERT_TRUE(row.set(entity, huge));
      ASSERT_TRUE(row.get(entity, read));
      EXPECT_EQ(read, AttTextStored(row.form, huge));
    }
    // Holds for both branches: one successful write leaves one attribute, however many were
    // refused around it.
    EXPECT_EQ(AttTextCount(entity, row.def()), 1);
  }
}

// Shows that the name passed to a string class does not select an instance. There is one object
// per class, and its binding lasts until Clear.
TEST_F(AttText, StringClassesStayBoundToTheFirstName) {
  Ps_AttString& first = Ps_AttString::Instance(ZILKString(L"ATTRIB_GENERIC_NAME"));
  Ps_AttString& later = Ps_AttString::Instance(ZILKString(L"ATTRIB_GENERIC_OTHER"));
  EXPECT_EQ(&first, &later);
  const int bound = later.GetAttribDef();
  EXPECT_EQ(bound, Ps_AttribDefUtil::Find("ATTRIB_GENERIC_NAME"));
  EXPECT_EQ(Ps_AttribDefUtil::Find("ATTRIB_GENERIC_OTHER"), 0) << "the later name is ignored";
  // Set through the later reference, yet the text goes to the definition of the first name.
  ASSERT_TRUE(later.Set(body_, ZILKString(L"P-100")));
  // After a Clear the next name decides.
  Ps_AttString::Clear();
  // The references from before the Clear are not used again; only the old tag is kept, to show
  // that the new binding has a different definition.
  const int other = Ps_AttString::Instance(ZILKString(L"ATTRIB_GENERIC_OTHER")).GetAttribDef();
  EXPECT_NE(other, 0);
  EXPECT_NE(other, bound);

  // The Unicode class has a binding of its own, so it starts with its own first name whatever the
  // narrow class was bound to.
  Ps_AttUnicodeString& wide = Ps_AttUnicodeString::Instance(ZILKString(L"ZILATTRIB_WIDE_TEST"));
  EXPECT_EQ(&wide, &Ps_AttUnicodeString::Instance(ZILKString(L"ZILATTRIB_WIDE_OTHER")));
  EXPECT_EQ(wide.GetAttribDef(), Ps_AttribDefUtil::Find("ZILATTRIB_WIDE_TEST"));
  EXPECT_EQ(Ps_AttribDefUtil::Find("ZILATTRIB_WIDE_OTHER"), 0);
  ASSERT_TRUE(wide.Set(body_, ZILKString(L"\u00e9")));
  // The body does hold a text at this point, so the failure comes from the null output pointer
  // alone.
  EXPECT_FALSE(wide.Get(body_, nullptr));
}

// Covers the reads that return a raw pointer. Each successful one passes a buffer to the caller,
// who must release it with ZILKMILMemoryRelease.
TEST_F(AttText, RawReadsHandOutTheKernelsBuffers) {
  const ZILKString name = AttTextNonAscii(12);
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(body_, name));
  char16_t* units = nullptr;
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Get(body_, units));
  ASSERT_NE(units, nullptr);
  // Compared before the release, while the buffer is still valid.
  EXPECT_EQ(ZILKString(units), name);
  EXPECT_EQ(ZILKMILMemoryRelease(units), zilkmil::kResultOk);

  // An empty name keeps the attribute without a text.
  EXPECT_TRUE(Ps_AttName::Instance().Set(body_, ZILKString()));
  // The attribute created for the empty name is the one the next write fills, so the count is
  // still 1 at the end of the test.
  EXPECT_EQ(AttTextCount(body_, Ps_AttName::Instance().GetAttribDef()), 1);
  char* text = nullptr;
  ASSERT_TRUE(Ps_AttName::Instance().Set(body_, name));
  ASSERT_TRUE(Ps_AttName::Instance().Get(body_, text));
  // The narrow buffer holds UTF-8, so the bytes are compared with the UTF-8 form of the name.
  EXPECT_EQ(std::string(text), name.ToUTF8());
  EXPECT_EQ(ZILKMILMemoryRelease(text), zilkmil::kResultOk);
  EXPECT_EQ(AttTextCount(body_, Ps_AttName::Instance().GetAttribDef()), 1);
}

// The layer-name singletons outlive the connector's sessions; after each stop and start they
// write into the definition of the session of that moment, and no class registers a name twice.
TEST_F(AttText, DefinitionsFollowTheConnectorSessions) {
  // Built once, outside the loop, so the same callbacks have to find the right definition in every
  // session.
  const std::vector<AttTextCase> rows = AttTextCases();
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE("session " + std::to_string(cycle));
    // A new box for each cycle, since the one before belonged to the session that was shut down.
    const int body = MakeBox();
    const int face = List(ZILKMILBodyGetFaces, body).front();
    const ZILKString layer(ZILKStringFromInteger(cycle) + ZILKString(L" Ebene \u00d8"));
    ASSERT_TRUE(ZILKGenericAttLayerName::Instance().Set(face, layer));
    ASSERT_TRUE(ZILKGenericAttLayerUnicodeName::Instance().Set(face, layer));
    for (const AttTextCase& row : rows) {
      SCOPED_TRACE(row.name);
      const int def = row.def();
      ASSERT_NE(def, 0);
      EXPECT_EQ(def, Ps_AttribDefUtil::Find(row.definition));
      const ZILKMILAttbFieldTypeEnm field = zilkmil::kFieldIntegers;
      // Tries to register the name again with a different layout, one integer field and no owners.
      // The kernel must refuse it and hand back the existing tag, which shows that the name is
      // taken by the very definition the class uses.
      const ZILKMILAttribDefnDef again{
          row.definition, zilkmil::kAttribDefClassSingle, 0, nullptr, 1, &field};
      int tag = 0;
      EXPECT_EQ(ZILKMILCreateAttribDef(&again, &tag), zilkmil::kResultAttribDefExists);
      EXPECT_EQ(tag, def);
    }
    ZILKString read;
    // Read only after the attempts to register again, which must not have disturbed the texts
    // already written.
    ASSERT_TRUE(ZILKGenericAttLayerName::Instance().Get(face, read));
    EXPECT_EQ(read, layer);
    ASSERT_TRUE(ZILKGenericAttLayerUnicodeName::Instance().Get(face, read));
    EXPECT_EQ(read, layer);
    ASSERT_EQ(ConnectorShutdown(), 0);
    // Every cycle ends with a running connector, the last one included, so the next cycle and the
    // fixture's cleanup find a session.
    ASSERT_EQ(ConnectorStartup(), 0);
  }
}

}  // namespace
