// The text attribute definitions' shared pieces: the writes of field 0 as a narrow or a Unicode
// text.
#pragma once

#include "util/attributes/ps_attribwrite.h"
#include "zilkbase/zilk_string.h"

namespace ps_atttext {

// The one field, 0, of every text definition.
constexpr int kTextField = 0;

}  // namespace ps_atttext

// Field 0 as a narrow text: the ASCII form of the text (non-ASCII characters become '?'), or,
// with keepMultiByte, its UTF-8 form.
bool Ps_WriteNarrowText(int entity, int def, const ZILKString& text, bool keepMultiByte);
// Field 0 as a UTF-16 text through the fixed or the sized buffer.
bool Ps_WriteUnicodeText(int entity, int def, const ZILKString& text, Ps_UnicodeBuffer buffer,
                         Ps_AttribWrite::Form form = Ps_AttribWrite::Form::kNew);
