// The document's options and unit: converter defaults, required options, the unit set-up when a
// translation takes the document up, the unit published to the options, and the conversion of a
// whole document to another unit.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "gk/gk_unitconversion.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_script.h"

namespace {

using DocumentUnits = TopologySession;

// Records the option values a document sets, in order.
class UnitsRecordingConverter : public ZILKConverter {
 public:
  ZILPResult SetOption(const ZILKString& name, const ZILKValue& value) override {
    set.emplace_back(name, value);
    return ZILKConverter::SetOption(name, value);
  }
  std::vector<std::pair<ZILKString, ZILKValue>> set;
};

std::vector<ZILKString> UnitsNames(ZILKOptions& options) {
  std::vector<ZILKString> names;
  options.InitEnumeration();
  ZILKOption* option = nullptr;
  while (options.GetNext(option)) names.push_back(option->GetName());
  return names;
}

TEST(DocumentUnitsOptions, ConverterDefaultsAreSetInOrderAndANullConverterIsRefused) {
  Ps_DocumentTag document(true, false);
  EXPECT_EQ(document.SetConverterDefaults(nullptr).Code(), zilk_result::kFailure);

  UnitsRecordingConverter converter;
  ASSERT_TRUE(document.SetConverterDefaults(&converter).IsSuccess());
  ASSERT_EQ(converter.set.size(), 25u);
  const struct {
    size_t index;
    ZILKString name;
    ZILKValue value;
  } samples[] = {
      {0, "LoopCorrection", false},
      {1, "ReadProcessor", "GENERIC"},
      {7, ZILKOptionName::UseNewPCurve, true},
      {12, "Read/DoSubset", false},
      {19, ZILKOptionName::SurfaceFitTol, 0.0001},
      {20, ZILKOptionName::CurveFitTol, 1e-06},
      {23, "UsePCurvesOnSurfaceType", 2},
      {24, "SupportsFaceShellSense", 0},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.index);
    EXPECT_EQ(converter.set[s.index].first, s.name);
    EXPECT_EQ(converter.set[s.index].second, s.value);
  }
}

// The analytic export to the receiving system adds three options before the last one.
TEST_F(DocumentUnits, RequiredOptionsFollowTheAnalyticExportOption) {
  Gk_Option* analytic = Gk_OptionDoc::fetchOption(L"/XGeneric/UseAnalyticInPStoV5");
  ASSERT_NE(analytic, nullptr);
  const struct {
    bool on;
    size_t count;
  } cases[] = {{true, 28}, {false, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    ASSERT_TRUE(analytic->SetValue(c.on).IsSuccess());
    Ps_DocumentTag document(true, false);
    ZILKOptions options;
    ASSERT_TRUE(document.GetRequiredOptions(options).IsSuccess());
    const std::vector<ZILKString> names = UnitsNames(options);
    ASSERT_EQ(names.size(), c.count);
    EXPECT_EQ(names.front(), ZILKString("WriteProcessor"));
    EXPECT_EQ(names.back(), ZILKString("Import/Mode/Solid/Point"));
    ZILKOption* option = nullptr;
    EXPECT_EQ(options.GetOption(ZILKString("UseAnalyticPSV5"), option).IsSuccess(), c.on);
    ASSERT_TRUE(options.GetOption(ZILKString("DefaultWriteScaleFactor"), option).IsSuccess());
    double factor = 0.0;
    ASSERT_TRUE(option->GetValue(factor).IsSuccess());
    EXPECT_EQ(factor, 1000.0);
    ASSERT_TRUE(options.GetOption(ZILKString("WriteTrimCurvePreference"), option).IsSuccess());
    int preference = 0;
    EXPECT_TRUE(option->GetValue(preference).IsSuccess()) << "an integer option stays integer";
    EXPECT_EQ(preference, 2);
  }
}

ZILKFileHandle UnitsFile() {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(ZILKString("/nonexistent/units.bin"))));
}

