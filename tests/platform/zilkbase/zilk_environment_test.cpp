// Environment reads: not set is the general failure; malformed text is refused; types parse.
#include "zilkbase/zilk_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets one process-wide variable to various texts and reads it through GetVariable, where the type
// of the output selects how the text is parsed. An unset variable, an unusable name and text that
// does not parse give three different result codes, and the refused reads checked here leave their
// output unchanged. The fixture removes the variable after each test so that its value does not
// reach the next.
constexpr const char* kName = "ZILK_ENVIRONMENT_TEST_VARIABLE";

class ZILKEnvironmentTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv(kName); }
  // The last argument lets setenv overwrite, so a test can set several texts in turn.
  void Set(const char* text) { ::setenv(kName, text, 1); }
};

TEST_F(ZILKEnvironmentTest, UnsetVariableIsTheGeneralFailure) {
  ::unsetenv(kName);
  bool b = true;
  EXPECT_EQ(ZILKEnvironment::GetVariable(kName, b).Code(), zilk_result::kFailure);
  EXPECT_TRUE(b);
  ZILKString s;
  EXPECT_EQ(ZILKEnvironment::GetVariable("", s).Code(), zilk_result::kNullArgument);
  // Environment entries have the form name=value, so a name cannot contain an equals sign.
  EXPECT_EQ(ZILKEnvironment::GetVariable("A=B", s).Code(), zilk_result::kNullArgument);
}

TEST_F(ZILKEnvironmentTest, BooleanTexts) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  };
  // Letter case and surrounding blanks do not matter, but the whole word must match, so "truex" is
  // refused. A variable set to empty text is an invalid value, not an unset one.
  const Case cases[] = {{"1", true, true},   {"TRUE", true, true},   {" yes ", true, true},
                        {"on", true, true},  {"0", true, false},     {"False", true, false},
                        {"no", true, false}, {"OFF", true, false},   {"", false, false},
                        {"2", false, false}, {"truex", false, false}};
  for (const Case& c : cases) {
    Set(c.text);
    // Starts as the opposite of the expected value, so a success must have written it and a
    // refusal must have kept it.
    bool value = !c.value;
    const ZILPResult r = ZILKEnvironment::GetVariable(kName, value);
    EXPECT_EQ(r.IsSuccess(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(r.Code(), zilk_result::kInvalidValue) << c.text;
      EXPECT_EQ(value, !c.value) << c.text;  // untouched
    }
  }
}

TEST_F(ZILKEnvironmentTest, NumbersAndText) {
  Set("42");
  int i = 0;
  EXPECT_TRUE(ZILKEnvironment::GetVariable(kName, i).IsSuccess());
  EXPECT_EQ(i, 42);
  // Too large for a 32-bit int, whose maximum is 2147483647; it is refused rather than cut down.
  Set("99999999999");
  EXPECT_EQ(ZILKEnvironment::GetVariable(kName, i).Code(), zilk_result::kInvalidValue);
  Set("4x");
  EXPECT_EQ(ZILKEnvironment::GetVariable(kName, i).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(i, 42);
  Set("2.5e-3");
  double d = 0;
  EXPECT_TRUE(ZILKEnvironment::GetVariable(kName, d).IsSuccess());
  EXPECT_EQ(d, 2.5e-3);
  // The C library's number parsing accepts this word, but the read refuses values that are not
  // finite.
  Set("inf");
  EXPECT_EQ(ZILKEnvironment::GetVariable(kName, d).Code(), zilk_result::kInvalidValue);
  // The two escaped bytes are the UTF-8 form of U+00E9, so the text must be decoded as UTF-8 to
  // match.
  Set("/tmp/journal \xC3\xA9.txt");
  ZILKString s;
  EXPECT_TRUE(ZILKEnvironment::GetVariable(kName, s).IsSuccess());
  EXPECT_EQ(s, ZILKString(L"/tmp/journal \u00E9.txt"));
}

}  // namespace
