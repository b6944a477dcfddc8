// The copy of every attribute between entities: every field type the kernel holds, the target's
// own attributes of the copied definitions replaced, markers and pointers kept apart.
#include <iterator>
#include <string>

#include "ps_attribtransfer_fixture.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attmark.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/zilkgenericattlayername.h"

namespace {

// A definition of every field type, several attributes per face.
constexpr ZILKMILAttbFieldTypeEnm kXferCopyFields[] = {
    zilkmil::kFieldIntegers, zilkmil::kFieldDoubles,   zilkmil::kFieldString,
    zilkmil::kFieldVectors,  zilkmil::kFieldPositions, zilkmil::kFieldDirections,
    zilkmil::kFieldAxes,     zilkmil::kFieldPointers,  zilkmil::kFieldUnicodeString};
constexpr int kXferCopyPointerField = 7;
// Faces are the sole owners on purpose: DefinitionsTheTargetCannotOwnAreSkipped copies onto an
// edge and needs a definition that an edge cannot carry.
constexpr int kXferCopyFaceOwner[] = {zilkmil::kClassFace};

// Source and target are two faces of the same imported body. They start without test attributes,
// and each test picks what they carry through DecorateSource, DecorateTarget or single setters.
class AttribCopy : public AttribTransferSession {
 protected:
  void SetUp() override {
    AttribTransferSession::SetUp();
    ZILKMILAttribDefnDef record;
    record.name = "XFER_TEST_EVERY_FIELD";
    // This class lets one face carry several attributes of the definition. DecorateSource puts two
    // on its face and DecorateTarget three.
    record.def_class = zilkmil::kAttribDefClassMultiple;
    record.n_owner_types = 1;
    record.owner_types = kXferCopyFaceOwner;
    // The count follows the array, but AddEveryField addresses the fields by fixed numbers 0 to 8.
    // Reordering kXferCopyFields means renumbering the calls there.
    record.n_fields = static_cast<int>(std::size(kXferCopyFields));
    record.field_types = kXferCopyFields;
    ASSERT_EQ(ZILKMILCreateAttribDef(&record, &everyField_), zilkmil::kResultOk);
    source_ = faces_[0];
    target_ = faces_[1];
  }

  // An attribute of the test definition with values drawn from `seed`; `full` writes every field,
  // else the doubles and the axes stay unwritten.
  int AddEveryField(int face, int seed, bool full) {
    int a = 0;
    // The checks here are EXPECT, because a gtest ASSERT returns without a value and cannot stand
    // in a function that returns int.
    EXPECT_EQ(ZILKMILCreateEmptyAttrib(face, everyField_, &a), zilkmil::kResultOk);
    const int ints[] = {seed, -seed, 7};
    const double doubles[] = {seed + 0.25, -1e-9};
    // The seed goes into the values so that attributes of one definition can be told apart: seed 1
    // starts the vectors with (1,2,3), seed 2 with (2,2,3). A copy that swapped or mixed two
    // attributes would fail the comparison.
    const ZILKMILVector vectors[] = {{1.0 * seed, 2, 3}, {4, 5, 6}};
    const ZILKMILVector position[] = {{0.5, -0.5, 1.0 * seed}};
    const ZILKMILVector direction[] = {{0, 0, 1}, {0, 1, 0}};
    ZILKMILSingleAxisDef axes[1];
    axes[0].location = {1.0 * seed, 0, 0};
    axes[0].axis = {0, 1, 0};
    void* pointers[] = {this};
    // The text mixes characters outside ASCII with one outside the 16-bit range, which takes two
    // UTF-16 units. Seed 1 gives six units: one, one, two, the dash and the digit 1. The last unit
    // is a digit only for seeds 0 to 9.
    const std::u16string wide = u"\u00c4\u20ac\U0001F600-" + std::u16string(1, u'0' + seed);
    EXPECT_EQ(ZILKMILAttribSetIntegers(a, 0, 3, ints), zilkmil::kResultOk);
    // Fields left out here must also be unwritten on the copy, where XferField has to give nullopt
    // for them just as it does on the source.
    if (full) {
      EXPECT_EQ(ZILKMILAttribSetDoubles(a, 1, 2, doubles), zilkmil::kResultOk);
    }
    EXPECT_EQ(ZILKMILAttribSetString(a, 2, seed % 2 ? "odd" : ""), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILAttribSetVector(a, 3, 2, vectors), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILAttribSetVector(a, 4, 1, position), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILAttribSetVector(a, 5, 2, direction), zilkmil::kResultOk);
    if (full) {
      EXPECT_EQ(ZILKMILAttribSetAxes(a, 6, 1, axes), zilkmil::kResultOk);
    }
    // The pointer is written so that its absence on the copy shows it was dropped, not that there
    // was nothing to copy.
    EXPECT_EQ(ZILKMILAttribSetPointers(a, 7, 1, pointers), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILAttribSetUniCodeString(a, 8, wide.c_str()), zilkmil::kResultOk);
    return a;
  }

