// The B-rep exporter's set-up: the toolkit's user options reach the connector's registered
// options (read back through the option registry), the scale factor's unit step, what an exporter
// without a document answers, the owned geometry and attribute exporters, and the pre-process.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "brep_exporter_fixture.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_converter.h"
#include "gk/gk_optiondoc.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"

namespace {

static_assert(!std::is_copy_constructible<ZILKGenericBRepExporter>::value,
              "an exporter's copy would share its owned exporters and cached geometry");
static_assert(!std::is_copy_assignable<ZILKGenericBRepExporter>::value,
              "an exporter's copy would share its owned exporters and cached geometry");

// The warnings fired while it lives.
class BxWarnings {
 public:
  BxWarnings()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event)) {
            texts_.push_back(warning->GetText().ToUTF8());
          }
        }) {}
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
  ZILKEventSubscription subscription_;
};

bool BxBool(const wchar_t* key) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  bool value = false;
  EXPECT_NE(option, nullptr) << "not registered";
  if (option != nullptr) {
    EXPECT_TRUE(option->GetValue(value).IsSuccess());
  }
  return value;
}

double BxDouble(const Gk_Option* option) {
  double value = -1.0;
  EXPECT_NE(option, nullptr);
  if (option != nullptr) {
    EXPECT_TRUE(option->GetValue(value).IsSuccess());
  }
  return value;
}

bool BxBool(const Gk_Option* option) {
  bool value = false;
  EXPECT_NE(option, nullptr);
  if (option != nullptr) {
    EXPECT_TRUE(option->GetValue(value).IsSuccess());
  }
  return value;
}

class BRepExporterOptionsTest : public BRepExporterSession {
 protected:
  void SetUp() override {
    BRepExporterSession::SetUp();
    doc_ = ListedDocument({});
    ASSERT_TRUE(doc_->SetTranslationContext(&converter_).IsSuccess());
  }
  void TearDown() override {
    doc_ = ZILKDocumentHandle();
    BRepExporterSession::TearDown();
  }

  void User(const char* name, const ZILKValue& value) {
    ASSERT_TRUE(converter_.AddUserOption(ZILKString(name), value).IsSuccess());
  }
  ZILPResult Process() {
    ZILKGenericBRepExporter exporter(Tag(doc_));
    return exporter.ProcessUserOptions();
  }

  ZILKConverter converter_;
  ZILKDocumentHandle doc_;
};

// Every row of the mapping, each given a value other than its option's default: each reaches the
// registered option of its internal name below "/XGeneric/".
TEST_F(BRepExporterOptionsTest, EveryUserOptionReachesItsRegisteredOption) {
  struct Row {
    const char* user;
    ZILKValue value;
    const wchar_t* registered;
    bool expected;
  };
  const Row rows[] = {
      {"SplitPeriodicinBothParams", false, L"/XGeneric/SplitinBothParams", false},
      {"SplitAnalytics", false, L"/XGeneric/SplitAnalytics/XOrvo", false},
      {"Flavor", 3, L"/XGeneric/ConvertToSpline", true},
      {"ExposeDegeneracies", true, L"/XGeneric/ExposeDegeneracies", true},
      {"ConvertOffsetSurfacesToSpline", true, L"/XGeneric/Export/Surface/OffsetAsApproximate",
       true},
      {"ConvertPlaneSurfacesToSpline", true, L"/XGeneric/Export/Surface/PlaneAsApproximate", true},
      {"ConvertSpunSurfacesToSpline", true, L"/XGeneric/Export/Surface/SpunAsApproximate", true},
      {"ConvertSweepSurfacesToSpline", true, L"/XGeneric/Export/Surface/SweepAsApproximate", true},
      {"AttachFaceId", true, L"/XGeneric/AttachFaceId", true},
      {"CleanModel", true, L"/XGeneric/Export/Preprocess/CleanModel", true},
      {"TranslateOldOrvoGenericAttributes", true, L"/XGeneric/TranslateOldOrvoGenericAttributes",
       true},
      {"FlattenAssembly", true, L"/XGeneric/Export/Mode/Assem.true/Flatten", true},
      {"DoCheckGenericModel", true, L"/XGeneric/CheckBody", true},
  };
  for (const Row& row : rows) {
    ASSERT_NE(BxBool(row.registered), row.expected) << "the default must differ: " << row.user;
    User(row.user, row.value);
  }
  // Both surface-conversion rows write one option: the later row's value stands.
  User("ConvertAnalyticalSurfacesAndCurvesToSpline", true);
  User("ConvertAnalyticalSurfacesToSpline", false);
  User("ExportScaleFactor", 1000.0);
  ASSERT_TRUE(Ps_OptionDoc::GenericFileUnitValue->SetValue(2.0).IsSuccess());

  EXPECT_TRUE(Process().IsSuccess());
  for (const Row& row : rows) EXPECT_EQ(BxBool(row.registered), row.expected) << row.user;
  EXPECT_FALSE(BxBool(Ps_OptionDoc::TrimSurfBsurf));
  EXPECT_DOUBLE_EQ(BxDouble(Ps_OptionDoc::GenericFileUnitValue), 1000.0);
  // The handles the connector keeps see the same values.
  EXPECT_TRUE(BxBool(Ps_OptionDoc::ConvertToSpline));
  EXPECT_TRUE(BxBool(Ps_OptionDoc::CheckBody));
  EXPECT_TRUE(BxBool(Ps_OptionDoc::TranslateOldOrvoGenericAttributes));
}

