// The B-rep importer's options: every user option of a translation reaches the registered option
// it is meant for (read back through the option registry, nothing else changed), the rows that
// depend on one another, the scale factors with the document's unit, and the required and
// exporter options.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document.h"
#include "dravo/zilk_rep_type.h"
#include "dravo/zilk_translation.h"
#include "gk/gk_optiondoc.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkbase/zilk_unit.h"
#include "zilktest/heal_recorders.h"

namespace {

const char kUoSheetsAndWires[] =
    "TranslateSolidAsSheets and TranslateSolidAsWires are mutually exclusive! "
    "TranslateSolidAsSheets will be used.";
const char kUoFixFaFaDeprecated[] =
    "\n FixFaFaInconsistency is deprecated option. Kindly use the option DeepHealing.\nSetting "
    "DeepHealing to true";
const char kUoBadScaleFactor[] =
    "\nWrong value set as Scaling Factor!\nPlease refer to the Documentation for valid values of "
    "scale factor\nIgnoring the invalid value for scale factor and default scaling will be "
    "done\n";

const wchar_t kUoTplgy[] = L"/XGeneric/Import/Mode/Solid/Tplgy";
const wchar_t kUoTplgyTrim[] = L"/XGeneric/Import/Mode/Solid/Tplgy.false/Trim";
const wchar_t kUoTplgyTrimStitch[] = L"/XGeneric/Import/Mode/Solid/Tplgy.false/Trim.true/Stitch";
const wchar_t kUoTplgyWire[] = L"/XGeneric/Import/Mode/Solid/Tplgy.false/Wire";
const wchar_t kUoTrimStitch[] = L"/XGeneric/Import/Mode/Solid/Trim.true/Stitch";
const wchar_t kUoUnitValue[] = L"/XGeneric/GenericFileUnitValue";

// A registered option's value as a ZILKValue of the option's own type; empty when not registered.
ZILKValue UoRegistered(const wchar_t* key) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  if (option == nullptr) return ZILKValue();
  switch (option->GetType()) {
    case Gk_Option::Type::kBool: {
      bool b = false;
      EXPECT_TRUE(option->GetValue(b).IsSuccess());
      return ZILKValue(b);
    }
    case Gk_Option::Type::kInt: {
      int i = 0;
      EXPECT_TRUE(option->GetValue(i).IsSuccess());
      return ZILKValue(i);
    }
    case Gk_Option::Type::kDouble: {
      double d = 0;
      EXPECT_TRUE(option->GetValue(d).IsSuccess());
      return ZILKValue(d);
    }
  }
  return ZILKValue();
}

void UoSetRegistered(const wchar_t* key, const ZILKValue& value) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  ASSERT_NE(option, nullptr) << "not registered";
  bool b = false;
  double d = 0;
  if (value.GetValue(b).IsSuccess()) {
    ASSERT_TRUE(option->SetValue(b).IsSuccess());
  } else {
    ASSERT_TRUE(value.GetValue(d).IsSuccess());
    ASSERT_TRUE(option->SetValue(d).IsSuccess());
  }
}

// Every registered option's value by key.
std::map<std::wstring, ZILKValue> UoSnapshot() {
  std::map<std::wstring, ZILKValue> values;
  for (const Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) {
    values[option->GetName()] = UoRegistered(option->GetName().c_str());
  }
  return values;
}

// Equal values; reals within rounding (a factor's reciprocal is not exact).
bool UoSame(const ZILKValue& a, const ZILKValue& b) {
  double x = 0, y = 0;
  if (a.GetType() == ZILKValue::Type::kDouble && b.GetType() == ZILKValue::Type::kDouble &&
      a.GetValue(x).IsSuccess() && b.GetValue(y).IsSuccess()) {
    return std::fabs(x - y) <= 1e-12 * std::fabs(y);
  }
  return a == b;
}

std::string UoNarrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

// A user option as the translation gives it.
struct UoGiven {
  const wchar_t* name;
  ZILKValue value;
};

