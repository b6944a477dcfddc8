// Wide strings: construction from every form, conversions that never overflow a caller's buffer.
#include "zilkbase/zilk_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "zilkbase/zilk_dynamic_array.h"

namespace {

// One text in three encodings must give equal strings. Length() counts wchar_t units, so 7 relies
// on a 32-bit wchar_t in which the astral character takes one unit.
TEST(ZILKString, NarrowWideAndUTF16FormsAgree) {
  // The literal is split because a hex escape runs on through every hex digit, and the "e" that
  // follows would be read as part of it.
  const ZILKString narrow(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xF0\x9F\x99\x82");  // UTF-8, one astral char
  const ZILKString wide(L"Gr\u00FC\u00DFe \U0001F642");
  const ZILKString utf16(u"Gr\u00FC\u00DFe \U0001F642");
  EXPECT_EQ(narrow, wide);
  EXPECT_EQ(utf16, wide);
  EXPECT_EQ(wide.Length(), 7u);
  EXPECT_EQ(wide.getConvertToUTF16Size(), 9u);       // one surrogate pair and the null
  EXPECT_EQ(wide.getConvertToMultiByteSize(), 13u);  // 4 ASCII + 2 + 2 + 4 bytes and the null
}

TEST(ZILKString, UTF16RoundTripThroughKernelBuffer) {
  const ZILKString text(L"A\u00E9\U00010348z");
  // The reported size includes the closing null, so the buffer needs no extra element and its last
  // unit is 0.
  std::vector<unsigned short> buffer(text.getConvertToUTF16Size());
  ASSERT_TRUE(text.convertToUTF16(buffer.data(), buffer.size()).IsSuccess());
  // U+10348 less 0x10000 is 0x348: its upper ten bits are 0, giving 0xD800, and its lower ten are
  // 0x348, giving 0xDC00 + 0x348 = 0xDF48.
  EXPECT_EQ(buffer[2], 0xD800);
  EXPECT_EQ(buffer[3], 0xDF48);
  EXPECT_EQ(buffer.back(), 0);
  EXPECT_EQ(ZILKString::FromUTF16(buffer.data()), text);
  EXPECT_EQ(text.ToUTF8(), "A\xC3\xA9\xF0\x90\x8D\x88z");
}

// Tries every size from 0 to one below the need. Each must fail and leave the buffer as it was,
// without even a truncated result.
TEST(ZILKString, ConversionIntoShortBufferFailsWithoutWriting) {
  const ZILKString text(L"abc\U0001F642");  // needs 6 units: a, b, c, pair, null
  struct Case {
    const char* what;
    size_t needed;
    std::function<ZILPResult(size_t, void*)> convert;
    size_t unit;
  };
  // Sizes are in units of the target form, null included: 3 + 2 + 1 for UTF-16, 3 + 1 + 1 for wide
  // and 3 + 4 + 1 for UTF-8. The unit field turns them into bytes.
  const Case cases[] = {
      {"utf16", 6,
       [&](size_t n, void* b) { return text.convertToUTF16(static_cast<unsigned short*>(b), n); },
       2},
      {"wide", 5,
       [&](size_t n, void* b) { return text.convertToWideCharacter(static_cast<wchar_t*>(b), n); },
       sizeof(wchar_t)},
      {"utf8", 8,
       [&](size_t n, void* b) { return text.convertToMultiByte(static_cast<char*>(b), n); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t size = 0; size < c.needed; ++size) {
      // An exact-size heap block: ASan reports any write past it.
      std::vector<unsigned char> sentinel(size * c.unit + 1, 0xAB);
      // The one byte beyond the stated size is compared too, so a write just past the end shows
      // even without ASan.
      unsigned char* block = new unsigned char[size * c.unit + 1];
      std::memset(block, 0xAB, size * c.unit + 1);
      const ZILPResult r = c.convert(size, block);
      EXPECT_EQ(r.Code(), zilk_result::kInvalidValue) << "size " << size;
      EXPECT_EQ(std::memcmp(block, sentinel.data(), size * c.unit + 1), 0) << "size " << size;
      delete[] block;
    }
    std::vector<unsigned char> exact(c.needed * c.unit);
    EXPECT_TRUE(c.convert(c.needed, exact.data()).IsSuccess());
    // A null buffer has its own code, even when the stated size would be enough.
    EXPECT_EQ(c.convert(c.needed, nullptr).Code(), zilk_result::kNullArgument);
  }
}

TEST(ZILKString, MalformedInputBecomesReplacementCharacter) {
  // 0xD800 opens a surrogate pair, but 0x42 cannot complete it. Only the lone unit is replaced,
  // and the "B" after it is kept.
  const unsigned short lone[] = {0x41, 0xD800, 0x42, 0};
  EXPECT_EQ(ZILKString::FromUTF16(lone), ZILKString(L"A\uFFFDB"));
  // 0xFF never occurs in UTF-8, and 0xC3 needs a second byte that the end of the text cuts off;
  // each becomes one replacement character.
  EXPECT_EQ(ZILKString("a\xFF"
                       "b\xC3"),
            ZILKString(L"a\uFFFDb\uFFFD"));
  EXPECT_EQ(ZILKString("\xC0\xAF"), ZILKString(L"\uFFFD"));  // overlong form
  EXPECT_EQ(ZILKString(static_cast<const char*>(nullptr)), ZILKString());
}

TEST(ZILKString, ComparisonConcatenationAndSlicing) {
  ZILKString name(L"part;rev");
  EXPECT_EQ(name.Find(L';'), 4);
  EXPECT_EQ(name.Find(L'x'), -1);
  EXPECT_EQ(name.SubString(0, 4), ZILKString("part"));
  // A count past the end is cut to what remains, here three characters; a start past the end gives
  // an empty string.
  EXPECT_EQ(name.SubString(5, 100), ZILKString("rev"));
  EXPECT_TRUE(name.SubString(50, 1).IsEmpty());
  EXPECT_TRUE(ZILKString("true") == L"true");
  EXPECT_FALSE(ZILKString("True") == "true");  // case-sensitive
  EXPECT_TRUE(ZILKString("a") < ZILKString("b"));
  // The explicit length keeps the inner null and what follows it. A comparison that stopped at the
  // null would see "a" on both sides.
  EXPECT_TRUE(ZILKString(L"a\0b", 3) < ZILKString(L"a\0c", 3));  // past an inner null too
  EXPECT_FALSE(ZILKString(L"a\0b", 3) == ZILKString("a"));
  ZILKString joined = ZILKString("K ") + ZILKStringFromInteger(7) + "." + ZILKStringFromInteger(-1);
  EXPECT_EQ(joined, ZILKString("K 7.-1"));
  // The source is the same storage that has to grow, so its characters must still be readable
  // while they are appended.
  joined += joined;  // appending to itself
  EXPECT_EQ(joined, ZILKString("K 7.-1K 7.-1"));
  // The text has 12 characters; reading past them yields a null character.
  EXPECT_EQ(joined[100], L'\0');
}

TEST(ZILKString, CopiesAreIndependentAndLiveInArrays) {
  ZILKDynamicArray<ZILKString> names;
  for (int i = 0; i < 30; ++i) names.Add(ZILKStringFromInteger(i));  // growth moves them
  ZILKString first = names[0];
  first += "x";
  EXPECT_EQ(names[0], ZILKString("0"));
  EXPECT_EQ(names[29], ZILKString("29"));
}

// The plain form puts one "?" for a character outside ASCII. The multi-byte form writes UTF-8, and
// its Length() counts bytes: 7 characters, one of them two bytes long, make 8.
TEST(ZILKStringAsciiCharUtil, PlainOrMultiByteForm) {
  const ZILKString text(L"L\u00E4yer 1");
  EXPECT_STREQ(ZILKStringAsciiCharUtil(text, false).GetChars(), "L?yer 1");
  const ZILKStringAsciiCharUtil utf8(text, true);
  EXPECT_STREQ(utf8.GetChars(), "L\xC3\xA4yer 1");
  EXPECT_EQ(utf8.Length(), 8u);
  EXPECT_STREQ(ZILKStringAsciiCharUtil(ZILKString()).GetChars(), "");
}

}  // namespace
