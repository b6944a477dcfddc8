// Narrow names of layers and layer filters: whole names through a multibyte locale, and text the
// locale cannot convert refused instead of written out of bounds.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {

constexpr uint32_t kLayerNameOk = zilk_result::kSuccess;
constexpr uint32_t kLayerNameFail = zilk_result::kFailure;

// Switches LC_CTYPE for the length of a test and restores the one before.
class LayerNameLocale {
 public:
  // Calling setlocale with a null name only queries, and the string it returns may be overwritten
  // by the next call. It is therefore copied into before_ in the initializer, ahead of the switch
  // in the body.
  explicit LayerNameLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    // A locale that cannot be set leaves the current one in force and gives null, so tests check
    // Active() before relying on any conversion.
    active_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~LayerNameLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string before_;
  bool active_ = false;
};

// One face over the name operations of a layer and of a filter.
template <class T>
struct LayerNameOps;

// The specializations give both classes the same static calls, so one typed test body covers layer
// and filter. Make(nullptr) yields an object without a name.
template <>
struct LayerNameOps<ZILKGenericLayer> {
  static std::unique_ptr<ZILKGenericLayer> Make(const char* name) {
    return std::make_unique<ZILKGenericLayer>(0, name, nullptr, false, 0, nullptr);
  }
  static ZILPResult Set(ZILKGenericLayer& layer, const char* name) {
    return layer.SetLayerName(name);
  }
  static ZILPResult Set(ZILKGenericLayer& layer, const wchar_t* name) {
    return layer.SetLayerName(name);
  }
  static ZILPResult Get(const ZILKGenericLayer& layer, char*& name) {
    return layer.GetLayerName(name);
  }
  static std::wstring Wide(const ZILKGenericLayer& layer) {
    wchar_t* name = nullptr;
    if (layer.GetLayerName(name) != kLayerNameOk) return L"<none>";
    std::wstring copy(name);
    // A layer hands out a wide buffer that the caller must free, so it is deleted once copied.
    delete[] name;
    return copy;
  }
};

template <>
struct LayerNameOps<ZILKGenericLayerFilter> {
  static std::unique_ptr<ZILKGenericLayerFilter> Make(const char* name) {
    return std::make_unique<ZILKGenericLayerFilter>(
        name, false, ZILKGenericLayerFilter::LayerFilterType_Listed, 0, nullptr);
  }
  static ZILPResult Set(ZILKGenericLayerFilter& filter, const char* name) {
    return filter.SetName(name);
  }
  static ZILPResult Set(ZILKGenericLayerFilter& filter, const wchar_t* name) {
    return filter.SetName(name);
  }
  static ZILPResult Get(const ZILKGenericLayerFilter& filter, char*& name) {
    return filter.GetName(name);
  }
  static std::wstring Wide(const ZILKGenericLayerFilter& filter) {
    wchar_t* name = nullptr;
    // The filter returns its own stored string here, so deleting it as for the layer would destroy
    // the filter's name.
    return filter.GetName(name) == kLayerNameOk ? std::wstring(name) : L"<none>";
  }
};

// The narrow name, or "<none>" when refused (the out pointer must then be null).
template <class T>
std::string LayerNarrowName(const T& object) {
  // Starting from a non-null address gives the null check its meaning: a refused call has to write
  // null itself, not merely leave the pointer as it was.
  char sentinel[1] = {};
  char* name = sentinel;
  if (LayerNameOps<T>::Get(object, name) != kLayerNameOk) {
    EXPECT_EQ(name, nullptr);
    return "<none>";
  }
  std::string copy(name);
  delete[] name;
  return copy;
}

template <class T>
class LayerNameConversion : public ::testing::Test {};
using LayerNameTypes = ::testing::Types<ZILKGenericLayer, ZILKGenericLayerFilter>;
TYPED_TEST_SUITE(LayerNameConversion, LayerNameTypes);

// "été", "层" and a mixed name: characters of two and three bytes in UTF-8.
const struct {
  // The first name is three wide characters but five bytes, and the second two characters but six
  // bytes, so a narrow buffer sized by character count would cut them short.
  const char* narrow;
  const wchar_t* wide;
} kLayerUtf8Names[] = {
    {"\xc3\xa9t\xc3\xa9", L"\u00e9t\u00e9"},
    {"\xe5\x9b\xbe\xe5\xb1\x82", L"\u56fe\u5c42"},
    {"Ebene \xe2\x82\xac 2", L"Ebene \u20ac 2"},
    {"plain", L"plain"},
};

