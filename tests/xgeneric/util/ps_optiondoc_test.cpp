// The connector's options and observables as registered at session start.
#include "util/ps_optiondoc.h"

#include <string>

#include "connector_fixture.h"
#include "gk/gk_observabledoc.h"
#include "gk/gk_optiondoc.h"
#include "zilkbase/zilk_option_name.h"

namespace {

using ConnectorOptions = ConnectorSession;

TEST_F(ConnectorOptions, DefaultsAfterStart) {
  const struct {
    Gk_Option* option;
    double value;
  } numbers[] = {{Ps_OptionDoc::MaxSewTol, 0.01},
                 {Ps_OptionDoc::MinSewTol, 1e-06},
                 {Ps_OptionDoc::SewTolStep, 10.0},
                 {Ps_OptionDoc::TrimSurfBsurfMaxTol, 0.0001},
                 {Ps_OptionDoc::GenericFileUnitValue, 1000.0},
                 {Ps_OptionDoc::ApproxSurfTolMax, 0.001},
                 {Ps_OptionDoc::SaveVersion, 0.0},
                 {Ps_OptionDoc::SaveMode, 0.0}};
  for (const auto& n : numbers) {
    ASSERT_NE(n.option, nullptr);
    // No default in the table is -1, so a value that GetValue failed to write cannot pass.
    double value = -1.0;
    ASSERT_TRUE(n.option->GetValue(value).IsSuccess());
    EXPECT_EQ(value, n.value) << std::wstring(n.option->GetName()).size();
  }
  int version = -1;
  // The same option was read as a double above; the int overload must give the same zero.
  ASSERT_TRUE(Ps_OptionDoc::SaveVersion->GetValue(version).IsSuccess());
  EXPECT_EQ(version, 0);

  const struct {
    Gk_Option* option;
    bool value;
  } switches[] = {{Ps_OptionDoc::DoHealing, true},
                  {Ps_OptionDoc::SewBody, true},
                  {Ps_OptionDoc::MakeG1, true},
                  {Ps_OptionDoc::TranslateAssemblyFeatures, true},
                  {Ps_OptionDoc::ImportModeSolidWire, true},
                  {Ps_OptionDoc::AbsolutelyNoHealing, false},
                  {Ps_OptionDoc::UseNativeRegion, false},
                  {Ps_OptionDoc::DeepHealing, false},
                  {Ps_OptionDoc::CheckAndFixReverseBody, false}};
  for (const auto& s : switches) {
    ASSERT_NE(s.option, nullptr);
    // Starts at the opposite of the expected value, so the check passes only if GetValue wrote the
    // answer.
    bool value = !s.value;
    ASSERT_TRUE(s.option->GetValue(value).IsSuccess());
    EXPECT_EQ(value, s.value);
  }
}

TEST_F(ConnectorOptions, EveryOptionOfTheTableIsRegistered) {
  // An exact count: adding an option to the table or taking one out means changing this number
  // too.
  EXPECT_EQ(Ps_OptionDoc::GetOptionCount(), 140);
  // Options whose handle is not kept are still found by key.
  const wchar_t* notKept[] = {ZILKOptionName::XGeneric_Import_ApplyScale_true_Value,
                              ZILKOptionName::XGeneric_Import_Mode_Free,
                              ZILKOptionName::XGeneric_Import_ExplodeIfFailed};
  for (const wchar_t* key : notKept) EXPECT_NE(Gk_OptionDoc::fetchOption(key), nullptr);
  double scale = 0.0;
  // Despite the ending of its key, this option holds a number and is read as a double.
  ASSERT_TRUE(Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_ApplyScale_true_Value)
                  ->GetValue(scale)
                  .IsSuccess());
  EXPECT_EQ(scale, 0.001);
}

// Session start leaves these two unset, so code that uses them has to cope with a null option and
// an empty wrapper.
TEST_F(ConnectorOptions, StaticsNeverFilledStayEmpty) {
  EXPECT_EQ(Ps_OptionDoc::DeleteRedundantTopol, nullptr);
  EXPECT_TRUE(Ps_OptionDoc::ImportPCurvePhase.isEmpty());
}

TEST_F(ConnectorOptions, ObservablesAreRegisteredWithTheirTypes) {
  const struct {
    // Held by reference, so the loop looks at the registered statics themselves and not at copies.
    const Gk_ObsWraper& wrapper;
    int type;
  } cases[] = {{Ps_OptionDoc::WritePhase, 3},
               {Ps_OptionDoc::HealPhase, 3},
               {Ps_OptionDoc::StitchPhase, 3},
               {Ps_OptionDoc::ErrorMsg, 2}};
  for (const auto& c : cases) {
    EXPECT_FALSE(c.wrapper.isEmpty());
    EXPECT_EQ(c.wrapper.type(), c.type);
    // Compares addresses: looking the name up must lead to the very observable the wrapper holds,
    // not to another of the same name.
    EXPECT_EQ(Gk_ObservableDoc::fetchObservable(c.wrapper.name().c_str()), c.wrapper.observable());
  }
}

TEST_F(ConnectorOptions, FetchConnectorOptionsHoldsOnlyTheConnectorsPath) {
  const ZILKDynamicArray<Gk_Option*> options = FetchConnectorOptions();
  // Keeps the loop below from passing on an empty or nearly empty list.
  EXPECT_GT(options.Count(), 100);
  bool sawMaxSewTol = false;
  for (Gk_Option* option : options) {
    const std::wstring& name = option->GetName();
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a name with this prefix and npos for any other.
    EXPECT_EQ(name.rfind(L"/XGeneric", 0), 0u);
    EXPECT_NE(name, L"TranslateAssemblyFeatures");
    EXPECT_NE(name, L"CheckAndFixReverseBody");
    EXPECT_NE(name, L"DeepHealing");
    // Matched by address, which shows that the list hands out the same option objects as the
    // static handles.
    sawMaxSewTol = sawMaxSewTol || option == Ps_OptionDoc::MaxSewTol;
  }
  EXPECT_TRUE(sawMaxSewTol);
}

// A plain test without the session fixture, since the unit name must be there before any connector
// start in this test.
TEST(ConnectorOptionsUnit, UnitNameIsMeterFromLoad) {
  EXPECT_EQ(Ps_OptionDoc::UnitName.str(), "meter");
}

}  // namespace
