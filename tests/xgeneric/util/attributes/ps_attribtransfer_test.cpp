// The attribute facade: which of the two text attributes the readers prefer and the writers
// choose, names put in front of names, and the unbounded-plane query.
#include "util/attributes/ps_attribtransfer.h"

#include "ps_attribtransfer_fixture.h"
#include "util/attributes/ps_attid.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/zilkgenericattlayername.h"
#include "util/ps_optiondoc.h"

namespace {

class AttribFacade : public AttribTransferSession {
 protected:
  static void Wide(bool on) {
    ASSERT_NE(Ps_OptionDoc::EnableWideCharacter, nullptr);
    ASSERT_TRUE(Ps_OptionDoc::EnableWideCharacter->SetValue(on).IsSuccess());
  }
};

// Names: the Unicode one when it is there and not empty; identifiers and layer names the other
// way round. A reader that finds nothing leaves the text as it was.
TEST_F(AttribFacade, ReadersPreferTheirTextAttributeWhenItIsNotEmpty) {
  struct Row {
    const wchar_t* narrow;  // null: no attribute
    const wchar_t* wide;
    bool found;
    const wchar_t* expected;
  };
  // For names the Unicode attribute comes first, for ids and layer names the narrow one.
  const Row names[] = {{L"narrow", L"w\u00efde", true, L"w\u00efde"},
                       {L"narrow", L"", true, L"narrow"},
                       {nullptr, L"w\u00efde", true, L"w\u00efde"},
                       {L"", nullptr, false, L"kept"},  // a name without text
                       {nullptr, nullptr, false, L"kept"}};
  const Row narrowFirst[] = {{L"narrow", L"w\u00efde", true, L"narrow"},
                             {L"", L"w\u00efde", true, L"w\u00efde"},
                             {nullptr, L"w\u00efde", true, L"w\u00efde"},
                             {nullptr, nullptr, false, L"kept"}};
  int i = 0;
  for (const Row& row : names) {
    const int face = faces_[i++];
    if (row.narrow) {
      ASSERT_TRUE(Ps_AttName::Instance().Set(face, ZILKString(row.narrow)));
    }
    if (row.wide) {
      ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(face, ZILKString(row.wide)));
    }
    ZILKString read("kept");
    EXPECT_EQ(Ps_AttribTransfer::GetAttName(face, read), row.found) << row.expected;
    EXPECT_EQ(read, ZILKString(row.expected));
  }
  for (const Row& row : narrowFirst) {
    const int face = faces_[i++];
    if (row.narrow) {
      ASSERT_TRUE(Ps_AttId::Instance().Set(face, ZILKString(row.narrow)));
    }
    if (row.wide) {
      ASSERT_TRUE(Ps_AttUniCodeId::Instance().Set(face, ZILKString(row.wide)));
    }
    ZILKString read("kept");
    EXPECT_EQ(Ps_AttribTransfer::GetAttId(face, read), row.found) << row.expected;
    EXPECT_EQ(read, ZILKString(row.expected));
  }
  for (const Row& row : narrowFirst) {
    const int face = faces_[i++];
    if (row.narrow) {
      ASSERT_TRUE(ZILKGenericAttLayerName::Instance().Set(face, ZILKString(row.narrow)));
    }
    if (row.wide) {
      ASSERT_TRUE(ZILKGenericAttLayerUnicodeName::Instance().Set(face, ZILKString(row.wide)));
    }
    ZILKString read("kept");
    EXPECT_EQ(Ps_AttribTransfer::GetAttLayerName(face, read), row.found) << row.expected;
    EXPECT_EQ(read, ZILKString(row.expected));
  }
}

// The writers follow the wide-character option; the narrow name passes the name fix.
TEST_F(AttribFacade, WritersChooseTheAttributeByTheOption) {
  const int narrowFace = faces_[0], wideFace = faces_[1];
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(narrowFace, ZILKString("a:b")));
  Wide(true);
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(wideFace, ZILKString(L"\u00e4:b")));
  EXPECT_TRUE(
      XferAttribs(narrowFace, ZILKGenericAttUnicodeName::Instance().GetAttribDef()).empty());
  EXPECT_TRUE(XferAttribs(wideFace, Ps_AttName::Instance().GetAttribDef()).empty());
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(narrowFace, name));
  EXPECT_EQ(name, ZILKString("a_b"));
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(wideFace, name));
  EXPECT_EQ(name, ZILKString(L"\u00e4:b"));
}