TYPED_TEST(LayerNameConversion, MultibyteNamesComeBackWhole) {
  using Ops = LayerNameOps<TypeParam>;
  // Conversion depends on the LC_CTYPE in force at the time of the call, so the guard is set up
  // before an object is made and lives until the end of the test.
  LayerNameLocale locale("C.UTF-8");
  ASSERT_TRUE(locale.Active()) << "the C.UTF-8 locale is part of the C library";
  for (const auto& c : kLayerUtf8Names) {
    SCOPED_TRACE(c.narrow);
    // Narrow in through the constructor and the setter, out both ways.
    const auto built = Ops::Make(c.narrow);
    EXPECT_EQ(Ops::Wide(*built), c.wide);
    EXPECT_EQ(LayerNarrowName(*built), c.narrow);
    const auto set = Ops::Make(nullptr);
    ASSERT_EQ(Ops::Set(*set, c.narrow).Code(), kLayerNameOk);
    EXPECT_EQ(Ops::Wide(*set), c.wide);
    // Wide in, narrow out.
    const auto wide = Ops::Make(nullptr);
    ASSERT_EQ(Ops::Set(*wide, c.wide).Code(), kLayerNameOk);
    EXPECT_EQ(LayerNarrowName(*wide), c.narrow);
  }
}

TYPED_TEST(LayerNameConversion, UnconvertibleNarrowNameIsRefusedAndTheOldNameKept) {
  using Ops = LayerNameOps<TypeParam>;
  // In order: a byte that never occurs in UTF-8, a lead byte without its follower, a three-byte
  // character cut after two bytes, and a follower without a lead. The first literal is split
  // because \xff followed directly by c would be read as one longer escape.
  const char* const invalid[] = {
      "ab\xff"
      "c",
      "\xc3", "x\xe2\x82", "\x80"};
  for (const char* locale : {"C.UTF-8", "C"}) {
    LayerNameLocale guard(locale);
    ASSERT_TRUE(guard.Active()) << locale;
    for (const char* name : invalid) {
      SCOPED_TRACE(testing::Message() << locale << " " << testing::PrintToString(name));
      const auto built = Ops::Make(name);
      EXPECT_EQ(Ops::Wide(*built), L"<none>") << "the constructor leaves it unnamed";
      const auto named = Ops::Make("Old");
      EXPECT_EQ(Ops::Set(*named, name).Code(), kLayerNameFail);
      EXPECT_EQ(Ops::Wide(*named), L"Old");
    }
  }
  // Bytes above ASCII mean nothing in the "C" locale, even when they are valid UTF-8.
  LayerNameLocale guard("C");
  const auto named = Ops::Make("Old");
  EXPECT_EQ(Ops::Set(*named, kLayerUtf8Names[0].narrow).Code(), kLayerNameFail);
  EXPECT_EQ(Ops::Wide(*named), L"Old");
}

TYPED_TEST(LayerNameConversion, UnconvertibleWideNameHasNoNarrowForm) {
  using Ops = LayerNameOps<TypeParam>;
  const wchar_t loneSurrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  const struct {
    const char* locale;
    const wchar_t* name;
  } cases[] = {
      {"C.UTF-8", loneSurrogate},
      {"C.UTF-8", L"x\xDFFF"},
      {"C", L"\u00e9t\u00e9"},
      {"C", L"Ebene \u20ac"},
  };
  for (const auto& c : cases) {
    LayerNameLocale guard(c.locale);
    ASSERT_TRUE(guard.Active()) << c.locale;
    SCOPED_TRACE(c.locale);
    const auto object = Ops::Make(nullptr);
    // The setter succeeds in both locales; the refusal comes only when the narrow name is
    // requested, and it leaves the stored name intact.
    ASSERT_EQ(Ops::Set(*object, c.name).Code(), kLayerNameOk) << "wide names are taken as they are";
    EXPECT_EQ(LayerNarrowName(*object), "<none>");
    EXPECT_EQ(Ops::Wide(*object), c.name) << "the wide name stays";
  }
  // ASCII text still converts in the "C" locale, so only the characters beyond it cause the
  // refusals above.
  LayerNameLocale guard("C");
  const auto ascii = Ops::Make(nullptr);
  ASSERT_EQ(Ops::Set(*ascii, L"Plain 1").Code(), kLayerNameOk);
  EXPECT_EQ(LayerNarrowName(*ascii), "Plain 1");
}

}  // namespace
