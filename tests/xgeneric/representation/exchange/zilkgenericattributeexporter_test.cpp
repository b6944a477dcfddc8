// The generic attribute exporter: each question's answer for an entity with and without its
// attribute, the name rule, the older display attributes under their option, layer objects of the
// store against foreign addresses, identifiers of geometry, and the attributes of a model put on
// its faces before a native save read back after the load.
#include "representation/exchange/zilkgenericattributeexporter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dravo/zilk_document.h"
#include "gk/gk_option.h"
#include "tag_pointers.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attpointer.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_attribwrite.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_attunboundplane.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericlayer.h"
#include "zilkbase/zilk_file.h"
#include "zilktest/file_test_support.h"

namespace {

namespace kr = zilk_result;
using zilkmil::testing::ListOf;

// The kernel tag itself is stored as the entity value: the int is widened to pointer width and
// cast, so the pointer is a number and must not be dereferenced. The tests also pass the body's
// tag here, and the geometry test keeps the value but changes the class name.
ZILKIdentifier AttrXFace(int face, const char* className = "Ps_FaceTag") {
  return ZILKIdentifier(reinterpret_cast<const void*>(static_cast<std::intptr_t>(face)),
                        "ZILKBRepTypeFace", nullptr, className);
}

// UTF-8 text lets results be compared with plain narrow literals and be readable in failure
// messages and traces.
std::string AttrXText(const ZILKString& text) {
  return text.ToUTF8();
}

// Gives each test a box and its six faces. Attributes go onto these entities through the Ps_Att
// classes and are read back through exporter_, so a test controls what is present by choosing
// which face it writes to.
class AttributeExporter : public TopologySession {
 protected:
  // The base session is set up before the box is made. The count check matters because tests index
  // faces_ directly, up to faces_[4] in the name test; a fatal failure here keeps the test body
  // from running.
  void SetUp() override {
    TopologySession::SetUp();
    body_ = MakeBox();
    faces_ = ListOf(ZILKMILBodyGetFaces, body_);
    ASSERT_EQ(faces_.size(), 6u);
  }

  // Switches the option that lets the older Ps_AttGS attributes count. The option is reached
  // through a static pointer and is not part of the fixture, so a test that depends on it sets it
  // before asking. A failed ASSERT leaves this helper, not the calling test.
  static void SetOldAttributes(bool on) {
    ASSERT_NE(Ps_OptionDoc::TranslateOldOrvoGenericAttributes, nullptr);
    ASSERT_TRUE(Ps_OptionDoc::TranslateOldOrvoGenericAttributes->SetValue(on).IsSuccess());
  }