class BRepImporterOptionsTest : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    document_ = ZILKDocumentHandle(new Ps_DocumentTag(false, true));
    ASSERT_TRUE(document_->SetUnit(ZILKUnitMillimeter).IsSuccess());
  }
  void TearDown() override {
    document_ = ZILKDocumentHandle();
    ConnectorSession::TearDown();
  }

  Ps_DocumentTag* Document() const { return static_cast<Ps_DocumentTag*>(document_.Get()); }

  // A translation with these user options: an importer made for the target document maps them,
  // reading them through the document's translation context as the framework's course does.
  ZILPResult ProcessWith(const std::vector<UoGiven>& options) {
    ZILKConverter converter;
    for (const UoGiven& option : options) {
      EXPECT_TRUE(converter.AddUserOption(ZILKString(option.name), option.value).IsSuccess());
    }
    EXPECT_TRUE(document_->SetTranslationContext(&converter).IsSuccess());
    ZILPResult result;
    {
      ZILKGenericBRepImporter importer(Document());
      result = importer.ProcessUserOptions();
    }
    EXPECT_TRUE(document_->SetTranslationContext(nullptr).IsSuccess());
    return result;
  }
  ZILKUnit DocumentUnit() const {
    ZILKUnit unit = ZILKUnitUnset;
    static_cast<void>(document_->GetUnit(unit));
    return unit;
  }

  ZILKDocumentHandle document_;
};

// One user option of the translation and what it leaves in the registry.
struct UoExpected {
  const wchar_t* key;
  ZILKValue value;
};
struct UoRow {
  const wchar_t* user;
  ZILKValue given;
  std::vector<UoExpected> expected;
};

