// The transfer of a source exporter's attributes onto a body read from a sample and onto its
// faces: every combination of the three options and the layer argument, for an exporter of the
// base interface and one of the extended interface, and the cases at the edges.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_identifier.h"
#include "gk/gk_optiondoc.h"
#include "ps_attribtransfer_fixture.h"
#include "util/attributes/ps_attalias.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attid.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attmockupsolid.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attstoragepath.h"
#include "util/attributes/ps_attstring.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_attunboundplane.h"
#include "util/attributes/zilkgenericattlayername.h"
#include "util/attributes/zilkgenericattmaterial.h"
#include "util/attributes/zilkgenericattpartdefinition.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/xgeneric_entrypoints.h"

namespace {

// What the test exporter answers; an empty question is answered "not available".
struct XferAnswers {
  std::optional<int> layer;
  std::optional<ZILKString> layerName;
  std::optional<std::array<double, 4>> colour;
  std::optional<ZILKString> name, alias, productId, id;
  std::optional<bool> show, pick, mockup;
  std::optional<double> thickness;
  std::optional<int> lineFont, lineType;
  bool material = false;  // answers the material's colour and light values
  std::optional<ZILKString> materialName;
};

ZILPResult XferGive(bool given) {
  return given ? ZILPResult() : ZILPResult(zilk_result::kNullArgument);
}

// The base questions, on either interface.
template <class Base>
class XferExporter : public Base {
 public:
  explicit XferExporter(const XferAnswers& answers) : a_(answers) {}

  ZILPResult GetLayer(const ZILKIdentifier&, int& layer) override {
    if (a_.layer) layer = *a_.layer;
    return XferGive(a_.layer.has_value());
  }
  ZILPResult GetColor(const ZILKIdentifier&, double* rgba) override {
    if (a_.colour) {
      for (int i = 0; i < 4; ++i) rgba[i] = (*a_.colour)[i];
    }
    return XferGive(a_.colour.has_value());
  }
  ZILPResult GetMaterialProperties(const ZILKIdentifier&, double* properties) override {
    if (a_.material) {
      for (int i = 0; i < 17; ++i) properties[i] = 0.5;
    }
    return XferGive(a_.material);
  }
  ZILPResult GetMaterialProperties(const ZILKIdentifier&, ZILKString& material) override {
    if (a_.materialName) material = *a_.materialName;
    return XferGive(a_.materialName.has_value());
  }
  ZILPResult GetName(const ZILKIdentifier&, ZILKString& name) override {
    if (a_.name) name = *a_.name;
    return XferGive(a_.name.has_value());
  }
  ZILPResult GetShow(const ZILKIdentifier&, bool& show) override {
    if (a_.show) show = *a_.show;
    return XferGive(a_.show.has_value());
  }
  using Base::GetId;
  ZILPResult GetId(const ZILKIdentifier&, ZILKString& id) override {
    if (a_.id) id = *a_.id;
    return XferGive(a_.id.has_value());
  }
  ZILPResult GetThickness(const ZILKIdentifier&, double& thickness) override {
    if (a_.thickness) thickness = *a_.thickness;
    return XferGive(a_.thickness.has_value());
  }
  ZILPResult GetLineStyle(const ZILKIdentifier&, ZILK_Attribute_Line_Font& font,
                          ZILK_Attribute_Line_Cap&, ZILK_Attribute_Line_Cap&,
                          ZILK_Attribute_Line_Join&, ZILK_Attribute_Line_Cap&,
                          ZILK_Attribute_Line_Cap&) override {
    if (a_.lineFont) font = static_cast<ZILK_Attribute_Line_Font>(*a_.lineFont);
    return XferGive(a_.lineFont.has_value());
  }
  ZILPResult GetPick(const ZILKIdentifier&, bool& pick) override {
    if (a_.pick) pick = *a_.pick;
    return XferGive(a_.pick.has_value());
  }

 protected:
  XferAnswers a_;
};

using XferPlainExporter = XferExporter<ZILKAttributeExporter>;

// The extended questions; `vantor` is what the exporter says of itself.
class XferExtendedExporter : public XferExporter<ZILKKTRAttributeExporter> {
 public:
  XferExtendedExporter(const XferAnswers& answers, bool vantor)
      : XferExporter(answers), vantor_(vantor) {}

