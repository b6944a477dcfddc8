// Aliases of topology, narrow and Unicode.
#include "util/attributes/ps_attalias.h"

#include "util/attributes/ps_attnamefix.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
const ZILKMILAttribDefnDef kAliasRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_ALIAS", ps_attrib_record::kTopology, ps_attrib_record::kNarrowText);
const ZILKMILAttribDefnDef kUnicodeAliasRecord = ps_attrib_record::Make(
    "ZILATTRIB_UNICODEALIAS", ps_attrib_record::kTopology, ps_attrib_record::kUnicodeText);
}  // namespace

Ps_AttAlias::Ps_AttAlias() : Ps_AttribSingleton(kAliasRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttAlias::Set(int entity, const ZILKString& alias) {
  Ps_AttribWrite write(entity, def_);
  if (!write.HasAttrib()) return false;  // nothing to write into: no fix, no warning
  const ZILKStringAsciiCharUtil ascii(alias);
  const ZILKStringAsciiCharUtil fixed(Ps_AttNameFix::Apply(ZILKString(ascii.GetChars())));
  return write.String(ps_atttext::kTextField, fixed.GetChars());
}

bool Ps_AttAlias::Get(int entity, ZILKString& alias) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, alias);
}

Ps_AttUnicodeAlias::Ps_AttUnicodeAlias()
    : Ps_AttribSingleton(kUnicodeAliasRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttUnicodeAlias::Set(int entity, const ZILKString& alias) {
  Ps_AttribWrite write(entity, def_);
  // An alias that cannot fit is refused before the fix could report a change never written.
  if (!write.HasAttrib() || alias.getConvertToUTF16Size() > kPsUnicodeFixedBuffer) return false;
  // The fix works on the wide text: going through the ASCII form first would turn every
  // non-ASCII character into '?' and then '_', and a Unicode alias would keep none of them.
  return write.Unicode(ps_atttext::kTextField, Ps_AttNameFix::Apply(alias),
                       Ps_UnicodeBuffer::kFixed);
}

bool Ps_AttUnicodeAlias::Get(int entity, ZILKString& alias) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, alias);
}