  ZILKGenericAttributeExporter exporter_;
  int body_ = 0;
  std::vector<int> faces_;
};

// Outputs start with values that differ from the expected default, so a default seen afterwards
// proves that the exporter wrote it. Three behaviours are covered: failure with the output reset,
// success with a default, and failure with the output untouched.
TEST_F(AttributeExporter, EntityWithoutAttributesAnswersEachDefault) {
  const ZILKIdentifier face = AttrXFace(faces_[0]);
  // Starting at 9.0 shows that a failing GetColor still clears all four components to 0.0.
  double rgba[4] = {9.0, 9.0, 9.0, 9.0};
  EXPECT_EQ(exporter_.GetColor(face, rgba), kr::kNullArgument);
  EXPECT_EQ(rgba[0], 0.0);
  EXPECT_EQ(rgba[1], 0.0);
  EXPECT_EQ(rgba[2], 0.0);
  EXPECT_EQ(rgba[3], 0.0);
  EXPECT_EQ(exporter_.GetColor(face, nullptr), kr::kNullArgument)
      << "a null colour array is refused, not written";

  int layer = 5;
  EXPECT_EQ(exporter_.GetLayer(face, layer), kr::kNullArgument);
  EXPECT_EQ(layer, -1);
  ZILKString name(L"stale");
  EXPECT_EQ(exporter_.GetName(face, name), kr::kNullArgument);
  EXPECT_TRUE(name.IsEmpty());
  double thickness = 2.0;
  EXPECT_EQ(exporter_.GetThickness(face, thickness), kr::kNullArgument);
  EXPECT_EQ(thickness, -1.0);
  bool suppressed = true;
  EXPECT_EQ(exporter_.GetSuppressed(face, suppressed), kr::kNullArgument);
  EXPECT_FALSE(suppressed);
  // For the id and, further down, the face id, the result code is checked but not what happens to
  // the output.
  ZILKString id(L"kept");
  EXPECT_EQ(exporter_.GetId(face, id), kr::kNullArgument);
  int lineType = 4;
  EXPECT_EQ(exporter_.GetLineType(face, lineType), kr::kNullArgument);
  EXPECT_EQ(lineType, -1);
  int lineFont = 4;
  EXPECT_EQ(exporter_.GetLineFont(face, lineFont), kr::kNullArgument);
  EXPECT_EQ(lineFont, 0);
  int faceId = 17;
  EXPECT_EQ(exporter_.GetXGenericFaceId(face, faceId), kr::kNullArgument);
  // A missing plane flag is reported as kFailure, unlike the other missing attributes here, which
  // give kNullArgument. Callers cannot test for one common code.
  bool unbounded = true;
  EXPECT_EQ(exporter_.GetPlaneUnboundedness(face, unbounded), kr::kFailure);
  bool current = true;
  EXPECT_EQ(exporter_.GetLayerState(face, current), kr::kNullArgument);
  EXPECT_FALSE(current);
  ZILKString layerName;
  EXPECT_EQ(exporter_.GetLayerName(face, layerName), kr::kNullArgument);
  EXPECT_EQ(exporter_.GetLayerColor(face, rgba), kr::kNullArgument);

  // Pick and show are no failures: an entity is pickable and shown unless it says otherwise,
  // whatever the old-attribute option says.
  for (bool old : {false, true}) {
    SetOldAttributes(old);
    // Both start as false, so the true expected below has to come from the exporter.
    bool pick = false;
    bool show = false;
    EXPECT_EQ(exporter_.GetPick(face, pick), kr::kSuccess);
    EXPECT_EQ(exporter_.GetShow(face, show), kr::kSuccess);
    EXPECT_TRUE(pick);
    EXPECT_TRUE(show);
  }

  // Never available, outputs untouched.
  int weight = 3;
  EXPECT_EQ(exporter_.GetLineWeight(face, weight), kr::kNullArgument);
  EXPECT_EQ(weight, 3);
  ZILK_Attribute_Fill_Pattern fill = ZILK_Fill_Pattern_Hatch;
  EXPECT_EQ(exporter_.GetFillPattern(face, fill), kr::kNullArgument);
  EXPECT_EQ(fill, ZILK_Fill_Pattern_Hatch);
  ZILK_Attribute_Pen_Pattern pen = ZILK_Pen_Pattern_Dashed;
  EXPECT_EQ(exporter_.GetPenPattern(face, pen), kr::kNullArgument);
  EXPECT_EQ(pen, ZILK_Pen_Pattern_Dashed);
  // The enumerator is given by number because the check needs just the same value to come back.
  ZILK_Attribute_Overlap_Control overlap = static_cast<ZILK_Attribute_Overlap_Control>(1);
  EXPECT_EQ(exporter_.GetOverlapControl(face, overlap), kr::kNullArgument);
  EXPECT_EQ(overlap, static_cast<ZILK_Attribute_Overlap_Control>(1));
}

// Values are chosen against the defaults of the previous test: pick and show are stored as 0 where
// the default is true, and suppressed as 1 where the default is false. An exporter that ignored
// the attribute would fail.
TEST_F(AttributeExporter, StoredAttributesAreAnswered) {
  const int f = faces_[1];
  const ZILKIdentifier face = AttrXFace(f);
  // Quarters are exact in binary floating point, so the components can be compared with EXPECT_EQ
  // without a tolerance.
  const double rgb[3] = {0.25, 0.5, 0.75};
  ASSERT_TRUE(Ps_AttColor::Instance().Set(f, rgb));
  ASSERT_TRUE(Ps_AttLayer::Instance().Set(f, 12));
  ASSERT_TRUE(Ps_AttThickness::Instance().Set(f, 0.35));
  ASSERT_TRUE(Ps_AttPick::Instance().Set(f, 0));
  ASSERT_TRUE(Ps_AttShow::Instance().Set(f, 0));
  ASSERT_TRUE(Ps_AttSuppressed::Instance().Set(f, 1));
  ASSERT_TRUE(Ps_AttLineType::Instance().Set(f, 3));
  ASSERT_TRUE(Ps_AttFaceID::Instance().Set(f, 41));
  // The flag is set without a value; the exporter is expected to answer true for it below.
  ASSERT_TRUE(Ps_AttUnboundPlane::Instance().Set(f));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttId(f, ZILKString(L"F-1")));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayerName(f, ZILKString(L"Datums")));

  // Three components are stored but four are answered: the last one is overwritten with 0.0 and
  // does not keep the caller's 9.0.
  double rgba[4] = {9.0, 9.0, 9.0, 9.0};
  EXPECT_EQ(exporter_.GetColor(face, rgba), kr::kSuccess);
  EXPECT_EQ(rgba[0], 0.25);
  EXPECT_EQ(rgba[1], 0.5);
  EXPECT_EQ(rgba[2], 0.75);
  EXPECT_EQ(rgba[3], 0.0);
  int layer = -1;
  EXPECT_EQ(exporter_.GetLayer(face, layer), kr::kSuccess);
  EXPECT_EQ(layer, 12);
  double thickness = 0.0;
  EXPECT_EQ(exporter_.GetThickness(face, thickness), kr::kSuccess);
  EXPECT_EQ(thickness, 0.35);
  bool pick = true;
  bool show = true;
  bool suppressed = false;
  EXPECT_EQ(exporter_.GetPick(face, pick), kr::kSuccess);
  EXPECT_EQ(exporter_.GetShow(face, show), kr::kSuccess);
  EXPECT_EQ(exporter_.GetSuppressed(face, suppressed), kr::kSuccess);
  EXPECT_FALSE(pick);
  EXPECT_FALSE(show);
  EXPECT_TRUE(suppressed);
  // Line type and line font are both answered from the one stored Ps_AttLineType value, so each
  // must read 3.
  int lineType = -1;
  int lineFont = -1;
  EXPECT_EQ(exporter_.GetLineType(face, lineType), kr::kSuccess);
  EXPECT_EQ(exporter_.GetLineFont(face, lineFont), kr::kSuccess);
  EXPECT_EQ(lineType, 3);
  EXPECT_EQ(lineFont, 3);
  int faceId = -1;
  EXPECT_EQ(exporter_.GetXGenericFaceId(face, faceId), kr::kSuccess);
  EXPECT_EQ(faceId, 41);
  bool unbounded = false;
  EXPECT_EQ(exporter_.GetPlaneUnboundedness(face, unbounded), kr::kSuccess);
  EXPECT_TRUE(unbounded);
  ZILKString id;
  EXPECT_EQ(exporter_.GetId(face, id), kr::kSuccess);
  EXPECT_EQ(AttrXText(id), "F-1");
  ZILKString layerName;
  EXPECT_EQ(exporter_.GetLayerName(face, layerName), kr::kSuccess);
  EXPECT_EQ(AttrXText(layerName), "Datums");

  // The line style carries the line font and leaves caps and join as they were.
  ZILK_Attribute_Line_Font font = ZILK_Line_Font_Solid;
  // Four different caps make a write to any of them, or a mix-up between them, visible in the
  // checks after the call.
  ZILK_Attribute_Line_Cap caps[4] = {ZILK_Line_Cap_Arrow, ZILK_Line_Cap_Round, ZILK_Line_Cap_Square,
                                     ZILK_Line_Cap_Butt};
  ZILK_Attribute_Line_Join join = ZILK_Line_Join_Bevel;
  EXPECT_EQ(exporter_.GetLineStyle(face, font, caps[0], caps[1], join, caps[2], caps[3]),
            kr::kSuccess);
  EXPECT_EQ(font, static_cast<ZILK_Attribute_Line_Font>(3));
  EXPECT_EQ(caps[0], ZILK_Line_Cap_Arrow);
  EXPECT_EQ(caps[1], ZILK_Line_Cap_Round);
  EXPECT_EQ(caps[2], ZILK_Line_Cap_Square);
  EXPECT_EQ(caps[3], ZILK_Line_Cap_Butt);
  EXPECT_EQ(join, ZILK_Line_Join_Bevel);
  // Without a line type the style fails as the font does.
  EXPECT_EQ(
      exporter_.GetLineStyle(AttrXFace(faces_[2]), font, caps[0], caps[1], join, caps[2], caps[3]),
      kr::kNullArgument);
  // The font still held 3 from the successful call, so Solid here shows that a failing call resets
  // the font as well.
  EXPECT_EQ(font, ZILK_Line_Font_Solid);

  // The body itself has none of these: attributes are the entity's own.
  int bodyLayer = 0;
  EXPECT_EQ(exporter_.GetLayer(AttrXFace(body_), bodyLayer), kr::kNullArgument);
}