  bool IsVantorExporter() const override { return vantor_; }
  using ZILKKTRAttributeExporter::GetLayerName;
  ZILPResult GetLayerName(const ZILKIdentifier&, ZILKString& name) const override {
    if (a_.layerName) name = *a_.layerName;
    return XferGive(a_.layerName.has_value());
  }
  ZILPResult GetAlias2(const ZILKIdentifier&, ZILKString& alias) override {
    if (a_.alias) alias = *a_.alias;
    return XferGive(a_.alias.has_value());
  }
  ZILPResult GetStepProductId(const ZILKIdentifier&, ZILKString& id) override {
    if (a_.productId) id = *a_.productId;
    return XferGive(a_.productId.has_value());
  }
  ZILPResult GetLineType(const ZILKIdentifier&, int& lineType) override {
    if (a_.lineType) lineType = *a_.lineType;
    return XferGive(a_.lineType.has_value());
  }
  ZILPResult GetCatiaV4MockupSolid(const ZILKIdentifier&, bool& mockup) override {
    if (a_.mockup) mockup = *a_.mockup;
    return XferGive(a_.mockup.has_value());
  }

 private:
  bool vantor_;
};

// Every question answered: a hidden, unpickable source with a solid line and a line type.
XferAnswers XferEverything(const std::array<double, 4>& colour) {
  XferAnswers a;
  a.layer = 5;
  a.layerName = ZILKString(L"Ebene \u00c4");
  a.colour = colour;
  a.name = ZILKString(L"Tr\u00e4ger 7");
  a.alias = ZILKString("Alias-1");
  a.productId = ZILKString("PID-7");
  a.id = ZILKString("ID-42");
  a.show = false;
  a.pick = false;
  a.mockup = true;
  a.thickness = 2.7;
  a.lineFont = 0;
  a.lineType = 9;
  a.material = true;
  a.materialName = ZILKString(L"Stahl S235 \u00d8");
  return a;
}

constexpr std::array<double, 4> kXferBodyColour = {0.2, 0.4, 0.6, 0.5};
constexpr std::array<double, 4> kXferFaceColour = {0.9, 0.8, 0.7, 1.0};
constexpr double kXferGreen[3] = {0.0, 1.0, 0.0};
constexpr char kXferProductIdDefinition[] = "ATTRIB_GENERIC_NAME";

ZILKIdentifier XferSource(uintptr_t entity, const char* type) {
  return ZILKIdentifier(reinterpret_cast<void*>(entity), type, nullptr, "XferSource");
}

struct XferRow {
  bool wide, override, older, transferLayer, extended;
};

std::string XferRowName(const XferRow& r) {
  return std::string("wide ") + (r.wide ? "on" : "off") + ", override " +
         (r.override ? "on" : "off") + ", older " + (r.older ? "on" : "off") + ", layer " +
         (r.transferLayer ? "on" : "off") + (r.extended ? ", extended" : ", plain");
}

class AttribTransferFromExporter : public AttribTransferSession {
 protected:
  // A fresh connector session, so that every text singleton binds its definition again.
  void Restart() {
    while (Ps_System::Instance.GetStartCount() > 0) static_cast<void>(ConnectorShutdown());
    ASSERT_EQ(ConnectorStartup(), 0);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    bottom_ = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
    ASSERT_NE(bottom_, 0);
    faces_ = List(ZILKMILBodyGetFaces, bottom_);
  }

  static void SetOption(Gk_Option* option, bool value) {
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->SetValue(value).IsSuccess());
  }

  static bool Has(int entity, int def) { return !XferAttribs(entity, def).empty(); }

  static int ProductIdDefinition() {
    int def = 0;
    EXPECT_EQ(ZILKMILGetAttribDefByName(kXferProductIdDefinition, &def), zilkmil::kResultOk);
    return def;
  }

