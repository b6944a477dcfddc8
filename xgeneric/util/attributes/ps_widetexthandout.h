// The hand-out of a text read through an attribute singleton as a new wide-character array, the
// form in which the public transfer interface gives texts to its callers.
#pragma once

#include <cstddef>

#include "zilkbase/zilk_string.h"

// Sets out to a new[] array holding what read put into an empty text (the empty text when the
// read failed) and answers the read's result. The caller frees the array with delete[].
template <class Read>
bool Ps_HandOutWideText(wchar_t*& out, Read read) {
  out = nullptr;
  ZILKString text;
  const bool found = read(text);
  const size_t size = text.getConvertToWideCharacterSize();
  wchar_t* buffer = new wchar_t[size]();
  // The buffer is sized for the text: the copy cannot be refused.
  static_cast<void>(text.convertToWideCharacter(buffer, size));
  out = buffer;
  return found;
}