// The name is cut at the first semicolon that is not the first character. In "X;Y;Z" that is index
// 1, which leaves "Y;Z" with its second semicolon intact. In ";Part1" the semicolon is at index 0,
// so nothing is cut. "Trailing;" leaves an empty text and still counts as success, unlike a
// missing name.
TEST_F(AttributeExporter, NameIsAnsweredAfterItsFirstInnerSemicolon) {
  struct Case {
    const wchar_t* stored;
    const char* answered;
  };
  const Case cases[] = {
      {L"Part1", "Part1"}, {L"Body;Part1", "Part1"}, {L";Part1", ";Part1"},
      {L"X;Y;Z", "Y;Z"},   {L"Trailing;", ""},
  };
  // Each case takes the next face, so a name stored for one case cannot answer for another. Five
  // cases fit the six faces; a seventh would run past the end of faces_.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(AttrXText(ZILKString(c.stored)));
    const int f = faces_[static_cast<size_t>(index++)];
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(f, ZILKString(c.stored)));
    ZILKString name;
    EXPECT_EQ(exporter_.GetName(AttrXFace(f), name), kr::kSuccess);
    EXPECT_EQ(AttrXText(name), c.answered);
  }
}

// The face first gets nothing but Ps_AttGS attributes, so whatever is answered in the loop comes
// from them or from a default.
TEST_F(AttributeExporter, OlderDisplayAttributesCountOnlyUnderTheirOption) {
  const int f = faces_[0];
  const ZILKIdentifier face = AttrXFace(f);
  ASSERT_TRUE(Ps_AttGSThickness::Instance().Set(f, 3));
  ASSERT_TRUE(Ps_AttGSPick::Instance().Set(f, 0));
  ASSERT_TRUE(Ps_AttGSShow::Instance().Set(f, 0));
  ASSERT_TRUE(Ps_AttGSLineType::Instance().Set(f, 2));
  ASSERT_TRUE(Ps_AttGSLayer::Instance().Set(f, 8));

  // One row holds what is expected under one option state. The result field applies to thickness,
  // line type and layer; pick and show succeed in both states and differ in value alone.
  struct Expect {
    bool option;
    uint32_t result;
    double thickness;
    bool pickAndShow;
    int lineType;
    int layer;
  };
  // With the option off the stored thickness 3, line type 2 and layer 8 are ignored and the
  // answers are -1.0, -1 and -1. With it on they are answered, and the stored zeros turn pick and
  // show from true to false.
  for (const Expect& e : {Expect{false, kr::kNullArgument, -1.0, true, -1, -1},
                          Expect{true, kr::kSuccess, 3.0, false, 2, 8}}) {
    SCOPED_TRACE(e.option);
    SetOldAttributes(e.option);
    double thickness = 0.0;
    EXPECT_EQ(exporter_.GetThickness(face, thickness), e.result);
    EXPECT_EQ(thickness, e.thickness);
    // Starting from the opposite of the expected value means that an output left alone fails the
    // check.
    bool pick = !e.pickAndShow;
    bool show = !e.pickAndShow;
    EXPECT_EQ(exporter_.GetPick(face, pick), kr::kSuccess);
    EXPECT_EQ(exporter_.GetShow(face, show), kr::kSuccess);
    EXPECT_EQ(pick, e.pickAndShow);
    EXPECT_EQ(show, e.pickAndShow);
    int lineType = 0;
    EXPECT_EQ(exporter_.GetLineType(face, lineType), e.result);
    EXPECT_EQ(lineType, e.lineType);
    int layer = 0;
    EXPECT_EQ(exporter_.GetLayer(face, layer), e.result);
    EXPECT_EQ(layer, e.layer);
    // The line font has no older form.
    int lineFont = 7;
    EXPECT_EQ(exporter_.GetLineFont(face, lineFont), kr::kNullArgument);
    EXPECT_EQ(lineFont, 0);
  }

  // The current attribute wins over the old one.
  SetOldAttributes(true);
  // The older attribute still holds 3 and the option is on, so both forms are available; 0.5 shows
  // which is taken first.
  ASSERT_TRUE(Ps_AttThickness::Instance().Set(f, 0.5));
  double thickness = 0.0;
  EXPECT_EQ(exporter_.GetThickness(face, thickness), kr::kSuccess);
  EXPECT_EQ(thickness, 0.5);
}