  // The source face: narrow and Unicode names, colour, layer, layer name, thickness of both
  // fields, a marker and two attributes of the test definition.
  void DecorateSource() {
    const double blue[3] = {0.0, 0.25, 1.0};
    // Both names are set with different texts, so that reading the name after a copy shows which
    // one GetAttName prefers: the Unicode one.
    ASSERT_TRUE(Ps_AttName::Instance().Set(source_, ZILKString("bracket;2")));
    ASSERT_TRUE(
        ZILKGenericAttUnicodeName::Instance().Set(source_, ZILKString(L"Tr\u00e4ger \u20ac")));
    ASSERT_TRUE(Ps_AttColor::Instance().Set(source_, blue));
    ASSERT_TRUE(Ps_AttLayer::Instance().Set(source_, 12));
    ASSERT_TRUE(ZILKGenericAttLayerName::Instance().Set(source_, ZILKString("walls")));
    // The argument's type picks the field: the int 3 and the double 2.5 end up side by side in one
    // thickness attribute, which the first test counts.
    ASSERT_TRUE(Ps_AttThickness::Instance().Set(source_, 3));
    ASSERT_TRUE(Ps_AttThickness::Instance().Set(source_, 2.5));
    ASSERT_NE(Ps_Attmark::AttachObject(source_, "source key", this), 0);
    // One complete and one partial attribute, in this order; the first test compares them by
    // position.
    AddEveryField(source_, 1, true);
    AddEveryField(source_, 2, false);
  }

  // The target's own attributes of the same definitions, and a marker of its own.
  void DecorateTarget() {
    // Red differs from the source's blue in each component, so a colour left over on the target
    // cannot pass for a copied one.
    const double red[3] = {1.0, 0.0, 0.0};
    ASSERT_TRUE(Ps_AttName::Instance().Set(target_, ZILKString("old")));
    ASSERT_TRUE(Ps_AttColor::Instance().Set(target_, red));
    ASSERT_TRUE(Ps_AttLayer::Instance().Set(target_, 99));
    // Only the integer thickness is set here. After the copy it must read 3 instead of 8, and the
    // double, unset before, must read 2.5.
    ASSERT_TRUE(Ps_AttThickness::Instance().Set(target_, 8));
    // Key and object both differ from those of the source's marker, so the test can tell whose
    // marker it finds.
    ASSERT_NE(Ps_Attmark::AttachObject(target_, "target key", &target_), 0);
    // Three attributes against the source's two: a copy that only overwrote existing ones would
    // leave a third behind, and one that only added would leave five.
    for (int seed = 5; seed < 8; ++seed) AddEveryField(target_, seed, true);
  }