// An option the registry does not hold reads as its default (off): the narrow name is written.
TEST_F(AttribFacade, AnUnregisteredOptionReadsAsItsDefault) {
  Wide(true);
  Gk_Option* const registered = Ps_OptionDoc::EnableWideCharacter;
  Ps_OptionDoc::EnableWideCharacter = nullptr;
  const bool written = Ps_AttribTransfer::SetAttName(faces_[0], ZILKString("plain"));
  Ps_OptionDoc::EnableWideCharacter = registered;
  ASSERT_TRUE(written);
  EXPECT_EQ(XferAttribs(faces_[0], Ps_AttName::Instance().GetAttribDef()).size(), 1u);
  EXPECT_TRUE(XferAttribs(faces_[0], ZILKGenericAttUnicodeName::Instance().GetAttribDef()).empty());
}

// "name;old": the ';' also stands when there was no name; no entity or no name is refused.
TEST_F(AttribFacade, PrependNamePutsTheNameInFront) {
  const int unnamed = faces_[0], named = faces_[1], wide = faces_[2];
  ASSERT_TRUE(Ps_AttName::Instance().Set(named, ZILKString("N")));
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(wide, ZILKString(L"\u00c4")));
  EXPECT_TRUE(Ps_AttribTransfer::PrependName(unnamed, ZILKString("comp")));
  EXPECT_TRUE(Ps_AttribTransfer::PrependName(named, ZILKString("comp")));
  Wide(true);
  EXPECT_TRUE(Ps_AttribTransfer::PrependName(wide, ZILKString(L"k\u00f6")));
  struct Row {
    int face;
    const wchar_t* expected;
  };
  for (const Row& row :
       {Row{unnamed, L"comp;"}, Row{named, L"comp;N"}, Row{wide, L"k\u00f6;\u00c4"}}) {
    ZILKString name;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttName(row.face, name));
    EXPECT_EQ(name, ZILKString(row.expected));
  }
  EXPECT_FALSE(Ps_AttribTransfer::PrependName(0, ZILKString("comp")));
  EXPECT_FALSE(Ps_AttribTransfer::PrependName(named, ZILKString()));
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(named, name));
  EXPECT_EQ(name, ZILKString("comp;N")) << "a refused call leaves the name";
  // A write that cannot be made is not reported as made.
  int gone = MakeBox();
  ASSERT_EQ(ZILKMILDeleteEntity(1, &gone), zilkmil::kResultOk);
  EXPECT_FALSE(Ps_AttribTransfer::PrependName(gone, ZILKString("comp")));
}

TEST_F(AttribFacade, PlaneUnboundednessOfFacesAndOneFaceBodies) {
  const int marked = faces_[0], plain = faces_[1];
  ASSERT_TRUE(Ps_AttribTransfer::SetPlaneUnboundedness(marked));
  int oneFace = 0, twoFaces = 0;
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &marked, &oneFace), zilkmil::kResultOk);
  const int pair[] = {marked, plain};
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(2, pair, &twoFaces), zilkmil::kResultOk);
  // The copied face keeps the mark its original carries.
  const int oneFaceFace = List(ZILKMILBodyGetFaces, oneFace).front();
  bool copied = false;
  ASSERT_TRUE(Ps_AttribTransfer::GetPlaneUnboundedness(oneFaceFace, copied));
  EXPECT_TRUE(copied);
  const int edge = List(ZILKMILBodyGetEdges, bottom_).front();

  struct Row {
    int entity;
    bool preset, answer, unbounded;
    const char* what;
  };
  const Row rows[] = {
      {marked, false, true, true, "a marked face"},
      {plain, false, false, false, "an unmarked face: nothing read"},
      {oneFace, false, true, true, "a body of one marked face"},
      {twoFaces, true, false, true, "a body of two faces: output untouched"},
      {bottom_, true, false, true, "a solid of many faces: output untouched"},
      {edge, true, false, false, "an edge: output false"},
      {0, true, false, false, "no entity: output false"},
  };
  for (const Row& row : rows) {
    bool unbounded = row.preset;
    EXPECT_EQ(Ps_AttribTransfer::GetPlaneUnboundedness(row.entity, unbounded), row.answer)
        << row.what;
    EXPECT_EQ(unbounded, row.unbounded) << row.what;
  }
}

}  // namespace