// Every row of the mapping on its own, given a value other than its option's default: each
// option the row names is registered and takes the value, and no other registered option moves.
// A row whose name misses the registry would keep the value on the importer, unseen.
TEST_F(BRepImporterOptionsTest, EveryUserOptionReachesItsRegisteredOption) {
  const std::vector<UoRow> rows = {
      {L"SplitSheetForExclusiveLoops", true, {{L"/XGeneric/SplitSheetForExclusiveLoops", true}}},
      {ZILKOptionName::OverrideFaceColorWithBodyColor,
       true,
       {{L"/XGeneric/OverrideFaceColorWithBodyColor", true}}},
      {L"Healing", false, {{L"/XGeneric/DoHealing", false}}},
      {L"TranslateAttributes", true, {{L"/XGeneric/TransferAttribute", true}}},
      {L"TranslateOldOrvoGenericAttributes",
       true,
       {{L"/XGeneric/TranslateOldOrvoGenericAttributes", true}}},
      {L"TranslateWorkPlanes", false, {{L"/XGeneric/TransferWorkPlanes", false}}},
      {L"EnableWideCharacter", true, {{L"/XGeneric/EnableWideCharacter", true}}},
      {ZILKOptionName::TranslateFreePoints, false, {{L"/XGeneric/Import/Mode/Point", false}}},
      {L"TranslateFreeCurves", false, {{L"/XGeneric/Import/Mode/Solid/Wire", false}}},
      {L"TranslateSolidBodies", false, {{kUoTplgy, false}}},
      {L"TranslateSolidAsWires", true, {{kUoTplgy, false}, {kUoTplgyWire, true}}},
      {L"TranslateSolidAsSheets",
       true,
       {{kUoTplgy, false},
        {kUoTplgyTrim, true},
        {kUoTplgyTrimStitch, false},
        {L"/XGeneric/SewBody", false}}},
      {L"TranslateLayersAndFilters", true, {{L"/XGeneric/TransferLayer", true}}},
      {ZILKOptionName::SaveVersion, 12, {{L"/XGeneric/SaveVersion", 12}}},
      {ZILKOptionName::SaveMode, 1, {{L"/XGeneric/SaveMode", 1}}},
      {L"TranslateFreeAsAssembly", true, {{L"/XGeneric/Import/Mode/Free.true/Assem", true}}},
      {L"SewSheetBodies", false, {{L"/XGeneric/SewBody", false}, {kUoTplgyTrimStitch, false}}},
      {L"SewFaces", false, {{kUoTrimStitch, false}}},
      {ZILKOptionName::ClassVIAsTrimStitch, true, {{kUoTplgy, false}, {kUoTplgyTrim, true}}},
      {L"MaxSewingTol", 0.05, {{L"/XGeneric/MaxSewTol", 0.05}}},
      {L"MinSewingTol", 1e-5, {{L"/XGeneric/MinSewTol", 1e-5}}},
      {L"SewTolStep", 5.0, {{L"/XGeneric/SewTolStep", 5.0}}},
      {ZILKOptionName::RollbackSewOnError,
       false,
       {{L"/XGeneric/SewBody.true/RollbackSewOnError", false}}},
      {L"RemoveSliverSheets", true, {{L"/XGeneric/RemoveSliverSheets", true}}},
      {ZILKOptionName::ExplodeIfFailed, true, {{L"/XGeneric/Import/ExplodeIfFailed", true}}},
      {L"ImportScaleFactor", 0.1, {{kUoUnitValue, 10.0}}},
      {L"ExportScaleFactor", 25.4, {{kUoUnitValue, 25.4}}},
      {L"FixFaceFaceInconsistency",
       true,
       {{L"/XGeneric/FixFaFaInconsistency", true}, {L"DeepHealing", true}}},
      {L"SimplifyBody", true, {{L"/XGeneric/SimplifyBodyBeforeHealing", true}}},
      {ZILKOptionName::MapLumpToRegion, false, {{L"/XGeneric/Import/MapLumpToRegion", false}}},
      {ZILKOptionName::StringentChecks, true, {{L"/XGeneric/StringentChecks", true}}},
      {ZILKOptionName::OutPutOnlyValidParts, true, {{L"/XGeneric/OutPutOnlyValidParts", true}}},
      {L"TranslateSheetBodies", false, {{L"/XGeneric/Import/Mode/Solid/Trim", false}}},
      {ZILKOptionName::CleanModel, false, {{L"/XGeneric/Import/Postprocess/CleanModel", false}}},
      {L"DoCheckGenericModel", true, {{L"/XGeneric/CheckBody", true}}},
      {L"ClubAllWires", false, {{L"/XGeneric/ClubWireBodies", false}}},
      {L"DisableAttributeNamesFix", true, {{L"/XGeneric/DisableAttributeNamesFix", true}}},
      {L"CheckAndFixReverseBody", true, {{L"CheckAndFixReverseBody", true}}},
      {L"DeepHealing", true, {{L"DeepHealing", true}}},
  };
  ASSERT_EQ(rows.size(), 39u);

  for (const UoRow& row : rows) {
    SCOPED_TRACE(UoNarrow(row.user));
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    const std::map<std::wstring, ZILKValue> before = UoSnapshot();
    for (const UoExpected& expected : row.expected) {
      ASSERT_TRUE(before.count(expected.key)) << UoNarrow(expected.key) << " is not registered";
      ASSERT_NE(before.at(expected.key), expected.value)
          << UoNarrow(expected.key) << ": the case must move the option off its default";
    }

    EXPECT_EQ(ProcessWith({{row.user, row.given}}).Code(), zilk_result::kSuccess);

    std::map<std::wstring, ZILKValue> after = UoSnapshot();
    for (const UoExpected& expected : row.expected) {
      EXPECT_TRUE(UoSame(after[expected.key], expected.value))
          << UoNarrow(expected.key) << " is " << after[expected.key].ToString().ToUTF8();
      after.erase(expected.key);
    }
    for (const auto& [key, value] : after) {
      EXPECT_EQ(value, before.at(key)) << UoNarrow(key) << " moved";
    }
  }
}

// Without a document the importer reads and sets nothing.
TEST_F(BRepImporterOptionsTest, WithoutDocumentNothingIsReadOrSet) {
  ZILKConverter converter;
  ASSERT_TRUE(converter.AddUserOption(ZILKString("TranslateSolidBodies"), false).IsSuccess());
  ASSERT_TRUE(document_->SetTranslationContext(&converter).IsSuccess());
  const std::map<std::wstring, ZILKValue> before = UoSnapshot();
  ZILKGenericBRepImporter importer(nullptr);
  EXPECT_EQ(importer.ProcessUserOptions().Code(), zilk_result::kNotFound);
  EXPECT_TRUE(UoSnapshot() == before);
  ASSERT_TRUE(document_->SetTranslationContext(nullptr).IsSuccess());
}