  int everyField_ = 0;
  int source_ = 0;
  int target_ = 0;
};

TEST_F(AttribCopy, TheTargetGetsEveryFieldOfEveryDefinitionAndKeepsItsMarkers) {
  DecorateSource();
  DecorateTarget();
  const std::map<int, XferAttribDump> before = XferDumpAll(source_);
  // The map has one entry per definition, so the two attributes of the test definition count once:
  // two names, colour, layer, layer name, thickness and the test definition make seven, the marker
  // eight.
  ASSERT_EQ(before.size(), 8u) << "seven definitions of the source and its marker";

  ASSERT_TRUE(Ps_AttribTransfer::CopyAttributes(source_, target_));

  EXPECT_EQ(XferDumpAll(source_), before) << "the source is not changed";
  const int marker = Ps_Attmark::GetAttribDef();
  for (const auto& [def, source] : before) {
    // Markers are not copied, so comparing them would fail; they are checked separately at the
    // end.
    if (def == marker) continue;
    const XferAttribDump copied = XferDump(target_, def);
    // This has to be an ASSERT, since the loop below indexes the copy by the source's positions.
    ASSERT_EQ(copied.size(), source.size()) << "definition " << def << ": replaced, not added to";
    for (size_t a = 0; a < source.size(); ++a) {
      const std::vector<int> types = XferFieldTypes(def);
      for (size_t f = 0; f < types.size(); ++f) {
        if (types[f] == zilkmil::kFieldPointers) {
          EXPECT_FALSE(copied[a][f].has_value()) << "a pointer field comes back empty";
          continue;
        }
        // Comparing optionals also covers unwritten fields: nullopt equals only nullopt, so a
        // field the source never had must not appear on the copy.
        EXPECT_EQ(copied[a][f], source[a][f])
            << "definition " << def << " attribute " << a << " field " << f << " type " << types[f];
      }
    }
  }
  // What the readers of the connector see.
  ZILKString name;
  ASSERT_TRUE(Ps_AttribTransfer::GetAttName(target_, name));
  EXPECT_EQ(name, ZILKString(L"Tr\u00e4ger \u20ac"));
  int thickness = 0;
  double thick = 0.0;
  EXPECT_TRUE(Ps_AttThickness::Instance().Get(target_, thickness));
  EXPECT_TRUE(Ps_AttThickness::Instance().Get(target_, thick));
  EXPECT_EQ(thickness, 3);
  EXPECT_EQ(thick, 2.5);
  EXPECT_EQ(XferAttribs(target_, Ps_AttThickness::Instance().GetAttribDef()).size(), 1u);
  // Markers stay with their entities.
  EXPECT_EQ(XferAttribs(target_, marker).size(), 1u);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(target_, "target key"), &target_);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(target_, "source key"), nullptr);
  EXPECT_EQ(Ps_Attmark::GetMarkedObject(source_, "source key"), this);
}

// Replacement goes definition by definition: the target's colour has no counterpart on the source
// and survives, while the name arrives next to it.
TEST_F(AttribCopy, DefinitionsTheSourceDoesNotCarryStayOnTheTarget) {
  const double red[3] = {1.0, 0.0, 0.0};
  ASSERT_TRUE(Ps_AttColor::Instance().Set(target_, red));
  ASSERT_TRUE(Ps_AttName::Instance().Set(source_, ZILKString("only a name")));
  ASSERT_TRUE(Ps_AttribTransfer::CopyAttributes(source_, target_));
  double colour[3] = {};
  EXPECT_TRUE(Ps_AttColor::Instance().Get(target_, colour));
  EXPECT_EQ(colour[0], 1.0);
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(target_, name));
  EXPECT_EQ(name, ZILKString("only a name"));
}

// A definition that does not fit the target's class is no failure: the copy still answers true and
// goes on with the others, as the name on the edge shows. A write the kernel refuses, by contrast,
// makes it answer false.
TEST_F(AttribCopy, DefinitionsTheTargetCannotOwnAreSkipped) {
  DecorateSource();
  const int edge = List(ZILKMILBodyGetEdges, bottom_).front();
  ASSERT_TRUE(Ps_AttribTransfer::CopyAttributes(source_, edge));
  EXPECT_TRUE(XferAttribs(edge, everyField_).empty()) << "the test definition is for faces only";
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(edge, name));
  EXPECT_EQ(name, ZILKString(L"Tr\u00e4ger \u20ac"));
}

