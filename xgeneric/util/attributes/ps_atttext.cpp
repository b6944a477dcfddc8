// Writes of the text attributes' field 0.
#include "util/attributes/ps_atttext.h"

// Puts a text into field 0 of an attribute, in narrow or UTF-16 form. The write object lives only
// for the call, so a failed field write also removes the attribute it made.
bool Ps_WriteNarrowText(int entity, int def, const ZILKString& text, bool keepMultiByte) {
  const ZILKStringAsciiCharUtil narrow(text, keepMultiByte);
  Ps_AttribWrite write(entity, def);
  return write.String(ps_atttext::kTextField, narrow.GetChars());
}

bool Ps_WriteUnicodeText(int entity, int def, const ZILKString& text, Ps_UnicodeBuffer buffer,
                         Ps_AttribWrite::Form form) {
  Ps_AttribWrite write(entity, def, form);
  return write.Unicode(ps_atttext::kTextField, text, buffer);
}
