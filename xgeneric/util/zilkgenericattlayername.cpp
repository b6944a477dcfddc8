// Layer names, narrow and Unicode.
#include "util/zilkgenericattlayername.h"

#include "util/ps_attribread.h"
#include "util/ps_atttext.h"

namespace {
// Keeps a layer's name on kernel entities in two separate text attributes, one narrow and one
// Unicode. Each class passes its own record to the session singleton base, and its Set and Get
// then both work through def_. Setting one name does not write the other, so a caller that wants
// both kept in step has to set both. Each reader must match its writer, because the two records
// declare different field kinds.
const ZILKMILAttribDefnDef kLayerNameRecord = ps_atttext::Record(
    "ATTRIB_XGENERIC_LAYER_NAME", ps_atttext::kLayerNameOwners, ps_atttext::kNarrowField);
const ZILKMILAttribDefnDef kLayerUnicodeNameRecord = ps_atttext::Record(
    "ZILATTRIB_LAYER_UNICODENAME", ps_atttext::kLayerNameOwners, ps_atttext::kUnicodeField);
}  // namespace

ZILKGenericAttLayerName::ZILKGenericAttLayerName()
    : Ps_SessionAttribSingleton(kLayerNameRecord, Ps_AttribForm::kAsserting) {}

bool ZILKGenericAttLayerName::Set(int entity, const ZILKString& name) {
  return Ps_WriteNarrowText(entity, def_, name, true);
}

bool ZILKGenericAttLayerName::Get(int entity, ZILKString& name) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, name);
}

ZILKGenericAttLayerUnicodeName::ZILKGenericAttLayerUnicodeName()
    : Ps_SessionAttribSingleton(kLayerUnicodeNameRecord, Ps_AttribForm::kAsserting) {}

bool ZILKGenericAttLayerUnicodeName::Set(int entity, const ZILKString& name) {
  return Ps_WriteUnicodeText(entity, def_, name, Ps_UnicodeBuffer::kFixed);
}

bool ZILKGenericAttLayerUnicodeName::Get(int entity, ZILKString& name) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, name);
}
