// The wide string and its UTF-16, UTF-8 and ASCII forms.
#include "zilkbase/zilk_string.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <utility>

namespace {
// Keeps text as an array of wide characters with a length and a closing null, and converts it from
// and to UTF-8 and UTF-16. New text is stored through Assign, which replaces invalid code points
// with U+FFFD, so the encoders can work without checking. An empty string has no array. For
// output, a caller asks for the size, which includes the null, and then converts into a buffer at
// least that large.
constexpr char32_t kReplacement = 0xFFFD;

bool IsValidCodePoint(char32_t c) {
  // 0xD800 to 0xDFFF are the UTF-16 surrogates, which stand for no character on their own.
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

char32_t Sanitized(wchar_t c) {
  // A negative value in a 32-bit wchar_t becomes a huge unsigned one here and so fails the range
  // check.
  const auto u = static_cast<char32_t>(static_cast<std::make_unsigned<wchar_t>::type>(c));
  return IsValidCodePoint(u) ? u : kReplacement;
}

// The limits must match the branches of EncodeUTF8, since buffers are sized with this function and
// filled with that one.
size_t UTF8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives U+FFFD.
char32_t DecodeUTF8(const unsigned char* text, size_t length, size_t& i) {
  const unsigned char b0 = text[i++];
  if (b0 < 0x80) return b0;
  int extra;
  char32_t c;
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    // The minimum is the smallest value that needs this many bytes. It catches overlong forms: C0
    // 80 decodes to 0, which is below 0x80, and gives U+FFFD.
    extra = 1, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, minimum = 0x10000;
  } else {
    // A stray continuation byte or a byte from F8 up; only this one byte is consumed.
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes with it: E2 41 gives U+FFFD and then
    // "A".
    if (i >= length || (text[i] & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (text[i++] & 0x3F);
  }
  return (c < minimum || !IsValidCodePoint(c)) ? kReplacement : c;
}

size_t EncodeUTF8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    // U+20AC, for example, gives E2 82 AC: the top 4 bits, then 6, then 6.
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

template <class Unit>
size_t UnitLength(const Unit* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}
}  // namespace

ZILKString::ZILKString(const char* utf8) {
  if (utf8 != nullptr) AssignUTF8(utf8, std::strlen(utf8));
}
ZILKString::ZILKString(const char* utf8, size_t length) {
  if (utf8 != nullptr) AssignUTF8(utf8, length);
}
ZILKString::ZILKString(const wchar_t* text) {
  if (text != nullptr) Assign(text, std::wcslen(text));
}
// With a length given, nulls inside the text are kept; the form without one stops at the first.
ZILKString::ZILKString(const wchar_t* text, size_t length) {
  if (text != nullptr) Assign(text, length);
}
ZILKString::ZILKString(const char16_t* utf16) {
  if (utf16 != nullptr) AssignUTF16(utf16, UnitLength(utf16));
}

ZILKString ZILKString::FromUTF16(const unsigned short* utf16) {
  ZILKString s;
  if (utf16 != nullptr) s.AssignUTF16(utf16, UnitLength(utf16));
  return s;
}
ZILKString ZILKString::FromUTF16(const unsigned short* utf16, size_t length) {
  ZILKString s;
  if (utf16 != nullptr) s.AssignUTF16(utf16, length);
  return s;
}

ZILKString::ZILKString(const ZILKString& other) {
  Assign(other.data_, other.length_);
}
// The source is left as an empty string, so its destructor has nothing to free.
ZILKString::ZILKString(ZILKString&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), length_(std::exchange(other.length_, 0)) {}
ZILKString& ZILKString::operator=(const ZILKString& other) {
  if (this != &other) {
    // Copying first keeps the old text if the allocation throws.
    ZILKString copy(other);
    *this = std::move(copy);
  }
  return *this;
}
ZILKString& ZILKString::operator=(ZILKString&& other) noexcept {
  if (this != &other) {
    delete[] data_;
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}
ZILKString::~ZILKString() {
  delete[] data_;
}

void ZILKString::Assign(const wchar_t* text, size_t length) {
  wchar_t* data = nullptr;
  if (length > 0) {
    data = new wchar_t[length + 1];
    for (size_t i = 0; i < length; ++i) data[i] = static_cast<wchar_t>(Sanitized(text[i]));
    data[length] = L'\0';
  }
  // The old array is freed only after the new one is filled, so a failed allocation changes
  // nothing and text may point into this string.
  delete[] data_;
  data_ = data;
  length_ = length;
}

void ZILKString::AssignUTF8(const char* text, size_t length) {
  std::wstring wide;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length;)
    wide.push_back(static_cast<wchar_t>(DecodeUTF8(bytes, length, i)));
  Assign(wide.data(), wide.size());
}

template <class Unit>
void ZILKString::AssignUTF16(const Unit* text, size_t length) {
  std::wstring wide;
  for (size_t i = 0; i < length; ++i) {
    const char32_t u = static_cast<uint16_t>(text[i]);
    // The bound keeps a high surrogate at the very end from reading past the text.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length) {
      const char32_t low = static_cast<uint16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. This relies on a wchar_t wide
        // enough for a whole code point.
        wide.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    // An unpaired surrogate becomes U+FFFD, and the unit after it is still read on its own.
    wide.push_back(static_cast<wchar_t>((u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u));
  }
  Assign(wide.data(), wide.size());
}

int ZILKString::Find(wchar_t c) const {
  // Runs over the length, not to a null, so searching for L'\0' finds an embedded null but not the
  // closing one.
  for (size_t i = 0; i < length_; ++i) {
    if (data_[i] == c) return static_cast<int>(i);
  }
  return -1;
}

ZILKString ZILKString::SubString(size_t start, size_t count) const {
  if (start >= length_) return ZILKString();
  // Comparing with the remainder avoids overflow in start + count, so a huge count simply means
  // the rest.
  if (count > length_ - start) count = length_ - start;
  return ZILKString(data_ + start, count);
}

ZILKString& ZILKString::operator+=(const ZILKString& other) {
  if (other.length_ == 0) return *this;
  // Joined in a separate buffer, which makes appending a string to itself work.
  std::wstring joined(GetWideChars(), length_);
  joined.append(other.GetWideChars(), other.length_);
  Assign(joined.data(), joined.size());
  return *this;
}

bool operator==(const ZILKString& a, const ZILKString& b) {
  // Lengths are compared first, and wmemcmp does not stop at embedded nulls.
  return a.length_ == b.length_ && std::wmemcmp(a.GetWideChars(), b.GetWideChars(), a.length_) == 0;
}

bool operator<(const ZILKString& a, const ZILKString& b) {
  const wchar_t* x = a.GetWideChars();
  const wchar_t* y = b.GetWideChars();
  // Orders by character value without regard to locale: "Z" comes before "a", and a prefix before
  // the longer text.
  return std::lexicographical_compare(x, x + a.Length(), y, y + b.Length());
}

ZILKString operator+(const ZILKString& a, const ZILKString& b) {
  ZILKString joined(a);
  joined += b;
  return joined;
}

size_t ZILKString::getConvertToUTF16Size() const {
  size_t units = 1;
  for (size_t i = 0; i < length_; ++i) units += static_cast<char32_t>(data_[i]) >= 0x10000 ? 2 : 1;
  return units;
}

template <class Unit>
ZILPResult ZILKString::ToUTF16(Unit* buffer, size_t bufferSize) const {
  if (buffer == nullptr) return zilk_result::kNullArgument;
  // A short buffer is refused before anything is written to it.
  if (bufferSize < getConvertToUTF16Size()) return zilk_result::kInvalidValue;
  size_t n = 0;
  for (size_t i = 0; i < length_; ++i) {
    const auto c = static_cast<char32_t>(data_[i]);
    if (c >= 0x10000) {
      // The reverse of AssignUTF16: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
      // lower ten bits DE00.
      buffer[n++] = static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
      buffer[n++] = static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      buffer[n++] = static_cast<Unit>(c);
    }
  }
  buffer[n] = 0;
  return zilk_result::kSuccess;
}

ZILPResult ZILKString::convertToUTF16(unsigned short* buffer, size_t bufferSize) const {
  return ToUTF16(buffer, bufferSize);
}
ZILPResult ZILKString::convertToUTF16(char16_t* buffer, size_t bufferSize) const {
  return ToUTF16(buffer, bufferSize);
}

ZILPResult ZILKString::convertToWideCharacter(wchar_t* buffer, size_t bufferSize) const {
  if (buffer == nullptr) return zilk_result::kNullArgument;
  if (bufferSize < length_ + 1) return zilk_result::kInvalidValue;
  // The extra element is the closing null.
  std::wmemcpy(buffer, GetWideChars(), length_ + 1);
  return zilk_result::kSuccess;
}

size_t ZILKString::getConvertToMultiByteSize() const {
  size_t bytes = 1;
  for (size_t i = 0; i < length_; ++i) bytes += UTF8Length(static_cast<char32_t>(data_[i]));
  return bytes;
}

ZILPResult ZILKString::convertToMultiByte(char* buffer, size_t bufferSize) const {
  if (buffer == nullptr) return zilk_result::kNullArgument;
  if (bufferSize < getConvertToMultiByteSize()) return zilk_result::kInvalidValue;
  size_t n = 0;
  for (size_t i = 0; i < length_; ++i) n += EncodeUTF8(static_cast<char32_t>(data_[i]), buffer + n);
  buffer[n] = '\0';
  return zilk_result::kSuccess;
}

std::string ZILKString::ToUTF8() const {
  std::string text(getConvertToMultiByteSize(), '\0');
  if (convertToMultiByte(&text[0], text.size()).IsFailure()) return std::string();
  text.pop_back();  // the terminating null
  return text;
}

ZILKString ZILKStringFromInteger(long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", value);
  return ZILKString(text);
}

ZILKStringAsciiCharUtil::ZILKStringAsciiCharUtil(const ZILKString& text, bool keepMultiByte) {
  // The length counts UTF-8 bytes in this mode and characters in the other: U+00E9 becomes two
  // bytes here, but a single "?" below.
  if (keepMultiByte) {
    const size_t size = text.getConvertToMultiByteSize();
    text_ = new char[size];
    (void)text.convertToMultiByte(text_, size);  // sized above: cannot fail
    length_ = size - 1;
    return;
  }
  length_ = text.Length();
  text_ = new char[length_ + 1];
  const wchar_t* wide = text.GetWideChars();
  for (size_t i = 0; i < length_; ++i) {
    text_[i] = static_cast<char32_t>(wide[i]) < 0x80 ? static_cast<char>(wide[i]) : '?';
  }
  text_[length_] = '\0';
}

ZILKStringAsciiCharUtil::~ZILKStringAsciiCharUtil() {
  delete[] text_;
}