// Two layers are listed in the store: a complete one with id 21, and one with id 22 that has
// neither a name nor a set colour. The first is asked for through a face and by id, the second by
// id.
TEST_F(AttributeExporter, LayerObjectOfTheStoreAnswersItsIdNameColourAndState) {
  const float colour[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  ZILKGenericLayer layer(21, "Holes", colour, true, 0, nullptr);
  // One negative component is enough to make the whole colour count as not set, although the other
  // three are in range.
  const float unset[4] = {0.5f, -1.0f, 0.5f, 1.0f};
  ZILKGenericLayer uncoloured(22, nullptr, unset, false, 0, nullptr);
  // A null layer is accepted and reported as success, so callers need not filter it out.
  ASSERT_TRUE(Ps_DocumentTag::AddLayer(nullptr));
  ASSERT_TRUE(Ps_DocumentTag::AddLayer(&layer));
  ASSERT_TRUE(Ps_DocumentTag::AddLayer(&uncoloured));

  const int f = faces_[2];
  const ZILKIdentifier face = AttrXFace(f);
  // The attribute stores the address of the layer object. It has to be the same address that was
  // given to AddLayer, because the pointer is honoured when the store lists it.
  ASSERT_TRUE(Ps_AttPointer::Instance().Set(f, &layer));
  // The layer object wins over the layer number and the layer-name attribute.
  ASSERT_TRUE(Ps_AttLayer::Instance().Set(f, 5));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayerName(f, ZILKString(L"Other")));

  // Without the layer object the answers would be 5 and "Other", from the attributes just set on
  // the face.
  int id = -1;
  EXPECT_EQ(exporter_.GetLayer(face, id), kr::kSuccess);
  EXPECT_EQ(id, 21);
  ZILKString name;
  EXPECT_EQ(exporter_.GetLayerName(face, name), kr::kSuccess);
  EXPECT_EQ(AttrXText(name), "Holes");
  double rgba[4] = {};
  EXPECT_EQ(exporter_.GetLayerColor(face, rgba), kr::kSuccess);
  // Layer colours are floats and the answer is in doubles. 0.1f widened to double is not equal to
  // the literal 0.1, so the expected value is widened the same way.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rgba[i], static_cast<double>(colour[i])) << i;
  bool current = false;
  EXPECT_EQ(exporter_.GetLayerState(face, current), kr::kSuccess);
  EXPECT_TRUE(current);

  // By id: the same layer; a missing id is a failure, not a missing attribute.
  name = ZILKString();
  EXPECT_EQ(exporter_.GetLayerName(21, name), kr::kSuccess);
  EXPECT_EQ(AttrXText(name), "Holes");
  double byId[4] = {};
  EXPECT_EQ(exporter_.GetLayerColor(21, byId), kr::kSuccess);
  EXPECT_EQ(byId[2], static_cast<double>(colour[2]));
  current = false;
  EXPECT_EQ(exporter_.GetLayerState(21, current), kr::kSuccess);
  EXPECT_TRUE(current);
  EXPECT_EQ(exporter_.GetLayerName(99, name), kr::kFailure);
  EXPECT_EQ(exporter_.GetLayerColor(99, byId), kr::kFailure);
  EXPECT_EQ(exporter_.GetLayerState(99, current), kr::kFailure);

  // A layer whose colour is not set fails by its own rule and leaves the array alone; an unnamed
  // layer gives no name.
  double untouched[4] = {7.0, 7.0, 7.0, 7.0};
  // The exact failure code is left open here and for the unnamed layer below; what is fixed is
  // that neither call succeeds or writes its output.
  EXPECT_NE(exporter_.GetLayerColor(22, untouched), kr::kSuccess);
  for (double v : untouched) EXPECT_EQ(v, 7.0);
  ZILKString kept(L"kept");
  EXPECT_NE(exporter_.GetLayerName(22, kept), kr::kSuccess);
  EXPECT_EQ(AttrXText(kept), "kept");
}

