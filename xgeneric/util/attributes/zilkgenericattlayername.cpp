// Layer names, narrow and Unicode.
#include "util/attributes/zilkgenericattlayername.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
// Holds layer names under two separate definitions, one narrow and one UTF-16, each with its text
// in field 0. Writing one does not fill the other, so a caller that needs both forms must call
// both Set methods.
const ZILKMILAttribDefnDef kLayerNameRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_LAYER_NAME", ps_attrib_record::kLayerName, ps_attrib_record::kNarrowText);
const ZILKMILAttribDefnDef kLayerUnicodeNameRecord = ps_attrib_record::Make(
    "ZILATTRIB_LAYER_UNICODENAME", ps_attrib_record::kLayerName, ps_attrib_record::kUnicodeText);
}  // namespace

ZILKGenericAttLayerName::ZILKGenericAttLayerName()
    : Ps_SessionAttribSingleton(kLayerNameRecord, Ps_AttribForm::kAsserting) {}

bool ZILKGenericAttLayerName::Set(int entity, const ZILKString& name) {
  // The true keeps the name as UTF-8: 'é' is written as the two bytes C3 A9, where the ASCII form
  // would give '?'.
  return Ps_WriteNarrowText(entity, def_, name, true);
}

bool ZILKGenericAttLayerName::Get(int entity, ZILKString& name) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, name);
}

ZILKGenericAttLayerUnicodeName::ZILKGenericAttLayerUnicodeName()
    : Ps_SessionAttribSingleton(kLayerUnicodeNameRecord, Ps_AttribForm::kAsserting) {}

bool ZILKGenericAttLayerUnicodeName::Set(int entity, const ZILKString& name) {
  // The fixed buffer takes at most 1023 units and the terminating zero; a longer name returns
  // false and leaves no new attribute behind.
  return Ps_WriteUnicodeText(entity, def_, name, Ps_UnicodeBuffer::kFixed);
}

bool ZILKGenericAttLayerUnicodeName::Get(int entity, ZILKString& name) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, name);
}
