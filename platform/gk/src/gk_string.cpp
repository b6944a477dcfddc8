// UTF-8 text and its wide form.
#include "gk/gk_string.h"

namespace {
// Picks one to four bytes by the size of the code point, with six bits in each continuation byte.
// U+20AC takes three: E2, 82, AC.
void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form and become the replacement character.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string FromWide(const wchar_t* w, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = static_cast<char32_t>(w[i]);
    // Pairs exist only where wchar_t has two bytes. A surrogate without its partner goes on alone
    // and AppendUtf8 replaces it.
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
      char32_t lo = static_cast<char32_t>(w[i + 1]);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

void AppendWide(std::wstring& out, char32_t c) {
  if (sizeof(wchar_t) == 2 && c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}
}  // namespace

Gk_String::Gk_String(const wchar_t* wide) {
  if (wide) text_ = FromWide(wide, std::char_traits<wchar_t>::length(wide));
}

// The explicit size keeps embedded null characters, where the pointer form stops at the first.
Gk_String::Gk_String(const std::wstring& wide) : text_(FromWide(wide.data(), wide.size())) {}

std::wstring Gk_String::toWide() const {
  std::wstring out;
  const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
  size_t n = text_.size(), i = 0;
  while (i < n) {
    unsigned char b = s[i];
    // The high bits of the lead byte give the number of continuation bytes: C3 gives 1, E2 gives
    // 2, F0 gives 3. A stray continuation byte such as 80 gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
      AppendWide(out, 0xFFFD);  // a bad lead byte or a sequence cut short
      ++i;
      continue;
    }
    // The shifted mask strips the length bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cont = s[i + static_cast<size_t>(k)];
      if ((cont & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      AppendWide(out, 0xFFFD);
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh as a
      // possible start.
      ++i;
      continue;
    }
    AppendWide(out, c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}
