// Units, text and the import context's unit morph.
#include "gk/gk_unit.h"

#include <gtest/gtest.h>

#include "gk/gk_importcontext.h"
#include "gk/gk_string.h"

TEST(Gk_Unit, MapToConvertsLengthsBetweenUnits) {
  const struct {
    Gk_Unit from, to;
    double factor;
  } cases[] = {
      {Gk_Unit::millimeter, Gk_Unit::meter, 1e-3},
      {Gk_Unit::meter, Gk_Unit::millimeter, 1e3},
      {Gk_Unit::inch, Gk_Unit::millimeter, 25.4},
      {Gk_Unit::foot, Gk_Unit::inch, 12.0},
      {Gk_Unit(), Gk_Unit::meter, 1.0},  // nothing to convert
  };
  // The tolerance is relative, since the factors run from 1e-3 to 1e3. An unset unit on one side
  // gives the factor 1, not an error.
  for (const auto& c : cases) EXPECT_NEAR(c.from.mapTo(c.to), c.factor, 1e-12 * c.factor);
  EXPECT_FALSE(Gk_Unit().IsSet());
  EXPECT_TRUE(Gk_Unit::meter.IsSet());
  EXPECT_EQ(Gk_Unit::meter.getName(), Gk_String("meter"));
  EXPECT_EQ(Gk_Unit::fromName("inch"), Gk_Unit::inch);
  EXPECT_FALSE(Gk_Unit::fromName("parsec").IsSet());
}

TEST(Gk_ImportContext, UnitMorphScalesSourceLengthsToTarget) {
  // There are no documents at these addresses. The context may store and return the pointers but
  // must not dereference them in anything this test calls.
  auto* target = reinterpret_cast<ZILKDocument*>(0x10);
  auto* source = reinterpret_cast<ZILKDocument*>(0x20);
  Gk_ImportContext plain(target, source);
  EXPECT_EQ(plain.getTarget(), target);
  EXPECT_EQ(plain.getSource(), source);
  EXPECT_TRUE(plain.getMorph().isIdentity());

  Gk_ImportContext scaled(target, source, Gk_Unit::inch, Gk_Unit::millimeter);
  EXPECT_NEAR(scaled.getUnitScale(), 25.4, 1e-12);
  // A length of 2 inches becomes 2 x 25.4 = 50.8 millimetres, and the zero coordinate shows there
  // is no shift.
  ZILKPoint3D p = scaled.getMorph().applyToPoint(ZILKPoint3D(1, 0, 2));
  EXPECT_NEAR(p.x(), 25.4, 1e-12);
  EXPECT_NEAR(p.z(), 50.8, 1e-12);
}

TEST(Gk_String, WideAndUtf8RoundTrip) {
  // The characters take one, two, three and four bytes in UTF-8. Where wchar_t has 16 bits the
  // last one is a surrogate pair, which must survive as well.
  const std::wstring wide = L"/XGeneric/\u00e9t\u00e9/\u4e2d/\U0001F600";
  Gk_String s(wide);
  EXPECT_EQ(s.toWide(), wide);
  EXPECT_EQ(Gk_String("meter").toWide(), L"meter");
  EXPECT_TRUE(Gk_String(static_cast<const char*>(nullptr)).isEmpty());
  // A cut or broken sequence becomes one replacement character, never a read past the end.
  EXPECT_EQ(Gk_String(std::string("a\xE4\xB8")).toWide(), std::wstring(L"a\uFFFD\uFFFD"));
  // The byte FF cannot occur in UTF-8, and decoding has to resume at the very next byte, so the z
  // is kept.
  EXPECT_EQ(Gk_String(std::string("\xFFz")).toWide(), std::wstring(L"\uFFFDz"));
}
