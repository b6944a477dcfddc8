// Options: typed values, add and look-up by name, enumeration, wrong-type reads and writes.
#include "zilkbase/zilk_options.h"

#include <gtest/gtest.h>

#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"

namespace {

// The argument's C++ type fixes the option's type: text, double, int and bool here. Options come
// back through a pointer that is then read and written with typed calls.
TEST(ZILKOptions, AddLookUpAndTypedGet) {
  ZILKOptions options;
  ASSERT_TRUE(options.AddOption("WriteProcessor", "GENERIC/IGES 3.0").IsSuccess());
  ASSERT_TRUE(options.AddOption("WriteTolInMm", 1e-05).IsSuccess());
  ASSERT_TRUE(options.AddOption("WriteTrimCurvePreference", 2).IsSuccess());
  ASSERT_TRUE(options.AddOption(ZILKOptionName::UseNewApi, true).IsSuccess());

  ZILKOption* option = nullptr;
  // Added through the name constant and found through a wide literal: look-up goes by the name's
  // text, not by the form it was passed in.
  ASSERT_TRUE(options.GetOption(L"UseNewApi", option).IsSuccess());
  bool b = false;
  EXPECT_TRUE(option->GetValue(b).IsSuccess());
  EXPECT_TRUE(b);

  ASSERT_TRUE(options.GetOption("WriteProcessor", option).IsSuccess());
  ZILKString text;
  EXPECT_TRUE(option->GetValue(text).IsSuccess());
  EXPECT_EQ(text, ZILKString("GENERIC/IGES 3.0"));
  // Narrow and wide text are one option type, so this write is accepted, while the int on the next
  // line is refused.
  EXPECT_TRUE(option->SetValue(L"GENERIC").IsSuccess());
  EXPECT_FALSE(option->SetValue(2).IsSuccess());

  // Names are case-sensitive. The pointer still held the option found before, so the null check
  // shows that a failed look-up clears it.
  EXPECT_EQ(options.GetOption("writeprocessor", option).Code(), zilk_result::kNotFound);
  EXPECT_EQ(option, nullptr);
  EXPECT_EQ(options.AddOption("", 1).Code(), zilk_result::kNullArgument);
}

// Runs each stored type against all four typed reads and one int write. Just the matching read may
// succeed: nothing is converted, not even the int 3 to a double.
TEST(ZILKOption, ReadOrWriteOfAnotherTypeFails) {
  struct Case {
    const char* what;
    ZILKValue stored;
  };
  const Case cases[] = {{"bool", ZILKValue(true)},
                        {"int", ZILKValue(3)},
                        {"double", ZILKValue(0.5)},
                        {"text", ZILKValue("x")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKOption option("opt", c.stored);
    bool b = false;
    // The starting values differ from the stored 3 and "x", so an out value overwritten by a
    // failed read would show.
    int i = -7;
    double d = -7.0;
    ZILKString s("keep");
    const bool isBool = c.stored.GetType() == ZILKValue::Type::kBool;
    const bool isInt = c.stored.GetType() == ZILKValue::Type::kInt;
    const bool isDouble = c.stored.GetType() == ZILKValue::Type::kDouble;
    const bool isText = c.stored.GetType() == ZILKValue::Type::kString;
    EXPECT_EQ(option.GetValue(b).IsSuccess(), isBool);
    EXPECT_EQ(option.GetValue(i).IsSuccess(), isInt);
    EXPECT_EQ(option.GetValue(d).IsSuccess(), isDouble);
    EXPECT_EQ(option.GetValue(s).IsSuccess(), isText);
    if (!isInt) {
      EXPECT_EQ(i, -7);  // a failed read leaves the out value alone
    }
    if (!isText) {
      EXPECT_EQ(s, ZILKString("keep"));
    }
    EXPECT_EQ(option.SetValue(ZILKValue(42)).IsSuccess(), isInt);
    // Reading into a ZILKValue works whatever the stored type, which lets one check cover all
    // cases. The int case is skipped below because it now holds 42.
    ZILKValue now;
    ASSERT_TRUE(option.GetValue(now).IsSuccess());
    if (!isInt) {
      EXPECT_EQ(now, c.stored);  // the refused write changed nothing
    }
  }
}

// An option made from a name alone has no value, so a read reports kNotFound. The first write also
// settles the type: after 0.01 it is a double and refuses a bool.
TEST(ZILKOption, UntypedOptionTakesFirstWrite) {
  ZILKOption option(ZILKOptionName::XGeneric_MaxSewTol);
  double d = 1.0;
  EXPECT_EQ(option.GetValue(d).Code(), zilk_result::kNotFound);
  ASSERT_TRUE(option.SetValue(0.01).IsSuccess());
  EXPECT_TRUE(option.GetValue(d).IsSuccess());
  EXPECT_EQ(d, 0.01);
  EXPECT_FALSE(option.SetValue(true).IsSuccess());
  EXPECT_EQ(option.GetName(), ZILKString("/XGeneric/MaxSewTol"));
}

// Adding "a" again changes it from the int 1 to the double 2.5 but keeps its first place, so the
// count stays at 2 and "a" still comes before "b".
TEST(ZILKOptions, AddingAgainReplacesAndEnumerationKeepsOrder) {
  ZILKOptions options;
  (void)options.AddOption("a", 1);
  (void)options.AddOption("b", true);
  (void)options.AddOption("a", 2.5);  // same name: new value and type
  EXPECT_EQ(options.GetCount(), 2);
  // The copy has a list of its own: "c" goes into it and the source still counts 2.
  ZILKOptions copy = options;
  (void)copy.AddOption("c", 3);
  EXPECT_EQ(options.GetCount(), 2);

  // Sets the enumeration to the start; each GetNext() then moves on by one and returns false after
  // the last option.
  options.InitEnumeration();
  ZILKOption* option = nullptr;
  ASSERT_TRUE(options.GetNext(option));
  EXPECT_EQ(option->GetName(), ZILKString("a"));
  double d = 0;
  EXPECT_TRUE(option->GetValue(d).IsSuccess());
  EXPECT_EQ(d, 2.5);
  ASSERT_TRUE(options.GetNext(option));
  EXPECT_EQ(option->GetName(), ZILKString("b"));
  EXPECT_FALSE(options.GetNext(option));
}

// The key text cannot be worked out from the constant's name: an underscore stands for a slash in
// most places but for a dot before "false" and "true", and some keys have no path at all.
TEST(ZILKOptionName, KeysFollowTheConnectorPaths) {
  EXPECT_EQ(ZILKString(ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch),
            ZILKString("/XGeneric/Import/Mode/Solid/Tplgy.false/Trim.true/Stitch"));
  EXPECT_EQ(ZILKString(ZILKOptionName::XGeneric_TrimSurf_Bsurf),
            ZILKString("/XGeneric/TrimSurf/Bsurf"));
  EXPECT_EQ(ZILKString(ZILKOptionName::TranslateFreePoints), ZILKString("TranslateFreePoints"));
}

}  // namespace
