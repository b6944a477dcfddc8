// Copies and conversions of layer and layer-filter names.
#include "util/zilkgenericlayername.h"

#include <cstdlib>
#include <cwchar>

namespace zilk_layer_name {

namespace {
// What the C library's conversions answer for text they cannot convert.
constexpr size_t kNotConvertible = static_cast<size_t>(-1);
}  // namespace

// The length excludes the terminator, so the extra element lets wmemcpy carry it over: "abc" gives
// 3 and copies 4. The caller releases the result with delete[].
wchar_t* Copy(const wchar_t* name) {
  if (name == nullptr) return nullptr;
  const size_t length = std::wcslen(name);
  wchar_t* copy = new wchar_t[length + 1];
  std::wmemcpy(copy, name, length + 1);
  return copy;
}

wchar_t* Widen(const char* name) {
  if (name == nullptr) return nullptr;
  // With a null destination mbstowcs only counts the wide characters, terminator excluded.
  const size_t length = std::mbstowcs(nullptr, name, 0);
  if (length == kNotConvertible) return nullptr;
  wchar_t* wide = new wchar_t[length + 1];
  if (std::mbstowcs(wide, name, length + 1) != length) {
    delete[] wide;
    return nullptr;
  }
  wide[length] = L'\0';
  return wide;
}

char* Narrow(const wchar_t* name) {
  if (name == nullptr) return nullptr;
  // This counts bytes, not characters: in a UTF-8 locale a lone é gives 2, so 3 bytes are
  // allocated.
  const size_t length = std::wcstombs(nullptr, name, 0);
  if (length == kNotConvertible) return nullptr;
  char* narrow = new char[length + 1];
  if (std::wcstombs(narrow, name, length + 1) != length) {
    delete[] narrow;
    return nullptr;
  }
  narrow[length] = '\0';
  return narrow;
}

bool Replace(wchar_t*& slot, const wchar_t* name) {
  if (name == nullptr) return false;
  // Copying before the delete lets `name` point into `slot` itself, and keeps the old name if the
  // allocation throws.
  wchar_t* copy = Copy(name);
  delete[] slot;
  slot = copy;
  return true;
}

bool Replace(wchar_t*& slot, const char* name) {
  wchar_t* wide = Widen(name);
  if (wide == nullptr) return false;
  delete[] slot;
  slot = wide;
  return true;
}

}  // namespace zilk_layer_name
