// Identifiers, narrow and Unicode, several per entity.
#include "util/attributes/ps_attid.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
// The multiple class lets one entity hold several of these attributes, where the records that
// leave this argument out rely on Make's default.
const ZILKMILAttribDefnDef kIdRecord =
    ps_attrib_record::Make("ATTRIB_XGENERIC_ID", ps_attrib_record::kIdentity,
                           ps_attrib_record::kNarrowText, zilkmil::kAttribDefClassMultiple);
const ZILKMILAttribDefnDef kUnicodeIdRecord =
    ps_attrib_record::Make("ZILATTRIB_UNICODEID", ps_attrib_record::kIdentity,
                           ps_attrib_record::kUnicodeText, zilkmil::kAttribDefClassMultiple);
}  // namespace

// Each class has its own definition, so an identifier stored through Ps_AttId is not found by
// Ps_AttUniCodeId, nor the other way round.
Ps_AttId::Ps_AttId() : Ps_AttribSingleton(kIdRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttId::Set(int entity, const ZILKString& id) {
  return Ps_WriteNarrowText(entity, def_, id, false);
}

bool Ps_AttId::Get(int entity, ZILKString& id) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, id);
}

Ps_AttUniCodeId::Ps_AttUniCodeId() : Ps_AttribSingleton(kUnicodeIdRecord, Ps_AttribForm::kSilent) {}

// Takes the same fixed buffer form as the Unicode alias, but the name fix is not applied here: the
// text is handed on as given.
bool Ps_AttUniCodeId::Set(int entity, const ZILKString& id) {
  return Ps_WriteUnicodeText(entity, def_, id, Ps_UnicodeBuffer::kFixed);
}

bool Ps_AttUniCodeId::Get(int entity, ZILKString& id) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, id);
}