// A row whose value cannot be read as the row reads it is skipped, and the rows after it run.
TEST_F(BRepImporterOptionsTest, AnUnreadableValueSkipsItsRowOnly) {
  zilktest::TextEventRecorder events;
  EXPECT_EQ(ProcessWith({{L"TranslateSolidAsWires", "yes"},
                         {L"ExportScaleFactor", 25},  // a whole number where a real is read
                         {L"ClubAllWires", false}})
                .Code(),
            zilk_result::kSuccess);
  EXPECT_EQ(UoRegistered(kUoTplgy), ZILKValue(true));
  EXPECT_EQ(UoRegistered(kUoTplgyWire), ZILKValue(false));
  EXPECT_EQ(UoRegistered(kUoUnitValue), ZILKValue(1000.0));
  EXPECT_EQ(DocumentUnit(), ZILKUnitMillimeter);
  EXPECT_TRUE(events.Warnings().empty());
  EXPECT_EQ(UoRegistered(L"/XGeneric/ClubWireBodies"), ZILKValue(false));
}

// The solid-as-wires and solid-as-sheets rows together: the later one decides the routes.
TEST_F(BRepImporterOptionsTest, SolidAsWiresAndSheetsInteract) {
  struct Case {
    const char* name;
    bool wires;
    bool sheets;
    bool tplgy;
    bool trim;
    bool trimStitch;
    bool wire;
    size_t warnings;
  };
  const Case cases[] = {
      // Both asked: sheets win, one warning, the wire route closed again.
      {"both", true, true, false, true, false, false, 1},
      // Wires with sheets refused: the sheets row turns the topology route back on and keeps the
      // wire route open.
      {"wires only", true, false, true, false, true, true, 0},
      {"sheets only", false, true, false, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    zilktest::PrinterRecorder printed;
    EXPECT_EQ(
        ProcessWith({{L"TranslateSolidAsWires", c.wires}, {L"TranslateSolidAsSheets", c.sheets}})
            .Code(),
        zilk_result::kSuccess);
    EXPECT_EQ(UoRegistered(kUoTplgy), ZILKValue(c.tplgy));
    EXPECT_EQ(UoRegistered(kUoTplgyTrim), ZILKValue(c.trim));
    EXPECT_EQ(UoRegistered(kUoTplgyTrimStitch), ZILKValue(c.trimStitch));
    EXPECT_EQ(UoRegistered(kUoTplgyWire), ZILKValue(c.wire));
    ASSERT_EQ(printed.Warnings().size(), c.warnings);
    if (c.warnings == 1) {
      EXPECT_EQ(printed.Warnings()[0], kUoSheetsAndWires);
    }
  }
}

// The deprecated face-face option forces deep healing on, with a warning, and a deep-healing user
// option read after it is ignored while the face-face option is on; otherwise it is taken.
TEST_F(BRepImporterOptionsTest, FixFaceFaceForcesDeepHealing) {
  struct Case {
    const char* name;
    std::vector<UoGiven> given;
    bool registeredFixFaFa;  // before the run
    bool fixFaFa;
    bool deepHealing;
    size_t warnings;
  };
  const std::vector<Case> cases = {
      {"face-face on, deep healing off",
       {{L"FixFaceFaceInconsistency", true}, {L"DeepHealing", false}},
       false,
       true,
       true,
       1},
      {"face-face off, deep healing on",
       {{L"FixFaceFaceInconsistency", false}, {L"DeepHealing", true}},
       false,
       false,
       true,
       0},
      {"face-face on from before", {{L"DeepHealing", false}}, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UoSetRegistered(L"/XGeneric/FixFaFaInconsistency", c.registeredFixFaFa);
    UoSetRegistered(L"DeepHealing", c.registeredFixFaFa);
    zilktest::TextEventRecorder events;
    EXPECT_EQ(ProcessWith(c.given).Code(), zilk_result::kSuccess);
    EXPECT_EQ(UoRegistered(L"/XGeneric/FixFaFaInconsistency"), ZILKValue(c.fixFaFa));
    EXPECT_EQ(UoRegistered(L"DeepHealing"), ZILKValue(c.deepHealing));
    ASSERT_EQ(events.Warnings().size(), c.warnings);
    if (c.warnings == 1) {
      EXPECT_EQ(events.Warnings()[0], kUoFixFaFaDeprecated);
    }
  }
}

// No healing for data of the IGES kind turns its repairs off too; otherwise they stay.
TEST_F(BRepImporterOptionsTest, HealingOffWithIgesPreprocessingTurnsRepairsOff) {
  const wchar_t* repairs[] = {L"/XGeneric/RemoveSliverSheets", L"/XGeneric/FixSurfDegenracy",
                              L"/XGeneric/SplitSheetForExclusiveLoops",
                              L"/XGeneric/HealByMakeG1Surf"};
  for (bool iges : {true, false}) {
    SCOPED_TRACE(iges ? "IGES preprocessing on" : "IGES preprocessing off");
    UoSetRegistered(ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XIges, iges);
    for (const wchar_t* repair : repairs) UoSetRegistered(repair, true);
    EXPECT_EQ(ProcessWith({{L"Healing", false}}).Code(), zilk_result::kSuccess);
    EXPECT_EQ(UoRegistered(L"/XGeneric/DoHealing"), ZILKValue(false));
    for (const wchar_t* repair : repairs) {
      EXPECT_EQ(UoRegistered(repair), ZILKValue(!iges)) << UoNarrow(repair);
    }
  }
}

// Sheet sewing reaches the trim route's stitch flag only for the VDA post-process healing.
TEST_F(BRepImporterOptionsTest, SewSheetBodiesReachesTrimStitchForVdaHealing) {
  UoSetRegistered(L"/XGeneric/HealBodyPostProcess|XVda", true);
  EXPECT_EQ(ProcessWith({{L"SewSheetBodies", false}}).Code(), zilk_result::kSuccess);
  EXPECT_EQ(UoRegistered(L"/XGeneric/SewBody"), ZILKValue(false));
  EXPECT_EQ(UoRegistered(kUoTplgyTrimStitch), ZILKValue(false));
  EXPECT_EQ(UoRegistered(kUoTrimStitch), ZILKValue(false));
}

// The two options read as "a bool, else a fixed answer": work planes on, reverse-body check off.
TEST_F(BRepImporterOptionsTest, NonBoolValuesOfWorkPlanesAndReverseBody) {
  const ZILKValue notBools[] = {ZILKValue(0), ZILKValue("false"), ZILKValue(0.0)};
  for (const ZILKValue& given : notBools) {
    SCOPED_TRACE(given.ToString().ToUTF8());
    UoSetRegistered(L"/XGeneric/TransferWorkPlanes", false);
    UoSetRegistered(L"CheckAndFixReverseBody", true);
    EXPECT_EQ(
        ProcessWith({{L"TranslateWorkPlanes", given}, {L"CheckAndFixReverseBody", given}}).Code(),
        zilk_result::kSuccess);
    EXPECT_EQ(UoRegistered(L"/XGeneric/TransferWorkPlanes"), ZILKValue(true));
    EXPECT_EQ(UoRegistered(L"CheckAndFixReverseBody"), ZILKValue(false));
  }
}

// The scale factors: a factor that names a unit sets the unit value (millimetres per document
// unit) and the document's unit (the metre leaves it as it is); any other factor gives the
// warning and changes neither, whatever the warning says, nothing of it is taken.
TEST_F(BRepImporterOptionsTest, ScaleFactorsAreCheckedBeforeTheyAreTaken) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const wchar_t* user;
    double factor;
    bool taken;
    double unitValue;  // when taken
    ZILKUnit unit;     // when taken
  };
  const Case cases[] = {
      {L"ImportScaleFactor", 0.001, true, 1000.0, ZILKUnitMillimeter},  // the metre: unit kept
      {L"ImportScaleFactor", 0.1, true, 10.0, ZILKUnitCentimeter},
      {L"ExportScaleFactor", 25.4, true, 25.4, ZILKUnitInch},
      {L"ExportScaleFactor", 1000.0, true, 1000.0, ZILKUnitMillimeter},
      {L"ImportScaleFactor", 0.0, false, 0, ZILKUnitUnset},  // 1 / 0
      {L"ImportScaleFactor", -1.0, false, 0, ZILKUnitUnset},
      {L"ImportScaleFactor", nan, false, 0, ZILKUnitUnset},
      {L"ImportScaleFactor", inf, false, 0, ZILKUnitUnset},  // 1 / inf = 0
      {L"ExportScaleFactor", 0.0, false, 0, ZILKUnitUnset},
      {L"ExportScaleFactor", -1.0, false, 0, ZILKUnitUnset},
      {L"ExportScaleFactor", nan, false, 0, ZILKUnitUnset},
      {L"ExportScaleFactor", inf, false, 0, ZILKUnitUnset},
      {L"ExportScaleFactor", 3.7, false, 0, ZILKUnitUnset},  // a length no unit has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UoNarrow(c.user) + " " + std::to_string(c.factor));
    // A unit value and a document unit that no case sets, so that any change shows.
    UoSetRegistered(kUoUnitValue, 1.0);
    ASSERT_TRUE(document_->SetUnit(ZILKUnitMillimeter).IsSuccess());
    zilktest::TextEventRecorder events;
    EXPECT_EQ(ProcessWith({{c.user, c.factor}}).Code(), zilk_result::kSuccess);
    if (c.taken) {
      double value = 0;
      ASSERT_TRUE(Ps_OptionDoc::GenericFileUnitValue->GetValue(value).IsSuccess());
      EXPECT_NEAR(value, c.unitValue, 1e-9 * c.unitValue);
      EXPECT_EQ(DocumentUnit(), c.unit);
      EXPECT_TRUE(events.Warnings().empty());
    } else {
      EXPECT_EQ(UoRegistered(kUoUnitValue), ZILKValue(1.0));
      EXPECT_EQ(DocumentUnit(), ZILKUnitMillimeter);
      ASSERT_EQ(events.Warnings().size(), 1u);
      EXPECT_EQ(events.Warnings()[0], kUoBadScaleFactor);
    }
  }
}