// In a session of its own, a file-bound source keeps the unit it has and fails without one (the
// context is set all the same); documents not bound to a file, and targets, keep their unit.
TEST_F(DocumentUnits, UnitSetUpInASessionOfItsOwn) {
  ASSERT_FALSE(Ps_System::Instance.IsExternalSession());
  ZILKUnitValue::SetApplicationUnit(ZILKUnitMillimeter);
  const struct {
    bool source;
    bool bound;
    ZILKUnit before;
    uint32_t result;
    ZILKUnit after;
  } cases[] = {
      {true, true, ZILKUnitUnset, zilk_result::kFailure, ZILKUnitUnset},
      {true, true, ZILKUnitInch, zilk_result::kSuccess, ZILKUnitInch},
      {true, false, ZILKUnitUnset, zilk_result::kSuccess, ZILKUnitUnset},
      {false, true, ZILKUnitUnset, zilk_result::kSuccess, ZILKUnitUnset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.source) * 10 + static_cast<int>(c.bound));
    Ps_DocumentTag document(c.source, !c.source);
    if (c.bound) {
      ASSERT_TRUE(document.SetFileHandle(UnitsFile()).IsSuccess());
    }
    if (c.before != ZILKUnitUnset) {
      ASSERT_TRUE(document.SetUnit(c.before).IsSuccess());
    }
    ZILKConverter converter;
    EXPECT_EQ(document.SetTranslationContext(&converter).Code(), c.result);
    EXPECT_EQ(document.GetTranslationContext(), &converter);
    ZILKUnit unit = ZILKUnitUnset;
    (void)document.GetUnit(unit);
    EXPECT_EQ(unit, c.after);
  }
  ZILKUnitValue::SetApplicationUnit(ZILKUnitUnset);
}

// A file-bound target tells the toolkit to use the unit the user writes with, or the host's.
TEST_F(DocumentUnits, ATargetNamesTheReceivingSystemUnit) {
  set_receiving_system_unit(UserApplicationUnit);
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.SetFileHandle(UnitsFile()).IsSuccess());
  ZILKConverter converter;
  ASSERT_TRUE(document.SetTranslationContext(&converter).IsSuccess());
  EXPECT_EQ(ZILKUnitValue::GetReceivingSystemUnitSource(), UserWriteUnit);
}

// With a host session the host application's unit wins when it names a length; otherwise an
// unset document unit becomes the metre.
TEST(DocumentUnitsHost, TheHostApplicationUnitDecides) {
  ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), zilkmil::kResultOk);
  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_TRUE(Ps_System::Instance.IsExternalSession());
  const struct {
    ZILKUnit application;
    ZILKUnit before;
    ZILKUnit after;
  } cases[] = {
      {ZILKUnitUnitless, ZILKUnitUnset, ZILKUnitMeter},
      {ZILKUnitUnset, ZILKUnitUnset, ZILKUnitMeter},
      {ZILKUnitUnitless, ZILKUnitInch, ZILKUnitInch},
      {ZILKUnitDecimeter, ZILKUnitInch, ZILKUnitDecimeter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.application));
    ZILKUnitValue::SetApplicationUnit(c.application);
    Ps_DocumentTag document(true, false);
    EXPECT_TRUE(document.SetFileHandle(UnitsFile()).IsSuccess());
    if (c.before != ZILKUnitUnset) {
      EXPECT_TRUE(document.SetUnit(c.before).IsSuccess());
    }
    ZILKConverter converter;
    EXPECT_TRUE(document.SetTranslationContext(&converter).IsSuccess());
    ZILKUnit unit = ZILKUnitUnset;
    (void)document.GetUnit(unit);
    EXPECT_EQ(unit, c.after);
  }
  Ps_DocumentTag target(false, true);
  EXPECT_TRUE(target.SetFileHandle(UnitsFile()).IsSuccess());
  ZILKConverter converter;
  EXPECT_TRUE(target.SetTranslationContext(&converter).IsSuccess());
  EXPECT_EQ(ZILKUnitValue::GetReceivingSystemUnitSource(), UserApplicationUnit);
  set_receiving_system_unit(UserWriteUnit);
  ZILKUnitValue::SetApplicationUnit(ZILKUnitUnset);
  EXPECT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(ZILKMILTerminateSession(1), zilkmil::kResultOk);
}

