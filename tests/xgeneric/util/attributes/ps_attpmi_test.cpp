// The PMI attributes' own members: the text's slant, height, colour and overline kept apart, the
// flag readers, the texts that do not fit, the parameter note, the dimension line's ends, the
// roughness texts by index and the partly written attributes.
#include <string>

#include "ps_attribtable_fixture.h"
#include "zilktest/file_test_support.h"

namespace {

class AttPmi : public AttTableSession {
 protected:
  void SetUp() override {
    AttTableSession::SetUp();
    Build(MakeBox());
  }
  // A new group of the box, without attributes.
  int FreshGroup() {
    int group = 0;
    EXPECT_EQ(ZILKMILGroupCreateFromEntities(body_, zilkmil::kClassGroupClass, 0, nullptr, &group),
              zilkmil::kResultOk);
    return group;
  }
};

// A text of UTF-16 units that does not fit in 1024 units with its terminating null.
ZILKString AttPmiTooLong() {
  return ZILKString(std::wstring(kPsUnicodeFixedBuffer, L'\u00e9').c_str());
}

struct AttPmiText {
  double slant = -1.0, height = -1.0, rgb[3] = {-1.0, -1.0, -1.0};
  bool overline = false;
};

AttPmiText AttPmiReadText(int group) {
  const Ps_AttPMIText& text = Ps_AttPMIText::Instance();
  AttPmiText read;
  EXPECT_TRUE(text.GetSlant(group, read.slant));
  EXPECT_TRUE(text.GetHeight(group, read.height));
  EXPECT_TRUE(text.GetColor(group, read.rgb));
  EXPECT_TRUE(text.IsOverLine(group, read.overline));
  return read;
}

void AttPmiExpectText(const AttPmiText& read) {
  EXPECT_EQ(read.slant, 0.2);
  EXPECT_EQ(read.height, 5.0);
  EXPECT_EQ(std::vector<double>(read.rgb, read.rgb + 3), (std::vector<double>{1.0, 0.5, 0.0}));
  EXPECT_TRUE(read.overline);
}

// Slant, height, colour and overline each keep their own value, also through a native file read
// into a new session, and the stored text definition keeps its 12 fields.
TEST_F(AttPmi, TextKeepsSlantHeightColourAndOverlineApart) {
  const Ps_AttPMIText& text = Ps_AttPMIText::Instance();
  bool bold = false, overline = false;
  ASSERT_TRUE(text.SetText(group_, ZILKString(L"\u00d8 6 H7")));
  EXPECT_FALSE(text.IsBold(group_, bold)) << "a text with only its text has no bold flag";
  EXPECT_FALSE(bold);
  EXPECT_FALSE(text.IsOverLine(group_, overline));
  EXPECT_FALSE(overline);

  const double rgb[] = {1.0, 0.5, 0.0};
  ASSERT_TRUE(text.SetSlant(group_, 0.2));
  ASSERT_TRUE(text.SetHeight(group_, 5.0));
  ASSERT_TRUE(text.SetColor(group_, rgb));
  ASSERT_TRUE(text.SetOverLine(group_));
  AttPmiExpectText(AttPmiReadText(group_));

  const zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("text.x_t");
  ASSERT_EQ(zilkmil::testing::SaveBody(body_, path, kFormatText), zilkmil::kResultOk);
  ASSERT_EQ(ConnectorShutdown(), 0);
  ASSERT_EQ(ConnectorStartup(), 0);
  const std::vector<int> parts = zilkmil::testing::ReadParts(path, kFormatText);
  ASSERT_EQ(parts.size(), 1u);
  const std::vector<int> groups = GroupsOf(parts[0]);
  ASSERT_EQ(groups.size(), 1u);
  AttPmiExpectText(AttPmiReadText(groups[0]));
  ZILKMILAttribDefnDef stored;
  ASSERT_EQ(ZILKMILGetAttribDef(Ps_AttPMIText::Instance().GetAttribDef(), &stored),
            zilkmil::kResultOk);
  EXPECT_EQ(stored.n_fields, 12);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<char*>(stored.name)), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(stored.owner_types)), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(stored.field_types)), zilkmil::kResultOk);
}