// Both factors given: the export factor is read after the import factor and wins.
TEST_F(BRepImporterOptionsTest, ExportScaleFactorFollowsImportScaleFactor) {
  EXPECT_EQ(ProcessWith({{L"ImportScaleFactor", 0.1}, {L"ExportScaleFactor", 25.4}}).Code(),
            zilk_result::kSuccess);
  EXPECT_EQ(UoRegistered(kUoUnitValue), ZILKValue(25.4));
  EXPECT_EQ(DocumentUnit(), ZILKUnitInch);
}

TEST_F(BRepImporterOptionsTest, RequiredOptionsAreAccepted) {
  ZILKOptions required;
  ASSERT_TRUE(required.AddOption(ZILKString("Anything"), ZILKValue(true)).IsSuccess());
  ZILKGenericBRepImporter importer(Document());
  EXPECT_EQ(importer.SetRequiredOptions(required).Code(), zilk_result::kSuccess);
  ZILKGenericBRepImporter detached(nullptr);
  EXPECT_EQ(detached.SetRequiredOptions(required).Code(), zilk_result::kSuccess);
}

// The target document's converter defaults go to the translation context the source exporter
// works in, where the exporter's own user options are looked up.
TEST_F(BRepImporterOptionsTest, ExporterOptionsAreTheTargetsConverterDefaults) {
  ZILKConverter sourceContext;
  ZILKConverter targetContext;
  ASSERT_TRUE(document_->SetTranslationContext(&targetContext).IsSuccess());
  ZILKDocumentHandle source(new Ps_DocumentTag(true, false));
  ASSERT_TRUE(source->SetTranslationContext(&sourceContext).IsSuccess());
  ZILKGenericBRepExporter exporter(static_cast<Ps_DocumentTag*>(source.Get()));

  ZILKOption* before = nullptr;
  EXPECT_TRUE(sourceContext.GetUserOption(ZILKString("SewBodies"), before).IsFailure());
  ZILKGenericBRepImporter importer(Document());
  EXPECT_EQ(importer.SetExporterOptions(&exporter).Code(), zilk_result::kSuccess);
  ZILKOption* sew = nullptr;
  ASSERT_TRUE(sourceContext.GetUserOption(ZILKString("SewBodies"), sew).IsSuccess());
  ASSERT_NE(sew, nullptr);
  bool on = false;
  EXPECT_TRUE(sew->GetValue(on).IsSuccess());
  EXPECT_TRUE(on);
  ZILKOption* mine = nullptr;
  EXPECT_TRUE(targetContext.GetUserOption(ZILKString("SewBodies"), mine).IsFailure())
      << "the defaults go to the exporter's context, not the importer's";

  EXPECT_EQ(importer.SetExporterOptions(nullptr).Code(), zilk_result::kFailure);
  ZILKDocumentHandle contextless(new Ps_DocumentTag(true, false));
  ZILKGenericBRepExporter loose(static_cast<Ps_DocumentTag*>(contextless.Get()));
  EXPECT_EQ(importer.SetExporterOptions(&loose).Code(), zilk_result::kFailure);
  ZILKGenericBRepImporter detached(nullptr);
  EXPECT_EQ(detached.SetExporterOptions(&exporter).Code(), zilk_result::kFailure);
  ASSERT_TRUE(source->SetTranslationContext(nullptr).IsSuccess());
  ASSERT_TRUE(document_->SetTranslationContext(nullptr).IsSuccess());
}