TEST_F(BRepExporterOptionsTest, SurfaceConversionRowsLaterWriteWins) {
  User("ConvertAnalyticalSurfacesAndCurvesToSpline", false);
  User("ConvertAnalyticalSurfacesToSpline", true);
  EXPECT_TRUE(Process().IsSuccess());
  EXPECT_TRUE(BxBool(Ps_OptionDoc::TrimSurfBsurf));
}

// "Flavor" 3 switches the spline conversion on; any other flavour (or one that is not an integer)
// leaves the option as it was, and never switches it off.
TEST_F(BRepExporterOptionsTest, FlavorOnlySwitchesSplineConversionOn) {
  struct Case {
    ZILKValue flavor;
    bool before, after;
  };
  const Case cases[] = {
      {2, false, false}, {3, false, true}, {2, true, true}, {0, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Ps_OptionDoc::ConvertToSpline->SetValue(c.before).IsSuccess());
    User("Flavor", c.flavor);
    EXPECT_TRUE(Process().IsSuccess());
    EXPECT_EQ(BxBool(Ps_OptionDoc::ConvertToSpline), c.after) << c.flavor.ToString().ToUTF8();
  }
}

// The scale factor is kept as given; a factor of a known unit sets the document unit (the metre's
// factor leaves it), an unknown one warns once and leaves it, and the options after it are still
// read. A factor that is not a double is skipped whole.
TEST_F(BRepExporterOptionsTest, ScaleFactorSetsTheUnitOrWarns) {
  struct Case {
    ZILKValue factor;
    double kept;
    ZILKUnit unit;
    size_t warnings;
  };
  const Case cases[] = {
      {1.0, 1.0, ZILKUnitMillimeter, 0},
      {25.4, 25.4, ZILKUnitInch, 0},
      {1000.0, 1000.0, ZILKUnitCentimeter, 0},  // the metre: the unit set before stays
      {1234.5, 1234.5, ZILKUnitCentimeter, 1},
      {7, 3.0, ZILKUnitCentimeter, 0},  // an integer is no scale factor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor.ToString().ToUTF8());
    ASSERT_TRUE(doc_->SetUnit(ZILKUnitCentimeter).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::GenericFileUnitValue->SetValue(3.0).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::CheckBody->SetValue(false).IsSuccess());
    User("ExportScaleFactor", c.factor);
    User("DoCheckGenericModel", true);
    BxWarnings warnings;
    EXPECT_TRUE(Process().IsSuccess());
    EXPECT_DOUBLE_EQ(BxDouble(Ps_OptionDoc::GenericFileUnitValue), c.kept);
    ZILKUnit unit = ZILKUnitUnset;
    EXPECT_TRUE(doc_->GetUnit(unit).IsSuccess());
    EXPECT_EQ(unit, c.unit);
    ASSERT_EQ(warnings.Texts().size(), c.warnings);
    if (c.warnings > 0) {
      EXPECT_EQ(warnings.Texts()[0],
                "\nWrong value set as Scaling Factor!\nPlease refer to the Documentation for "
                "valid values of scale factor.\nIgnoring the invalid value for scale factor and "
                "default scaling will be done.\n");
    }
    EXPECT_TRUE(BxBool(Ps_OptionDoc::CheckBody)) << "later options are still read";
  }
}

