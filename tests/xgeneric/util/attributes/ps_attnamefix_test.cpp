// The name-character fix: who decides whether it applies (the environment variable before the
// option), what it replaces, and the one warning that reports a change with both texts whole.
#include "util/attributes/ps_attnamefix.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "ps_atttext_fixture.h"
#include "util/ps_optiondoc.h"

namespace {

constexpr char kNameFixVariable[] = "DisableAttributeNamesFix";

// Sets (or removes) the environment variable for its lifetime and restores what was there.
class NameFixEnvironment {
 public:
  explicit NameFixEnvironment(const char* value) {
    if (const char* old = std::getenv(kNameFixVariable)) saved_ = old;
    if (value != nullptr) {
      ::setenv(kNameFixVariable, value, 1);
    } else {
      ::unsetenv(kNameFixVariable);
    }
  }
  NameFixEnvironment(const NameFixEnvironment&) = delete;
  NameFixEnvironment& operator=(const NameFixEnvironment&) = delete;
  ~NameFixEnvironment() {
    if (saved_) {
      ::setenv(kNameFixVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(kNameFixVariable);
    }
  }

 private:
  std::optional<std::string> saved_;
};

ZILKString NameFixWarning(const ZILKString& before, const ZILKString& after) {
  return ZILKString(L"Invalid character in Name attribute, changed from ") + before +
         ZILKString(L" to ") + after;
}

class NameFix : public AttTextSession {
 protected:
  void SetOption(bool disable) {
    ASSERT_NE(Ps_OptionDoc::DisableAttributeNamesFix, nullptr);
    ASSERT_TRUE(Ps_OptionDoc::DisableAttributeNamesFix->SetValue(disable).IsSuccess());
  }
  void TearDown() override {
    if (Ps_OptionDoc::DisableAttributeNamesFix != nullptr) {
      Ps_OptionDoc::DisableAttributeNamesFix->ResetToDefault();
    }
    AttTextSession::TearDown();
  }
  // The narrow name the kernel holds for the entity.
  static std::string StoredName(int entity) {
    char* raw = nullptr;
    if (!Ps_AttName::Instance().Get(entity, raw)) return "<none>";
    const std::string text(raw);
    EXPECT_EQ(ZILKMILMemoryRelease(raw), zilkmil::kResultOk);
    return text;
  }
};

// The environment variable decides whenever it reads as a bool; otherwise the option does.
TEST_F(NameFix, EnvironmentDecidesBeforeTheOption) {
  struct Row {
    const char* environment;  // null: not set
    bool option;
    bool fixed;
  };
  const Row rows[] = {
      {nullptr, false, true}, {nullptr, true, false}, {"false", true, true},
      {"0", true, true},      {"true", false, false}, {"TRUE", true, false},
      {"maybe", true, false}, {"maybe", false, true}, {"", false, true},
  };
  const ZILKString name(L"bolt/M8:long");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("environment ") + (row.environment ? row.environment : "unset") +
                 ", option " + (row.option ? "true" : "false"));
    const NameFixEnvironment environment(row.environment);
    SetOption(row.option);
    EXPECT_EQ(Ps_AttNameFix::Applies(), row.fixed);
    const int face = Entity(kFace);
    AttTextWarnings warnings;
    ASSERT_TRUE(Ps_AttName::Instance().Set(face, name));
    if (row.fixed) {
      EXPECT_EQ(StoredName(face), "bolt_M8_long");
      ASSERT_EQ(warnings.Texts().size(), 1u);
      EXPECT_EQ(warnings.Texts()[0], NameFixWarning(name, ZILKString(L"bolt_M8_long")));
    } else {
      EXPECT_EQ(StoredName(face), "bolt/M8:long");
      EXPECT_TRUE(warnings.Texts().empty());
    }
  }
}

