// The names of layers and layer filters: owned wide strings, and their narrow forms through the
// C library's multibyte conversion in the current LC_CTYPE locale.
#pragma once

namespace zilk_layer_name {

// A new[] copy of the wide name; null for null.
wchar_t* Copy(const wchar_t* name);
// A new[] wide copy of the narrow name, sized by the conversion; null when the name is null or
// the locale cannot convert it.
wchar_t* Widen(const char* name);
// A new[] narrow copy of the wide name, sized by the conversion, so that a character of several
// bytes comes back whole; null when the name is null or the locale cannot convert it.
char* Narrow(const wchar_t* name);
// Replace the owned name in `slot` by a copy of the wide or the (widened) narrow name; false, and
// the old name kept, for a null name or one the locale cannot convert.
bool Replace(wchar_t*& slot, const wchar_t* name);
bool Replace(wchar_t*& slot, const char* name);

}  // namespace zilk_layer_name