// A user option that is absent changes nothing; one whose type does not match its registered
// option is kept on the exporter but does not change the registered one.
TEST_F(BRepExporterOptionsTest, AbsentOrMistypedOptionsLeaveTheRegistryAlone) {
  User("ExposeDegeneracies", "yes");
  ZILKGenericBRepExporter exporter(Tag(doc_));
  EXPECT_TRUE(exporter.ProcessUserOptions().IsSuccess());
  EXPECT_FALSE(BxBool(Ps_OptionDoc::ExposeDegeneracies));
  EXPECT_TRUE(BxBool(Ps_OptionDoc::SplitinBothParams));
  ZILKOption* kept = nullptr;
  EXPECT_TRUE(exporter.GetOption(ZILKString("ExposeDegeneracies"), kept).IsSuccess());
  EXPECT_FALSE(exporter.GetOption(ZILKString("SplitinBothParams"), kept).IsSuccess());
}

// Without a document: no option is read, and the document's questions fail.
TEST_F(BRepExporterOptionsTest, ExporterWithoutDocumentAnswersItsCodes) {
  User("DoCheckGenericModel", true);
  ZILKGenericBRepExporter exporter(nullptr);
  EXPECT_EQ(exporter.ProcessUserOptions().Code(), zilk_result::kNotFound);
  EXPECT_FALSE(BxBool(Ps_OptionDoc::CheckBody));
  ZILKOptions required;
  EXPECT_EQ(exporter.GetRequiredOptions(required).Code(), zilk_result::kFailure);
  EXPECT_EQ(exporter.DoPreProcess().Code(), zilk_result::kFailure);
  int count = -5;
  EXPECT_TRUE(exporter.GetNumberOfBodies(count).IsSuccess());
  EXPECT_EQ(count, -5);
  ZILKIdentifier body(reinterpret_cast<void*>(uintptr_t(9)), "x", nullptr, "y");
  EXPECT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
  EXPECT_EQ(body.GetEntityValue(), 9u) << "nothing written";
}

// One geometry exporter for the exporter's life, whichever way it was made; one attribute exporter.
TEST_F(BRepExporterOptionsTest, OwnedExportersAreHandedOutAgainAndAgain) {
  for (bool old : {true, false}) {
    ASSERT_TRUE(Ps_OptionDoc::UseOldGeometry->SetValue(old).IsSuccess());
    ZILKGenericBRepExporter exporter(Tag(doc_));
    ZILKGeometryExporter* first = nullptr;
    ZILKGeometryExporter* second = nullptr;
    EXPECT_TRUE(exporter.GetGeometryExporter(first).IsSuccess());
    EXPECT_TRUE(exporter.GetGeometryExporter(second).IsSuccess());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    ZILKAttributeExporter* a = nullptr;
    ZILKAttributeExporter* b = nullptr;
    EXPECT_TRUE(exporter.GetAttributeExporter(a).IsSuccess());
    EXPECT_TRUE(exporter.GetAttributeExporter(b).IsSuccess());
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_STREQ(exporter.GetType().GetName(), "BRep");
  }
}

// The pre-process publishes the document unit to the option and answers the document's
// required options.
TEST_F(BRepExporterOptionsTest, PreProcessPublishesTheUnit) {
  ASSERT_TRUE(doc_->SetUnit(ZILKUnitInch).IsSuccess());
  ZILKGenericBRepExporter exporter(Tag(doc_));
  EXPECT_TRUE(exporter.DoPreProcess().IsSuccess());
  EXPECT_NEAR(BxDouble(Ps_OptionDoc::GenericFileUnitValue), 25.4, 1e-9);
  ZILKOptions fromExporter, fromDocument;
  EXPECT_EQ(exporter.GetRequiredOptions(fromExporter).Code(),
            Tag(doc_)->GetRequiredOptions(fromDocument).Code());
  EXPECT_EQ(fromExporter.GetCount(), fromDocument.GetCount());
}

}  // namespace
