// Gk_String: the geometry kernel's text value, held as UTF-8, with conversion to and from wide
// text (UTF-32 or UTF-16 wchar_t, whichever the platform has); Gk_ROString: the same, read only.
#pragma once

#include <string>

#include "gk/gk_export.h"

class GK_API Gk_String {
 public:
  Gk_String() = default;
  Gk_String(const char* utf8) : text_(utf8 ? utf8 : "") {}  // NOLINT: literals convert
  Gk_String(const std::string& utf8) : text_(utf8) {}       // NOLINT
  Gk_String(const wchar_t* wide);                           // NOLINT
  Gk_String(const std::wstring& wide);                      // NOLINT

  const char* c_str() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  // Invalid sequences in the UTF-8 text become U+FFFD.
  std::wstring toWide() const;
  int length() const { return static_cast<int>(text_.size()); }  // in bytes
  bool isEmpty() const { return text_.empty(); }

  bool operator==(const Gk_String& o) const { return text_ == o.text_; }
  bool operator!=(const Gk_String& o) const { return text_ != o.text_; }
  Gk_String& operator+=(const Gk_String& o) {
    text_ += o.text_;
    return *this;
  }

 private:
  std::string text_;
};

// Text handed to the registries as a name or a path; it offers no way to change it.
class GK_API Gk_ROString : public Gk_String {
 public:
  using Gk_String::Gk_String;
  Gk_ROString& operator+=(const Gk_String&) = delete;
};