// The pointer attribute holds a bare address: only a layer the store lists is read through it,
// any other address (a layer never registered, one whose store was emptied) counts as no layer
// object and the entity's own layer attributes answer.
TEST_F(AttributeExporter, LayerPointerOutsideTheStoreCountsAsNoLayerObject) {
  const float colour[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  // This is a complete layer with name, colour and state, but it is not passed to AddLayer. If it
  // were read through the pointer, the id would be 31.
  ZILKGenericLayer unlisted(31, "Unlisted", colour, true, 0, nullptr);
  // The address of a plain int is used as a layer pointer. The exporter must compare the address
  // with the store before reading through it, since there is no layer object behind it.
  int notALayer = 0;
  struct Case {
    const char* what;
    ZILKGenericLayer* pointer;
  };
  const Case cases[] = {
      {"a layer not in the store", &unlisted},
      {"an address that is no layer", reinterpret_cast<ZILKGenericLayer*>(&notALayer)},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int f = faces_[static_cast<size_t>(index++)];
    const ZILKIdentifier face = AttrXFace(f);
    ASSERT_TRUE(Ps_AttPointer::Instance().Set(f, c.pointer));
    // In the first half the face has no layer attributes of its own, so a rejected pointer ends as
    // a missing attribute and the id goes from 0 to -1.
    int id = 0;
    EXPECT_EQ(exporter_.GetLayer(face, id), kr::kNullArgument);
    EXPECT_EQ(id, -1);
    // A failing GetLayerColor leaves the caller's array alone, whereas a failing GetColor clears
    // it.
    double rgba[4] = {7.0, 7.0, 7.0, 7.0};
    EXPECT_EQ(exporter_.GetLayerColor(face, rgba), kr::kNullArgument);
    EXPECT_EQ(rgba[0], 7.0);
    bool current = true;
    EXPECT_EQ(exporter_.GetLayerState(face, current), kr::kNullArgument);
    EXPECT_FALSE(current);

    // The rejected pointer is still on the face. Adding the face's own number and name must now
    // turn the same questions into successes, so a bad pointer may not end the search early.
    ASSERT_TRUE(Ps_AttLayer::Instance().Set(f, 4));
    ASSERT_TRUE(Ps_AttribTransfer::SetAttLayerName(f, ZILKString(L"Own")));
    EXPECT_EQ(exporter_.GetLayer(face, id), kr::kSuccess);
    EXPECT_EQ(id, 4);
    ZILKString name;
    EXPECT_EQ(exporter_.GetLayerName(face, name), kr::kSuccess);
    EXPECT_EQ(AttrXText(name), "Own");
  }
}

// Identifiers of geometry objects carry a persistent id or an address as their entity value; a
// value whose low bits equal a live kernel tag must still find nothing.
TEST_F(AttributeExporter, GeometryIdentifiersFindNoAttributes) {
  // The face gets a name, a colour, a plane flag and a face id, so every question below would
  // succeed if the tag were looked up.
  const int f = faces_[0];
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(f, ZILKString(L"Named")));
  const double rgb[3] = {1.0, 0.0, 0.0};
  ASSERT_TRUE(Ps_AttColor::Instance().Set(f, rgb));
  ASSERT_TRUE(Ps_AttUnboundPlane::Instance().Set(f));
  ASSERT_TRUE(Ps_AttFaceID::Instance().Set(f, 5));
  ZILKString name;
  // This control shows that the name can be found under the face class name; the failures below
  // then come from the class name, not from a missing attribute.
  ASSERT_EQ(exporter_.GetName(AttrXFace(f), name), kr::kSuccess);

  for (const char* className : {"Gk_Surface3", "ZILKCurve3D", "ZILKCurve2D", "ZILKPoint3D"}) {
    SCOPED_TRACE(className);
    // The entity value is the same live tag as before and just the class name differs, so the
    // exporter has to judge the class before it treats the value as a tag.
    const ZILKIdentifier geometry = AttrXFace(f, className);
    EXPECT_EQ(exporter_.GetName(geometry, name), kr::kNullArgument);
    double rgba[4] = {};
    EXPECT_EQ(exporter_.GetColor(geometry, rgba), kr::kNullArgument);
    EXPECT_EQ(rgba[0], 0.0);
    bool unbounded = true;
    EXPECT_EQ(exporter_.GetPlaneUnboundedness(geometry, unbounded), kr::kFailure);
    int faceId = -1;
    EXPECT_EQ(exporter_.GetXGenericFaceId(geometry, faceId), kr::kNullArgument);
    EXPECT_EQ(faceId, -1);
  }

  // Identifiers of entities that are no kernel entity at all, and the null identifier.
  for (const ZILKIdentifier& none : {ZILKIdentifier(), AttrXFace(0x7ffffff0)}) {
    EXPECT_EQ(exporter_.GetName(none, name), kr::kNullArgument);
    bool unbounded = true;
    EXPECT_EQ(exporter_.GetPlaneUnboundedness(none, unbounded), kr::kFailure);
  }
}