// Names and aliases through each of the three writers: every character of the set replaced, one
// warning per changed text, none for a clean one.
TEST_F(NameFix, WritersReplaceTheSetAndWarnOncePerChange) {
  const NameFixEnvironment unset(nullptr);
  struct Row {
    const char* writer;
    const wchar_t* given;
    const wchar_t* stored;
    const wchar_t* warnedBefore;  // null: no warning
  };
  const Row rows[] = {
      {"name", L"a*b/c\\d?e:f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j", L"a*b/c\\d?e:f\"g<h>i|j"},
      {"name", L"Flansch-12 (A).v2", L"Flansch-12 (A).v2", nullptr},
      {"name", L"//::", L"____", L"//::"},
      {"alias", L"a*b/c\\d?e:f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j", L"a*b/c\\d?e:f\"g<h>i|j"},
      {"alias", L"Kante 7", L"Kante 7", nullptr},
      // The narrow alias holds ASCII: a non-ASCII character becomes '?', and the fix sees that.
      {"alias", L"Bohrung \u00d810/2", L"Bohrung _10_2", L"Bohrung ?10/2"},
      {"unicode alias", L"a*b/c\\d?e:f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j", L"a*b/c\\d?e:f\"g<h>i|j"},
      // The Unicode alias keeps its non-ASCII characters.
      {"unicode alias", L"Bohrung \u00d810/2 \U0001F600", L"Bohrung \u00d810_2 \U0001F600",
       L"Bohrung \u00d810/2 \U0001F600"},
      {"unicode alias", L"\u00e9t\u00e9", L"\u00e9t\u00e9", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.writer) + " " + ZILKString(row.given).ToUTF8());
    const ZILKString given(row.given);
    const int vertex = Entity(kVertex);
    AttTextWarnings warnings;
    ZILKString stored;
    const std::string writer = row.writer;
    if (writer == "name") {
      ASSERT_TRUE(Ps_AttName::Instance().Set(vertex, given));
      stored = ZILKString(StoredName(vertex).c_str());
    } else if (writer == "alias") {
      ASSERT_TRUE(Ps_AttAlias::Instance().Set(vertex, given));
      ASSERT_TRUE(Ps_AttAlias::Instance().Get(vertex, stored));
    } else {
      ASSERT_TRUE(Ps_AttUnicodeAlias::Instance().Set(vertex, given));
      ASSERT_TRUE(Ps_AttUnicodeAlias::Instance().Get(vertex, stored));
    }
    EXPECT_EQ(stored, ZILKString(row.stored));
    if (row.warnedBefore == nullptr) {
      EXPECT_TRUE(warnings.Texts().empty());
    } else {
      ASSERT_EQ(warnings.Texts().size(), 1u);
      EXPECT_EQ(warnings.Texts()[0],
                NameFixWarning(ZILKString(row.warnedBefore), ZILKString(row.stored)));
    }
  }
}

// A long name of three-byte characters with a slash: its UTF-8 forms before and after outgrow a
// message sized by twice the name's character count, yet the warning holds both whole, and the
// stored name is the fixed one in full.
TEST_F(NameFix, LongNonAsciiNameReachesTheWarningWhole) {
  const NameFixEnvironment unset(nullptr);
  const ZILKString head(std::wstring(600, L'\u20ac').c_str());
  const ZILKString name = head + ZILKString(L"/") + AttTextNonAscii(600);
  const ZILKString fixed = head + ZILKString(L"_") + AttTextNonAscii(600);
  AttTextWarnings warnings;
  ASSERT_TRUE(Ps_AttName::Instance().Set(body_, name));
  ASSERT_EQ(warnings.Texts().size(), 1u);
  EXPECT_EQ(warnings.Texts()[0], NameFixWarning(name, fixed));
  EXPECT_EQ(StoredName(body_), fixed.ToUTF8());
}

// Nothing is fixed, nor reported, for a name that is not written: an empty name, an entity
// outside the owners, or a Unicode alias too long for its buffer.
TEST_F(NameFix, NoWarningWithoutAWrite) {
  const NameFixEnvironment unset(nullptr);
  AttTextWarnings warnings;
  EXPECT_TRUE(Ps_AttName::Instance().Set(body_, ZILKString()));
  EXPECT_FALSE(Ps_AttAlias::Instance().Set(assembly_, ZILKString(L"a/b")));
  const ZILKString tooLong = ZILKString(L"a/") + AttTextNonAscii(1100);
  const int edge = Entity(kEdge);
  EXPECT_FALSE(Ps_AttUnicodeAlias::Instance().Set(edge, tooLong));
  EXPECT_EQ(AttTextCount(edge, Ps_AttUnicodeAlias::Instance().GetAttribDef()), 0);
  EXPECT_TRUE(warnings.Texts().empty());
}

}  // namespace