// The true-only readers leave the flag as passed unless a 1 is read; the tolerance's assigning
// readers set it to false once the attribute is there. Without an attribute both keep it.
TEST_F(AttPmi, FlagReadersSetTheirOutputAsTheirFormSays) {
  const int text = FreshGroup(), tolerance = FreshGroup(), bare = FreshGroup();
  ASSERT_TRUE(Ps_AttPMIText::Instance().SetFontType(text, 3));
  ASSERT_TRUE(Ps_AttGeomTol::Instance().SetTolType(tolerance, 4));
  struct Case {
    const char* what;
    int group;
    bool preset;
    bool result, output;
    std::function<bool(int, bool&)> is;
  } cases[] = {{"bold never set", text, false, false, false,
                [](int e, bool& f) { return Ps_AttPMIText::Instance().IsBold(e, f); }},
               {"bold never set, preset true", text, true, false, true,
                [](int e, bool& f) { return Ps_AttPMIText::Instance().IsBold(e, f); }},
               {"composite never set", tolerance, true, false, false,
                [](int e, bool& f) { return Ps_AttGeomTol::Instance().IsComposite(e, f); }},
               {"no tolerance at all", bare, true, false, true,
                [](int e, bool& f) { return Ps_AttGeomTol::Instance().IsAllARound(e, f); }},
               {"no text at all", bare, true, false, true,
                [](int e, bool& f) { return Ps_AttPMIText::Instance().IsItalics(e, f); }}};
  for (const Case& c : cases) {
    bool flag = c.preset;
    EXPECT_EQ(c.is(c.group, flag), c.result) << c.what;
    EXPECT_EQ(flag, c.output) << c.what;
  }
  ASSERT_TRUE(Ps_AttGeomTol::Instance().SetComposite(tolerance));
  bool composite = false;
  EXPECT_TRUE(Ps_AttGeomTol::Instance().IsComposite(tolerance, composite));
  EXPECT_TRUE(composite);
}

// A text that does not fit in 1024 UTF-16 units is refused: an attribute that was there keeps
// its fields, and on a group without one nothing is left behind.
TEST_F(AttPmi, TextsTooLongAreRefusedAndChangeNothing) {
  const int labelled = FreshGroup();
  const int tags[] = {11, 12};
  ASSERT_TRUE(Ps_AttDatum::Instance().SetDatumGeometryTags(labelled, 2, tags));
  ASSERT_TRUE(Ps_AttDatum::Instance().SetDatumLabel(labelled, ZILKString(L"A")));
  EXPECT_FALSE(Ps_AttDatum::Instance().SetDatumLabel(labelled, AttPmiTooLong()));
  ZILKString label;
  EXPECT_TRUE(Ps_AttDatum::Instance().GetDatumLabel(labelled, label));
  EXPECT_EQ(label, ZILKString(L"A"));
  int count = 0;
  int* back = nullptr;
  ASSERT_TRUE(Ps_AttDatum::Instance().GetDatumGeometryTags(labelled, count, back));
  EXPECT_EQ(std::vector<int>(back, back + count), (std::vector<int>{11, 12}));
  EXPECT_EQ(ZILKMILMemoryRelease(back), zilkmil::kResultOk);
  EXPECT_EQ(AttTableCount(labelled, Ps_AttDatum::Instance().GetAttribDef()), 1);

  const int fresh = FreshGroup();
  struct Case {
    const char* what;
    int def;
    std::function<bool(const ZILKString&)> set;
  } cases[] = {
      {"datum label", Ps_AttDatum::Instance().GetAttribDef(),
       [fresh](const ZILKString& t) { return Ps_AttDatum::Instance().SetDatumLabel(fresh, t); }},
      {"thread type", Ps_AttHoleThreadType::Instance().GetAttribDef(),
       [fresh](const ZILKString& t) { return Ps_AttHoleThreadType::Instance().Set(fresh, t); }},
      {"tolerance note", Ps_AttGeomTol::Instance().GetAttribDef(),
       [fresh](const ZILKString& t) { return Ps_AttGeomTol::Instance().SetNote(fresh, t); }},
      {"roughness text", Ps_AttRoughness::Instance().GetAttribDef(),
       [fresh](const ZILKString& t) {
         return Ps_AttRoughness::Instance().SetFieldAt(fresh, 2, t);
       }},
      {"flag note", ZILKGenericFlagNotePMIAttrib::Instance().GetAttribDef(),
       [fresh](const ZILKString& t) {
         return ZILKGenericFlagNotePMIAttrib::Instance().SetText(fresh, t);
       }}};
  const ZILKString fits(std::wstring(kPsUnicodeFixedBuffer - 1, L'\u00e9').c_str());
  for (const Case& c : cases) {
    EXPECT_FALSE(c.set(AttPmiTooLong())) << c.what;
    EXPECT_EQ(AttTableCount(fresh, c.def), 0) << c.what;
  }
  for (const Case& c : cases) EXPECT_TRUE(c.set(fits)) << c.what << ": 1023 units fit";
  // The dimension's texts have no such limit.
  const ZILKString note = AttTableText(7, 5000);
  ASSERT_TRUE(Ps_AttPMIDimension::Instance().SetNote(fresh, note));
  ZILKString read;
  EXPECT_TRUE(Ps_AttPMIDimension::Instance().GetNote(fresh, read));
  EXPECT_EQ(read, note);
}