// Separates a missing flag from a flag stored as 0. The body and a neighbouring face have no flag
// and give kFailure, even though faces_[0] carries one; a stored 0 is a success with the answer
// false.
TEST_F(AttributeExporter, PlaneUnboundednessReadsTheFlagOfOneFace) {
  ASSERT_TRUE(Ps_AttUnboundPlane::Instance().Set(faces_[0]));
  bool unbounded = true;
  EXPECT_EQ(exporter_.GetPlaneUnboundedness(AttrXFace(body_), unbounded), kr::kFailure);
  EXPECT_EQ(exporter_.GetPlaneUnboundedness(AttrXFace(faces_[1]), unbounded), kr::kFailure);
  // A flag that reads 0 answers false, not whatever the caller held.
  {
    // Set takes no value in its use above, so the 0 is written directly through the attribute's
    // definition. The block ends the writer's life before the exporter reads the flag.
    Ps_AttribWrite write(faces_[2], Ps_AttUnboundPlane::Instance().GetAttribDef());
    ASSERT_TRUE(write.Integer(0, 0));
  }
  // Set back to true so that the false below must have been written by the call.
  unbounded = true;
  EXPECT_EQ(exporter_.GetPlaneUnboundedness(AttrXFace(faces_[2]), unbounded), kr::kSuccess);
  EXPECT_FALSE(unbounded);
}