// Clearing the target's attributes before writing would here destroy the very ones to be read. The
// dump also holds the marker and the pointer fields, which an ordinary copy would not bring back.
TEST_F(AttribCopy, ASourceEqualToTheTargetChangesNothing) {
  DecorateSource();
  const std::map<int, XferAttribDump> before = XferDumpAll(source_);
  EXPECT_TRUE(Ps_AttribTransfer::CopyAttributes(source_, source_));
  EXPECT_EQ(XferDumpAll(source_), before);
}

TEST_F(AttribCopy, NoEntityOnEitherSideIsRefused) {
  DecorateSource();
  int deadBody = MakeBox();
  // Deleting the box leaves a tag that is not 0 but names no entity, so the rows cover both kinds
  // of missing entity on either side.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &deadBody), zilkmil::kResultOk);
  struct Row {
    int source, target;
  };
  for (const Row& row : {Row{source_, 0}, Row{0, target_}, Row{source_, deadBody},
                         Row{deadBody, target_}, Row{0, 0}}) {
    EXPECT_FALSE(Ps_AttribTransfer::CopyAttributes(row.source, row.target))
        << row.source << " -> " << row.target;
  }
  // The target is undecorated in this test, so anything found on it would come from one of the
  // refused copies.
  EXPECT_TRUE(XferDumpAll(target_).empty());
}

// A write the target refuses is no silent loss: the copy answers false; nothing is left half
// done that a second copy would not put right.
TEST_F(AttribCopy, ARefusedWriteAnswersFalseAndTheRestIsCopied) {
  // The pointer writer is not in the list because pointer fields are not copied. Each function
  // listed must be one the copy really calls, otherwise the injected failure would go unnoticed
  // and the copy would answer true.
  const char* refused[] = {"ZILKMILAttribSetIntegers", "ZILKMILAttribSetDoubles",
                           "ZILKMILAttribSetString",   "ZILKMILAttribSetUniCodeString",
                           "ZILKMILAttribSetVector",   "ZILKMILAttribSetAxes",
                           "ZILKMILCreateEmptyAttrib", "ZILKMILEntityDeleteAttribs"};
  // The source carries each field type the listed writers serve, and the target has attributes to
  // delete, so that each failure has a call to hit. Later rounds find the previous round's copies
  // on the target.
  DecorateSource();
  DecorateTarget();
  for (const char* function : refused) {
    SCOPED_TRACE(function);
    zilkmil::test::InjectResult(function, zilkmil::kResultInternalError, 1);
    EXPECT_FALSE(Ps_AttribTransfer::CopyAttributes(source_, target_));
    // The injection goes before the second try, which has to cope with whatever the failed copy
    // left on the target.
    zilkmil::test::ClearInjections();
    ASSERT_TRUE(Ps_AttribTransfer::CopyAttributes(source_, target_)) << "a second try succeeds";
  }
}

// Bodies copy too: a body's own attributes go to the other body, not those of its faces.
TEST_F(AttribCopy, BodyToBodyCopiesTheBodysOwnAttributes) {
  ASSERT_TRUE(Ps_AttName::Instance().Set(bottom_, ZILKString("Bottom")));
  ASSERT_TRUE(Ps_AttLayer::Instance().Set(bottom_, 4));
  DecorateSource();  // attributes on a face of the body
  // A new box has faces without attributes, so anything found on them below would have come from
  // the decorated face of the source body.
  const int other = MakeBox();
  ASSERT_TRUE(Ps_AttribTransfer::CopyAttributes(bottom_, other));
  ZILKString name;
  int layer = 0;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(other, name));
  EXPECT_EQ(name, ZILKString("Bottom"));
  EXPECT_TRUE(Ps_AttribTransfer::GetAttLayer(other, layer));
  EXPECT_EQ(layer, 4);
  for (int face : List(ZILKMILBodyGetFaces, other)) {
    EXPECT_TRUE(XferDumpAll(face).empty()) << "faces of the target are not touched";
  }
}

}  // namespace