// A note is written whole or not at all: a name or value that does not fit leaves no note, so
// there is never a name without its value. Each parameter gets a note of its own.
TEST_F(AttPmi, NoteIsWrittenWholeOrNotAtAll) {
  const int def = Ps_AttNote::Instance().GetAttribDef();
  const ZILKString name(L"Depth"), value(L"12.5 mm");
  EXPECT_FALSE(Ps_AttNote::Instance().Set(group_, name, AttPmiTooLong(), 1));
  EXPECT_FALSE(Ps_AttNote::Instance().Set(group_, AttPmiTooLong(), value, 1));
  EXPECT_EQ(AttTableCount(group_, def), 0);
  ASSERT_TRUE(Ps_AttNote::Instance().Set(group_, name, value, 2));
  ASSERT_TRUE(Ps_AttNote::Instance().Set(group_, ZILKString(L"Angle"), ZILKString(L"118"), 3));
  EXPECT_FALSE(Ps_AttNote::Instance().Set(group_, name, AttPmiTooLong(), 1));
  EXPECT_EQ(AttTableCount(group_, def), 2);
  ZILKString readName, readValue;
  int type = 0;
  EXPECT_TRUE(Ps_AttribRead::Unicode(group_, def, 0, readName));
  EXPECT_TRUE(Ps_AttribRead::Unicode(group_, def, 1, readValue));
  EXPECT_TRUE(Ps_AttribRead::Integer(group_, def, 2, type));
  EXPECT_EQ(readName, name);
  EXPECT_EQ(readValue, value);
  EXPECT_EQ(type, 2);
}

// The dimension line's ends are read only when both are stored; otherwise the outputs stay.
TEST_F(AttPmi, DimensionLineEndsNeedBothPoints) {
  const ZILKGenericAttribDimensionExtremities& ends =
      ZILKGenericAttribDimensionExtremities::Instance();
  const ZILKMILVector preset{-7.0, -7.0, -7.0};
  ZILKMILVector first = preset, second = preset;
  EXPECT_FALSE(ends.GetDimensionLineExtremities(group_, first, second)) << "no attribute";
  {
    const ZILKMILVector one{1.0, 2.0, 3.0};
    Ps_AttribWrite write(group_, ends.GetAttribDef());
    ASSERT_TRUE(write.Vectors(0, 1, &one));
  }
  EXPECT_FALSE(ends.GetDimensionLineExtremities(group_, first, second)) << "one point stored";
  EXPECT_TRUE(AttTableSame(first, preset));
  EXPECT_TRUE(AttTableSame(second, preset));
  ASSERT_TRUE(
      ends.SetDimensionLineExtremities(group_, ZILKMILVector{0, 0, 0}, ZILKMILVector{10, 0, 0}));
  EXPECT_TRUE(ends.GetDimensionLineExtremities(group_, first, second));
  EXPECT_TRUE(AttTableSame(first, ZILKMILVector{0, 0, 0}));
  EXPECT_TRUE(AttTableSame(second, ZILKMILVector{10, 0, 0}));
}