// The unit name is process-wide: each case starts from the metre and leaves it so.
TEST_F(DocumentUnits, PublishingTheUnitSetsTheOptionAndTheName) {
  Gk_Option* value = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_GenericFileUnitValue);
  ASSERT_NE(value, nullptr);
  const struct {
    ZILKUnit unit;
    double option;
    const char* name;
  } cases[] = {
      {ZILKUnitUnset, 1000.0, "meter"},  // nothing published
      {ZILKUnitMil, 1000.0, "meter"},    // no kernel unit: nothing published
      {ZILKUnitMillimeter, 1.0, "millimeter"}, {ZILKUnitInch, 25.4, "inch"},
      {ZILKUnitMeter, 1000.0, "meter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    value->ResetToDefault();
    Ps_OptionDoc::UnitName = Gk_String("meter");
    Ps_DocumentTag document(true, false);
    if (c.unit != ZILKUnitUnset) {
      ASSERT_TRUE(document.SetUnit(c.unit).IsSuccess());
    }
    document.UpdateUnitOption();
    double published = 0.0;
    ASSERT_TRUE(value->GetValue(published).IsSuccess());
    EXPECT_NEAR(published, c.option, 1e-9);
    EXPECT_EQ(Ps_OptionDoc::UnitName, Gk_String(c.name));
  }
  Ps_OptionDoc::UnitName = Gk_String("meter");
}

// A sample solid in a metre document converted to millimetres: every length by 1000, the body
// still valid, the document unit now the millimetre. The same unit, or a unit without a code,
// changes nothing.
TEST_F(DocumentUnits, ApplyingAUnitScalesTheBodiesOnce) {
  const int body = Import(tag_walk::OcctSample("wedge_ok.brep"));
  ASSERT_NE(body, 0);
  const double volume = zilkmil::testing::MassAmount(body);
  ASSERT_GT(volume, 0.0);
  Ps_DocumentTag document(true, false);
  ASSERT_TRUE(document.AddEntity(body));
  ASSERT_TRUE(document.SetUnit(ZILKUnitMeter).IsSuccess());

  EXPECT_TRUE(document.Apply(Gk_Unit::meter).IsSuccess());
  EXPECT_TRUE(document.Apply(Gk_Unit()).IsSuccess());
  EXPECT_NEAR(zilkmil::testing::MassAmount(body), volume, volume * 1e-9);

  EXPECT_TRUE(document.Apply(Gk_Unit::millimeter).IsSuccess());
  EXPECT_NEAR(zilkmil::testing::MassAmount(body), volume * 1e9, volume * 1e9 * 1e-6);
  EXPECT_EQ(zilkmil::testing::CheckFaults(body), 0u);
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(document.GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMillimeter);

  EXPECT_TRUE(document.Apply(Gk_Unit::millimeter).IsSuccess());
  EXPECT_NEAR(zilkmil::testing::MassAmount(body), volume * 1e9, volume * 1e9 * 1e-6);
}