  static void ExpectColour(int entity, const double* expected, const std::string& what) {
    double rgb[3] = {-1.0, -1.0, -1.0};
    ASSERT_TRUE(Ps_AttColor::Instance().Get(entity, rgb)) << what;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb[i], expected[i]) << what << " component " << i;
  }

  // Text written to the chosen attribute of the pair, none to the other.
  template <class Narrow, class Wide>
  static void ExpectText(int entity, bool written, bool wide, const ZILKString& expected,
                         const std::string& what) {
    const int narrowDef = Narrow::Instance().GetAttribDef();
    const int wideDef = Wide::Instance().GetAttribDef();
    EXPECT_EQ(Has(entity, narrowDef), written && !wide) << what << " (narrow)";
    EXPECT_EQ(Has(entity, wideDef), written && wide) << what << " (Unicode)";
    if (!written) return;
    ZILKString read;
    EXPECT_TRUE(wide ? Wide::Instance().Get(entity, read) : Narrow::Instance().Get(entity, read))
        << what;
    EXPECT_EQ(read, expected) << what;
  }

  template <class Single>
  static void ExpectInteger(int entity, std::optional<int> expected, const std::string& what) {
    int value = -12345;
    EXPECT_EQ(Single::Instance().Get(entity, value), expected.has_value()) << what;
    if (expected) {
      EXPECT_EQ(value, *expected) << what;
    }
  }

  // Everything the steps say for one target after a transfer of XferEverything.
  void ExpectTransferred(int target, const XferRow& r, bool body) {
    const std::string row = XferRowName(r) + (body ? " on the body" : " on a face");
    const bool layer = r.transferLayer;
    ExpectInteger<Ps_AttLayer>(target, layer ? std::optional<int>(5) : std::nullopt,
                               row + " layer");
    ExpectInteger<Ps_AttGSLayer>(target, layer && r.older ? std::optional<int>(5) : std::nullopt,
                                 row + " older layer");
    // Layer names are asked only of an extended exporter.
    const bool layerName = layer && r.extended;
    EXPECT_EQ(Has(target, ZILKGenericAttLayerName::Instance().GetAttribDef()), layerName && !r.wide)
        << row << " narrow layer name";
    EXPECT_EQ(Has(target, ZILKGenericAttLayerUnicodeName::Instance().GetAttribDef()),
              layerName && r.wide)
        << row << " Unicode layer name";
    if (layerName) {
      ZILKString name;
      EXPECT_TRUE(Ps_AttribTransfer::GetAttLayerName(target, name));
      EXPECT_EQ(name, ZILKString(L"Ebene \u00c4")) << row;
    }
    // The narrow name keeps its non-ASCII characters (as UTF-8).
    EXPECT_EQ(Has(target, Ps_AttName::Instance().GetAttribDef()), !r.wide) << row << " name";
    EXPECT_EQ(Has(target, ZILKGenericAttUnicodeName::Instance().GetAttribDef()), r.wide)
        << row << " Unicode name";
    ZILKString name;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttName(target, name));
    EXPECT_EQ(name, ZILKString(L"Tr\u00e4ger 7")) << row;
    ExpectText<Ps_AttAlias, Ps_AttUnicodeAlias>(target, r.extended, r.wide, ZILKString("Alias-1"),
                                                row + " alias");
    ExpectText<Ps_AttId, Ps_AttUniCodeId>(target, true, r.wide, ZILKString("ID-42"), row + " id");
    // The product identifier: only on bodies, assemblies and instances, and only when asked of
    // an extended exporter.
    const bool product = r.extended && body;
    const int productDef = ProductIdDefinition();
    EXPECT_EQ(productDef != 0 && Has(target, productDef), product) << row << " product id";
    if (product) {
      ZILKString id;
      const bool read =
          r.wide ? Ps_AttUnicodeString::Instance(kXferProductIdDefinition).Get(target, &id)
                 : Ps_AttString::Instance(kXferProductIdDefinition).Get(target, id);
      EXPECT_TRUE(read) << row;
      EXPECT_EQ(id, ZILKString("PID-7")) << row;
    }
    // Hidden and not pickable: both flags 0; the older ones beside them on request.
    const std::optional<int> older0 = r.older ? std::optional<int>(0) : std::nullopt;
    ExpectInteger<Ps_AttShow>(target, 0, row + " show");
    ExpectInteger<Ps_AttGSShow>(target, older0, row + " older show");
    ExpectInteger<Ps_AttPick>(target, 0, row + " pick");
    ExpectInteger<Ps_AttGSPick>(target, older0, row + " older pick");
    // Thickness: the double in field 1, the whole number only in the older attribute.
    double thickness = 0.0;
    int whole = -1;
    EXPECT_TRUE(Ps_AttThickness::Instance().Get(target, thickness)) << row;
    EXPECT_EQ(thickness, 2.7) << row;
    EXPECT_FALSE(Ps_AttThickness::Instance().Get(target, whole)) << row << " integer field";
    ExpectInteger<Ps_AttGSThickness>(target, r.older ? std::optional<int>(2) : std::nullopt,
                                     row + " older thickness");
    // A solid line font writes nothing; the extended line type does.
    const std::optional<int> lineType = r.extended ? std::optional<int>(9) : std::nullopt;
    ExpectInteger<Ps_AttLineType>(target, lineType, row + " line type");
    ExpectInteger<Ps_AttGSLineType>(target, r.older ? lineType : std::nullopt,
                                    row + " older line type");
    // The mock-up flag is a body's.
    ExpectInteger<Ps_AttMockupSolid>(
        target, r.extended && body ? std::optional<int>(1) : std::nullopt, row + " mock-up");
    // Never written by the transfer.
    ZILKString material;
    EXPECT_TRUE(ZILKGenericAttMaterial::Instance().Get(target, material)) << row << " material";
    EXPECT_EQ(material, ZILKString(L"Stahl S235 \u00d8")) << row << " material";
    for (int def :
         {Ps_AttStoragePath::Instance().GetAttribDef(), Ps_AttSuppressed::Instance().GetAttribDef(),
          Ps_AttFaceID::Instance().GetAttribDef(), Ps_AttUnboundPlane::Instance().GetAttribDef(),
          ZILKGenericAttPartDefinition::Instance().GetAttribDef()}) {
      EXPECT_FALSE(Has(target, def)) << row << " definition " << def;
    }
  }
};