// A target document whose factory hands out the B-rep importer, so that the framework's own course
// runs the importer's option steps.
class UoImportingDocument : public Ps_DocumentTag {
 public:
  UoImportingDocument() : Ps_DocumentTag(false, true) {}
  ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                ZILKImportRepresentation*& importer) override {
    if (type != ZILKRepType(zilk_rep_type::kBRep)) {
      return Ps_DocumentTag::GetVantorImportRep(type, importer);
    }
    importer = new ZILKGenericBRepImporter(this);
    return zilk_result::kSuccess;
  }
};

// A whole translation: the user options the caller gives the converter reach the registry in the
// framework's course, after the documents set their converter defaults (a default of the target,
// the old attributes, counts as the user's), and the later route rows win over the earlier ones.
TEST_F(BRepImporterOptionsTest, TranslationCourseMapsTheUserOptions) {
  ZILKDocumentHandle source(new Ps_DocumentTag(true, false));
  ZILKDocumentHandle target(new UoImportingDocument());
  ASSERT_TRUE(target->SetUnit(ZILKUnitMillimeter).IsSuccess());
  ZILKConverter converter;
  const UoGiven given[] = {
      {L"TranslateSolidBodies", true},   {L"TranslateSolidAsWires", true},
      {L"TranslateSolidAsSheets", true}, {L"SewSheetBodies", false},
      {L"TranslateFreeCurves", false},   {L"ExportScaleFactor", 25.4},
  };
  for (const UoGiven& option : given) {
    ASSERT_TRUE(converter.AddUserOption(ZILKString(option.name), option.value).IsSuccess());
  }
  ZILKRepTypes types;
  ASSERT_TRUE(types.Add(ZILKRepType(zilk_rep_type::kBRep)).IsSuccess());
  ASSERT_TRUE(converter.SetRepresentations(types).IsSuccess());
  zilktest::PrinterRecorder printed;
  // The import's own answer is the import loop's concern; only the option steps are looked at.
  static_cast<void>(ZILKTranslation::Run(&converter, source.Get(), target.Get()));

  EXPECT_EQ(UoRegistered(kUoTplgy), ZILKValue(false));
  EXPECT_EQ(UoRegistered(kUoTplgyTrim), ZILKValue(true));
  EXPECT_EQ(UoRegistered(kUoTplgyTrimStitch), ZILKValue(false));
  EXPECT_EQ(UoRegistered(kUoTplgyWire), ZILKValue(false));
  EXPECT_EQ(UoRegistered(L"/XGeneric/SewBody"), ZILKValue(false));
  EXPECT_EQ(UoRegistered(L"/XGeneric/Import/Mode/Solid/Wire"), ZILKValue(false));
  EXPECT_EQ(UoRegistered(L"/XGeneric/TranslateOldOrvoGenericAttributes"), ZILKValue(true));
  EXPECT_EQ(UoRegistered(kUoUnitValue), ZILKValue(25.4));
  ZILKUnit unit = ZILKUnitUnset;
  EXPECT_TRUE(target->GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitInch);
  ASSERT_EQ(printed.Warnings().size(), 1u);
  EXPECT_EQ(printed.Warnings()[0], kUoSheetsAndWires);
}

}  // namespace