// A metre document holding a free box and an assembly (a sub-assembly placed 5 m along x, the
// box in it 2 m along y) converted to millimetres: the bodies scaled once each, the placements'
// translations by 1000, the rotation kept. When the kernel refuses a placement, nothing changes:
// bodies, placements and the unit stay as they were, and the conversion fails.
TEST_F(DocumentUnits, ApplyingAUnitScalesTheAssembliesOrChangesNothing) {
  const struct { bool refused; } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    const int free = Import(tag_walk::OcctSample("wedge_ok.brep"));
    const int placed = Import(tag_walk::OcctSample("wedge_ok.brep"));
    ASSERT_NE(free, 0);
    ASSERT_NE(placed, 0);
    const double volume = zilkmil::testing::MassAmount(placed);
    int top = 0, sub = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
    const auto place = [](int assembly, int part, double x, double y) {
      ZILKMILMorphDef morph;
      morph.matrix[0][0] = morph.matrix[1][1] = 0.0;
      morph.matrix[0][1] = -1.0;  // a quarter turn about z
      morph.matrix[1][0] = 1.0;
      morph.matrix[0][3] = x;
      morph.matrix[1][3] = y;
      ZILKMILInstanceDef definition;
      definition.assembly = assembly;
      definition.part = part;
      EXPECT_EQ(ZILKMILCreateTransform(&morph, &definition.transform), zilkmil::kResultOk);
      int instance = 0;
      EXPECT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
      return instance;
    };
    const int outer = place(top, sub, 5.0, 0.0);
    const int inner = place(sub, placed, 0.0, 2.0);
    Ps_DocumentTag document(true, false);
    ASSERT_TRUE(document.AddEntity(free));
    ASSERT_TRUE(document.AddEntity(top));
    ASSERT_TRUE(document.SetUnit(ZILKUnitMeter).IsSuccess());

    zilktest::KernelScript script;
    if (c.refused) script.Answer("ZILKMILInstanceReplaceTransform", zilkmil::kResultBadTransform);
    const ZILPResult applied = document.Apply(Gk_Unit::millimeter);
    EXPECT_EQ(applied.IsSuccess(), !c.refused);

    const double scale = c.refused ? 1.0 : 1000.0;
    const auto translation = [](int instance) {
      ZILKMILInstanceDef data;
      EXPECT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
      ZILKMILMorphDef morph;
      EXPECT_EQ(ZILKMILTransformGetData(data.transform, &morph), zilkmil::kResultOk);
      return morph;
    };
    const ZILKMILMorphDef outerMorph = translation(outer), innerMorph = translation(inner);
    EXPECT_NEAR(outerMorph.matrix[0][3], 5.0 * scale, 1e-9 * scale);
    EXPECT_NEAR(innerMorph.matrix[1][3], 2.0 * scale, 1e-9 * scale);
    EXPECT_EQ(outerMorph.matrix[0][1], -1.0) << "the rotation stays";
    EXPECT_EQ(outerMorph.matrix[3][3], 1.0);
    const double cube = scale * scale * scale;
    EXPECT_NEAR(zilkmil::testing::MassAmount(free), volume * cube, volume * cube * 1e-6);
    EXPECT_NEAR(zilkmil::testing::MassAmount(placed), volume * cube, volume * cube * 1e-6);
    EXPECT_EQ(zilkmil::testing::CheckFaults(placed), 0u);
    ZILKUnit unit = ZILKUnitUnset;
    ASSERT_TRUE(document.GetUnit(unit).IsSuccess());
    EXPECT_EQ(unit, c.refused ? ZILKUnitMeter : ZILKUnitMillimeter);
  }
}

// A document without unit has nothing to convert from.
TEST_F(DocumentUnits, ADocumentWithoutUnitIsNotConverted) {
  const int body = Import(tag_walk::OcctSample("wedge_ok.brep"));
  const double volume = zilkmil::testing::MassAmount(body);
  Ps_DocumentTag document(true, false);
  ASSERT_TRUE(document.AddEntity(body));
  EXPECT_TRUE(document.Apply(Gk_Unit::millimeter).IsSuccess());
  EXPECT_NEAR(zilkmil::testing::MassAmount(body), volume, volume * 1e-9);
  ZILKUnit unit = ZILKUnitInch;
  (void)document.GetUnit(unit);
  EXPECT_EQ(unit, ZILKUnitUnset);
}

TEST(DocumentUnitsOptions, TheDefaultUnitIsTheMetre) {
  Ps_DocumentTag document(false, true);
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(document.GetDefaultUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMeter);
  EXPECT_TRUE(document.SetRequiredOptions(ZILKOptions()).IsSuccess());
}

}  // namespace