// One row per combination of the options and the layer argument, for both exporter kinds: a face
// gets its attributes first (a colour of its own), then the body; a second face was coloured
// before. The body's colour covers the faces without a colour, and every face with the override.
TEST_F(AttribTransferFromExporter, EveryOptionCombinationWritesWhatTheStepsSay) {
  for (int bits = 0; bits < 32; ++bits) {
    const XferRow r{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                    (bits & 16) != 0};
    Restart();
    if (HasFatalFailure()) return;
    SetOption(Ps_OptionDoc::EnableWideCharacter, r.wide);
    SetOption(Ps_OptionDoc::OverrideFaceColorWithBodyColor, r.override);
    SetOption(Ps_OptionDoc::TranslateOldOrvoGenericAttributes, r.older);
    const int coloured = faces_[0];
    const int face = faces_[7];
    ASSERT_TRUE(Ps_AttColor::Instance().Set(coloured, kXferGreen));

    const XferAnswers forFace = XferEverything(kXferFaceColour);
    const XferAnswers forBody = XferEverything(kXferBodyColour);
    XferPlainExporter plainFace(forFace), plainBody(forBody);
    XferExtendedExporter extendedFace(forFace, true), extendedBody(forBody, true);
    ZILKAttributeExporter* faceExporter =
        r.extended ? static_cast<ZILKAttributeExporter*>(&extendedFace) : &plainFace;
    ZILKAttributeExporter* bodyExporter =
        r.extended ? static_cast<ZILKAttributeExporter*>(&extendedBody) : &plainBody;
    EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(107, "ZILKBRepTypeFace"), face,
                                                      faceExporter, r.transferLayer));
    EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(1, "ZILKBRepTypeBody"), bottom_,
                                                      bodyExporter, r.transferLayer));

    ExpectTransferred(bottom_, r, true);
    ExpectTransferred(face, r, false);
    const std::string row = XferRowName(r);
    ExpectColour(bottom_, kXferBodyColour.data(), row + " body");
    ExpectColour(coloured, r.override ? kXferBodyColour.data() : kXferGreen, row + " green face");
    ExpectColour(face, r.override ? kXferBodyColour.data() : kXferFaceColour.data(),
                 row + " face of its own");
    for (int other : faces_) {
      if (other == coloured || other == face) continue;
      ExpectColour(other, kXferBodyColour.data(), row + " face " + std::to_string(other));
      if (HasFailure()) break;
    }
    if (HasFailure()) break;
  }
}

TEST_F(AttribTransferFromExporter, MissingTargetIdentifierOrExporterIsRefused) {
  XferPlainExporter exporter(XferEverything(kXferBodyColour));
  const std::map<int, XferAttribDump> before = XferDumpAll(bottom_);
  const ZILKIdentifier body = XferSource(1, "ZILKBRepTypeBody");
  EXPECT_FALSE(Ps_AttribTransfer::TransferAttributes(body, 0, &exporter, true));
  EXPECT_FALSE(Ps_AttribTransfer::TransferAttributes(ZILKIdentifier(), bottom_, &exporter, true));
  EXPECT_FALSE(Ps_AttribTransfer::TransferAttributes(body, bottom_, nullptr, true));
  EXPECT_EQ(XferDumpAll(bottom_), before);
}