// Index 0 to 8 selects a roughness text; any other index fails and changes no field.
TEST_F(AttPmi, RoughnessTextsByIndex) {
  const Ps_AttRoughness& roughness = Ps_AttRoughness::Instance();
  const int def = roughness.GetAttribDef();
  EXPECT_FALSE(roughness.SetFieldAt(group_, 9, ZILKString(L"Ra 0.8")));
  EXPECT_EQ(AttTableCount(group_, def), 0) << "a wrong index makes no attribute";
  ASSERT_TRUE(roughness.SetFieldAt(group_, 8, ZILKString(L"Ra 1.6")));
  for (int index : {-1, 9}) EXPECT_FALSE(roughness.SetFieldAt(group_, index, ZILKString(L"x")));
  ZILKString text;
  EXPECT_TRUE(Ps_AttribRead::Unicode(group_, def, 12, text)) << "\"RoughnessField8\"";
  EXPECT_EQ(text, ZILKString(L"Ra 1.6"));
  for (int field = 4; field < 12; ++field) {
    EXPECT_FALSE(Ps_AttribRead::Unicode(group_, def, field, text)) << field;
  }
  char16_t* raw = nullptr;
  EXPECT_FALSE(roughness.GetFieldAt(group_, 9, text));
  EXPECT_FALSE(roughness.GetFieldAt(group_, -1, raw));
  EXPECT_EQ(raw, nullptr);
}

// Fields never written fail to read, and a colour of another count than three is not a colour.
TEST_F(AttPmi, PartlyWrittenAttributesReadOnlyWhatWasWritten) {
  ASSERT_TRUE(Ps_AttDatumTarget::Instance().SetDatumTargetType(group_, 2));
  ZILKMILVector position{-1.0, -1.0, -1.0};
  EXPECT_FALSE(Ps_AttDatumTarget::Instance().GetDatumTargetPosition1(group_, position));
  EXPECT_TRUE(AttTableSame(position, ZILKMILVector{-1.0, -1.0, -1.0}));

  ASSERT_TRUE(ZILKGenericFlagNotePMIAttrib::Instance().SetText(group_, ZILKString(L"see note")));
  const int flagNote = ZILKGenericFlagNotePMIAttrib::Instance().GetAttribDef();
  ZILKString text;
  int urls = 0;
  EXPECT_FALSE(Ps_AttribRead::Unicode(group_, flagNote, 1, text));
  EXPECT_FALSE(Ps_AttribRead::Integer(group_, flagNote, 2, urls));
  EXPECT_FALSE(Ps_AttribRead::Unicode(group_, flagNote, 3, text));

  {
    const double two[] = {0.5, 0.25};
    Ps_AttribWrite write(group_, Ps_AttPMIText::Instance().GetAttribDef());
    ASSERT_TRUE(write.Doubles(11, 2, two));
  }
  double rgb[3] = {-1.0, -1.0, -1.0};
  EXPECT_FALSE(Ps_AttPMIText::Instance().GetColor(group_, rgb));
  EXPECT_EQ(std::vector<double>(rgb, rgb + 3), (std::vector<double>{-1.0, -1.0, -1.0}));

  // A second label goes into the datum's one attribute; its tag lists stay.
  const int targets[] = {5, 6};
  ASSERT_TRUE(Ps_AttDatum::Instance().SetDatumTargets(group_, 2, targets));
  ASSERT_TRUE(Ps_AttDatum::Instance().SetDatumLabel(group_, ZILKString(L"A")));
  ASSERT_TRUE(Ps_AttDatum::Instance().SetDatumLabel(group_, ZILKString(L"B")));
  EXPECT_EQ(AttTableCount(group_, Ps_AttDatum::Instance().GetAttribDef()), 1);
  EXPECT_TRUE(Ps_AttDatum::Instance().GetDatumLabel(group_, text));
  EXPECT_EQ(text, ZILKString(L"B"));
  int count = 0;
  int* back = nullptr;
  ASSERT_TRUE(Ps_AttDatum::Instance().GetDatumTargets(group_, count, back));
  EXPECT_EQ(std::vector<int>(back, back + count), (std::vector<int>{5, 6}));
  EXPECT_EQ(ZILKMILMemoryRelease(back), zilkmil::kResultOk);
}

}  // namespace