// Names, colours and layers put on the faces of a sample model before a native save arrive
// through the exporter after the file is loaded by a source document.
TEST_F(AttributeExporter, FaceAttributesSurviveNativeSaveAndLoad) {
  // The model belongs to the sample data of an Open CASCADE installation; without the file at this
  // path the test fails instead of being skipped.
  const int model = Import("/usr/share/opencascade/data/occ/Bottom.brep");
  ASSERT_NE(model, 0);
  const std::vector<int> modelFaces = ListOf(ZILKMILBodyGetFaces, model);
  // The table below uses face indices up to 9, so a smaller model would be indexed out of range.
  ASSERT_GT(modelFaces.size(), 10u);

  // Describes what one face is given and what is expected after the load. The same rows drive both
  // the writing loop and the checking loop, so the "none" markers decide which result code is
  // expected.
  struct Put {
    size_t face;
    const wchar_t* name;  // null: none
    double rgb[3];        // negative: none
    // The marker -1 is also the number GetLayer writes when it finds no layer, which lets the
    // check after the load compare against this field in both cases.
    int layer;            // -1: none
    const wchar_t* layerName;
    const char* answeredName;
  };
  // The rows cover a face with just a name, one with everything, and one with colour and layer but
  // no name. The first name is stored whole as "Body;Part1" and shortened when the exporter
  // answers.
  const Put puts[] = {
      {0, L"Body;Part1", {-1.0, 0.0, 0.0}, -1, nullptr, "Part1"},
      {3, L"Fillet", {0.0, 0.5, 1.0}, 7, L"Rounds", "Fillet"},
      {9, nullptr, {1.0, 1.0, 0.0}, 2, nullptr, nullptr},
  };
  for (const Put& p : puts) {
    const int f = modelFaces[p.face];
    if (p.name) {
      ASSERT_TRUE(Ps_AttribTransfer::SetAttName(f, ZILKString(p.name)));
    }
    if (p.rgb[0] >= 0.0) {
      ASSERT_TRUE(Ps_AttColor::Instance().Set(f, p.rgb));
    }
    if (p.layer >= 0) {
      ASSERT_TRUE(Ps_AttLayer::Instance().Set(f, p.layer));
    }
    if (p.layerName) {
      ASSERT_TRUE(Ps_AttribTransfer::SetAttLayerName(f, ZILKString(p.layerName)));
    }
  }

  zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("attributes.x_t");
  {
    // The saving document lives in its own block, so this handle is gone before the source
    // document opens the same path.
    ZILKDocumentHandle target(new Ps_DocumentTag(false, true));
    ASSERT_TRUE(target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                    .IsSuccess());
    ASSERT_TRUE(static_cast<Ps_DocumentTag*>(target.Get())->AddEntity(model));
    ASSERT_TRUE(target->DoSave().IsSuccess());
  }
  ZILKDocumentHandle source(new Ps_DocumentTag(true, false));
  ASSERT_TRUE(
      source->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
  // The header load is the one load call made here; the solid and its faces are expected to be
  // available after it.
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
  Ps_DocumentTag* document = static_cast<Ps_DocumentTag*>(source.Get());
  ASSERT_EQ(document->GetNumberOfSolids(), 1);
  const int loaded = Ps_TagValue(document->GetSolidAt(0));
  // The original model is still in the session with its attributes. A different tag proves that
  // the answers below come from the loaded body and not from the one that was saved.
  ASSERT_NE(loaded, model);
  const std::vector<int> loadedFaces = ListOf(ZILKMILBodyGetFaces, loaded);
  // Faces are matched by position in the two lists, so the checks rely on equal counts and on the
  // face order surviving the save and load.
  ASSERT_EQ(loadedFaces.size(), modelFaces.size());

  for (const Put& p : puts) {
    SCOPED_TRACE(p.face);
    const ZILKIdentifier face = AttrXFace(loadedFaces[p.face]);
    ZILKString name;
    EXPECT_EQ(exporter_.GetName(face, name), p.name ? kr::kSuccess : kr::kNullArgument);
    if (p.answeredName) {
      EXPECT_EQ(AttrXText(name), p.answeredName);
    }
    double rgba[4] = {};
    EXPECT_EQ(exporter_.GetColor(face, rgba), p.rgb[0] >= 0.0 ? kr::kSuccess : kr::kNullArgument);
    if (p.rgb[0] >= 0.0) {
      // The colours in the table use 0, 0.5 and 1, which are exact in binary, so they are compared
      // exactly even after passing through the file.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(rgba[i], p.rgb[i]) << i;
    }
    int layer = 0;
    EXPECT_EQ(exporter_.GetLayer(face, layer), p.layer >= 0 ? kr::kSuccess : kr::kNullArgument);
    EXPECT_EQ(layer, p.layer);
    ZILKString layerName;
    EXPECT_EQ(exporter_.GetLayerName(face, layerName),
              p.layerName ? kr::kSuccess : kr::kNullArgument);
    if (p.layerName) {
      EXPECT_EQ(AttrXText(layerName), AttrXText(ZILKString(p.layerName)));
    }
  }
  // A face that was given nothing answers nothing.
  ZILKString name;
  EXPECT_EQ(exporter_.GetName(AttrXFace(loadedFaces[1]), name), kr::kNullArgument);
}

}  // namespace