// An exporter that answers nothing leaves the target as it was, and the transfer still succeeds.
TEST_F(AttribTransferFromExporter, UnansweredQuestionsWriteNothing) {
  XferExtendedExporter exporter(XferAnswers{}, true);
  const std::map<int, XferAttribDump> before = XferDumpAll(bottom_);
  EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(1, "ZILKBRepTypeBody"), bottom_,
                                                    &exporter, true));
  EXPECT_EQ(XferDumpAll(bottom_), before);
}

// An exporter of the extended interface that does not call itself one of the framework's own is
// asked only the base questions, even with the layer that it answered.
TEST_F(AttribTransferFromExporter, ExtendedQuestionsGoOnlyToAnExporterThatAnswersThem) {
  XferExtendedExporter exporter(XferEverything(kXferBodyColour), false);
  EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(1, "ZILKBRepTypeBody"), bottom_,
                                                    &exporter, true));
  int layer = 0;
  EXPECT_TRUE(Ps_AttLayer::Instance().Get(bottom_, layer));
  EXPECT_EQ(layer, 5);
  for (int def :
       {ZILKGenericAttLayerName::Instance().GetAttribDef(),
        ZILKGenericAttLayerUnicodeName::Instance().GetAttribDef(),
        Ps_AttAlias::Instance().GetAttribDef(), Ps_AttUnicodeAlias::Instance().GetAttribDef(),
        Ps_AttLineType::Instance().GetAttribDef(), Ps_AttMockupSolid::Instance().GetAttribDef()}) {
    EXPECT_FALSE(Has(bottom_, def)) << "definition " << def;
  }
  const int productDef = ProductIdDefinition();
  EXPECT_TRUE(productDef == 0 || !Has(bottom_, productDef));
}

// A shown, pickable source gives no show or pick attribute; a line font is written as the line
// type, and an extended line type after it cannot take its place (one line type per entity),
// while the older attribute takes the extended one.
TEST_F(AttribTransferFromExporter, ShownPickableSourcesAndLineFonts) {
  SetOption(Ps_OptionDoc::TranslateOldOrvoGenericAttributes, true);
  XferAnswers answers;
  answers.show = true;
  answers.pick = true;
  answers.lineFont = 3;
  answers.lineType = 9;
  XferPlainExporter plain(answers);
  XferExtendedExporter extended(answers, true);
  const int plainFace = faces_[2];
  const int extendedFace = faces_[3];
  EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(102, "ZILKBRepTypeFace"), plainFace,
                                                    &plain, false));
  EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(103, "ZILKBRepTypeFace"),
                                                    extendedFace, &extended, false));
  for (int face : {plainFace, extendedFace}) {
    for (int def :
         {Ps_AttShow::Instance().GetAttribDef(), Ps_AttGSShow::Instance().GetAttribDef(),
          Ps_AttPick::Instance().GetAttribDef(), Ps_AttGSPick::Instance().GetAttribDef()}) {
      EXPECT_FALSE(Has(face, def)) << "face " << face << " definition " << def;
    }
    ExpectInteger<Ps_AttLineType>(face, 3, "line font");
  }
  ExpectInteger<Ps_AttGSLineType>(plainFace, std::nullopt, "plain: no older line type");
  ExpectInteger<Ps_AttGSLineType>(extendedFace, 9, "extended: older line type");
}

// The older thickness is the thickness cut toward zero; one that no integer holds is left out
// there, the double is kept.
TEST_F(AttribTransferFromExporter, OlderThicknessIsCutTowardZero) {
  SetOption(Ps_OptionDoc::TranslateOldOrvoGenericAttributes, true);
  struct Row {
    double thickness;
    std::optional<int> older;
  };
  const Row rows[] = {{2.7, 2},
                      {-2.7, -2},
                      {0.4, 0},
                      {1e300, std::nullopt},
                      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                      {-std::numeric_limits<double>::infinity(), std::nullopt}};
  int i = 0;
  for (const Row& row : rows) {
    const int face = faces_[10 + i++];
    XferAnswers answers;
    answers.thickness = row.thickness;
    XferPlainExporter exporter(answers);
    EXPECT_TRUE(Ps_AttribTransfer::TransferAttributes(XferSource(110, "ZILKBRepTypeFace"), face,
                                                      &exporter, false));
    double kept = 0.0;
    EXPECT_TRUE(Ps_AttThickness::Instance().Get(face, kept));
    if (std::isnan(row.thickness)) {
      EXPECT_TRUE(std::isnan(kept));
    } else {
      EXPECT_EQ(kept, row.thickness);
    }
    ExpectInteger<Ps_AttGSThickness>(face, row.older, "thickness " + std::to_string(row.thickness));
  }
}

}  // namespace
