// ZILKString: the toolkit's wide-character string, with UTF-16 and multibyte (UTF-8) forms.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "zilkbase/zilk_relocatable.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

// Holds wide characters (one code point each). Narrow text given to it is read as UTF-8; UTF-16
// text may carry surrogate pairs. Malformed input becomes U+FFFD, never a failure.
// Conversions into a caller's buffer fail, writing nothing, when the buffer is too small.
class ZILKBASE_API ZILKString {
 public:
  ZILKString() = default;
  ZILKString(const char* utf8);       // NOLINT: literals convert implicitly
  ZILKString(const wchar_t* text);    // NOLINT
  ZILKString(const char16_t* utf16);  // NOLINT
  ZILKString(const char* utf8, size_t length);
  ZILKString(const wchar_t* text, size_t length);
  // UTF-16 text as the kernel hands it out (16-bit units, null-terminated).
  static ZILKString FromUTF16(const unsigned short* utf16);
  static ZILKString FromUTF16(const unsigned short* utf16, size_t length);

  ZILKString(const ZILKString& other);
  ZILKString(ZILKString&& other) noexcept;
  ZILKString& operator=(const ZILKString& other);
  ZILKString& operator=(ZILKString&& other) noexcept;
  ~ZILKString();

  // Number of wide characters.
  size_t Length() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  // The text, null-terminated; never null.
  const wchar_t* GetWideChars() const { return data_ != nullptr ? data_ : L""; }
  wchar_t operator[](size_t index) const { return index < length_ ? data_[index] : L'\0'; }

  // Position of the first occurrence of the character, -1 when absent.
  int Find(wchar_t c) const;
  // Up to `count` characters from `start` (clamped to the text).
  ZILKString SubString(size_t start, size_t count) const;

  ZILKString& operator+=(const ZILKString& other);
  ZILKString& Append(const ZILKString& other) { return *this += other; }

  friend ZILKBASE_API bool operator==(const ZILKString& a, const ZILKString& b);
  friend ZILKBASE_API bool operator<(const ZILKString& a, const ZILKString& b);

  // UTF-16: the size (16-bit units) of the buffer that takes the text with its terminating null,
  // and the conversion into such a buffer.
  size_t getConvertToUTF16Size() const;
  [[nodiscard]] ZILPResult convertToUTF16(unsigned short* buffer, size_t bufferSize) const;
  [[nodiscard]] ZILPResult convertToUTF16(char16_t* buffer, size_t bufferSize) const;

  // Wide characters: the size of the buffer with its terminating null, and the copy into it.
  size_t getConvertToWideCharacterSize() const { return length_ + 1; }
  [[nodiscard]] ZILPResult convertToWideCharacter(wchar_t* buffer, size_t bufferSize) const;

  // Multibyte (UTF-8): the size in bytes with the terminating null, and the conversion.
  size_t getConvertToMultiByteSize() const;
  [[nodiscard]] ZILPResult convertToMultiByte(char* buffer, size_t bufferSize) const;
  // The multibyte (UTF-8) form as a standard string.
  std::string ToUTF8() const;

 private:
  void Assign(const wchar_t* text, size_t length);
  void AssignUTF8(const char* text, size_t length);
  template <class Unit>
  void AssignUTF16(const Unit* text, size_t length);
  template <class Unit>
  ZILPResult ToUTF16(Unit* buffer, size_t bufferSize) const;

  wchar_t* data_ = nullptr;  // owned, null-terminated; null for the empty string
  size_t length_ = 0;
};

// Holds only an owning pointer: its objects may be moved byte by byte in the array store.
template <>
struct ZILKIsRelocatable<ZILKString> : std::true_type {};

inline bool operator!=(const ZILKString& a, const ZILKString& b) {
  return !(a == b);
}
ZILKBASE_API ZILKString operator+(const ZILKString& a, const ZILKString& b);

// The decimal text of an integer.
ZILKBASE_API ZILKString ZILKStringFromInteger(long long value);

// The narrow form of a string for places that take 8-bit text. With `keepMultiByte` false every
// character outside ASCII becomes '?'; with it true the text is the UTF-8 form, so that nothing is
// lost.
class ZILKBASE_API ZILKStringAsciiCharUtil {
 public:
  explicit ZILKStringAsciiCharUtil(const ZILKString& text, bool keepMultiByte = false);
  ZILKStringAsciiCharUtil(const ZILKStringAsciiCharUtil&) = delete;
  ZILKStringAsciiCharUtil& operator=(const ZILKStringAsciiCharUtil&) = delete;
  ~ZILKStringAsciiCharUtil();

  const char* GetChars() const { return text_; }
  operator const char*() const { return text_; }  // NOLINT
  size_t Length() const { return length_; }

 private:
  char* text_ = nullptr;
  size_t length_ = 0;
};
